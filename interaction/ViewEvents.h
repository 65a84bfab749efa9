#pragma once
// The view's input as gestures: watches the view's window and its picture and turns mouse,
// wheel and key events into the gestures' calls (TViewGestures). The commands' keys (Home, +,
// -, Ctrl+Z, ...) reach their actions through Qt's shortcuts (TViewCommands); the keys below are
// the gestures' own.
//
//   left button pressed on the picture, moved         -> Drag: turns the surface
//   middle button, or Shift and the left one, moved   -> Drag: moves the picture
//   wheel over the picture                            -> Wheel: zoom, with Ctrl the distance
//   arrow                                             -> Turn by 1 degree (Shift: 10)
//   Ctrl+arrow                                        -> Pan by a tenth of the picture
//   Ctrl++ (Ctrl+=), Ctrl+-                           -> MoveCloser by one notch, or away
//   right button on the picture, Menu key in the view -> the commands' context menu
//
// A command's key with modifiers its shortcut does not name (Shift+Home) runs the command too.

#include <QObject>
#include <QPoint>

class QWidget;
class TViewCommands;
class TViewGestures;

class TViewEvents : public QObject {
    Q_OBJECT

  public:
    // Watches `window` and its `picture`; the gestures and commands outlive this object.
    TViewEvents(TViewGestures &gestures, TViewCommands &commands, QWidget &window, QWidget &picture,
                QObject *parent);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    bool KeyPressed(int key, Qt::KeyboardModifiers modifiers);

    TViewGestures &gestures_;
    TViewCommands &commands_;
    QWidget &picture_;
    QPoint dragFrom_; // where the pointer was at the last event of a drag, picture pixels
};
