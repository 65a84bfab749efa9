#pragma once
// The view's commands, one QAction each: its text in the context menu, its keys (the first one
// shown in the menu beside the text), the windows whose keys reach it, and whether it can act
// now. The keys work without the menu; the menu (the right button on the picture, or the Menu
// key in the view) lists the same actions, so it always shows the keys that work.
//
//   Save Picture As...   Ctrl+S           in the view and in the panel
//   Copy Picture         Ctrl+C           in the view (in a field Ctrl+C copies its text)
//   Reset View           Home
//   Fit to View          F                the window that shows the whole surface
//   Zoom In              +   (= too)
//   Zoom Out             -
//   Undo                 Ctrl+Z           greyed out when there is nothing to undo
//   Redo                 Ctrl+Shift+Z     (Ctrl+Y too) greyed out when there is nothing to redo
//   Function...          Ctrl+F
//   Hidden Lines         H                ticked while the picture leaves out what the surface
//                                         hides; Start and the gestures draw so too
//   Axes                 A                ticked while the box with axes is drawn round the
//                                         surface; Start and the gestures draw it too
//   Colour by Height     (C in the menu)  ticked while each line takes the viridis colour of
//                                         its height, with the colour bar at the right edge
//   Lines Across the Edge                 ticked while a line with an end off the picture is
//                                         drawn where it crosses the picture, not left out
//   Back Side in Blue    B                ticked while the lines where the eye sees the
//                                         underside are drawn in blue; greyed out without
//                                         hidden lines
//   ----
//   Show Control Panel                    brings back a panel that was closed
//
// Each row of the table in ViewCommands.cpp is one command; a new one, a checkable one too,
// joins with one row.

#include <QObject>
#include <QPoint>
#include <vector>

class QAction;
class TControl_Panel;
class TDraw3D;
class TViewGestures;

class TViewCommands : public QObject {
    Q_OBJECT

  public:
    // What the commands act on.
    struct TTarget {
        TViewGestures &gestures;
        TControl_Panel &panel;
        TDraw3D &view;
    };

    // The actions, their keys in the view's window (and the panel's where the table says so).
    TViewCommands(const TTarget &target, QObject *parent);

    // Enables each command that can act now and greys out the others; ticks the checkable ones
    // that are on. Runs whenever a field's text changes; whoever changes the undo history calls
    // it too.
    void Refresh();

    // Opens the context menu at `globalPos` (screen coordinates) and runs what is chosen.
    void ShowMenu(const QPoint &globalPos);

    // A key that reached the view as a key press: the shortcut map passes a command's key on
    // when it comes with modifiers the shortcut does not name (Shift+Home, Ctrl+Home, or +
    // typed with Shift where the platform does not say that Shift made the +). Runs the command
    // one of whose own keys (not the platform's extra ones) is `key` alone; false when there is
    // none.
    bool RunByKey(int key);

  private:
    TTarget target_;
    std::vector<QAction *> actions_; // in the table's order
};
