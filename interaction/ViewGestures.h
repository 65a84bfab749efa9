#pragma once
// The view's gestures in the running program: a drag with the left button turns the surface, a
// drag with the middle button (or Shift and the left one) moves the picture, the wheel zooms
// about the pointer and Ctrl+wheel moves the eye. With the view focused the arrows turn it
// (Shift: by 10 degrees), Ctrl+arrows move the picture by a tenth of it, + and - zoom about the
// centre, Ctrl++ and Ctrl+- move the eye, Home returns to the default angles, distance and
// window, Ctrl+Z undoes a gesture and Ctrl+Shift+Z (or Ctrl+Y) redoes it. Ctrl+S in either
// window and the view's context menu save the picture; Ctrl+C in the view and the menu copy it.
//
// Each step writes the eye into EditAlfa, EditBeta and EditD, or the window into EditX1, EditX2,
// EditY1 and EditY2, and draws the frame from the texts as Start does (check, read,
// DrawSurface), into a view of its own off the screen. An eye whose projection faults is drawn
// at the nearest one that does not (DrawableEye), and the fields show the angle drawn. Only a
// frame that completes becomes the shown bitmap, with one repaint; a frame that faults is
// dropped and the fields keep the last good texts. Where a step starts from is TGestureEye's
// rule for the eye, the fields' (or a waiting frame's) texts for the window. Steps that arrive
// while a frame is waiting replace it; during a Start run every gesture is ignored and leaves
// no trace. Every gesture (a drag, a burst of wheel notches, a key) is one step of the undo
// history (TUndoHistory), and so are a Start run and typed texts.
//
// Ctrl+Q in either window does what Exit does. The view's context menu (right button or the
// Menu key) lists its commands with their shortcuts: Save Picture As... (Ctrl+S, also in the
// panel), Copy Picture (Ctrl+C), Reset View (Home) and Show Control Panel, which brings back a
// panel that was closed. Zoom In (+), Zoom Out (-), Undo (Ctrl+Z) and Redo (Ctrl+Shift+Z) follow,
// then Function... and Hidden Lines (H), checked while the picture leaves out what the surface
// hides; switching it redraws the picture at once, and Start draws with it too.

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QTimer>
#include <QWheelEvent>
#include <optional>

#include "ControlPanel.h"
#include "Draw3D.h"
#include "Gestures.h"
#include "UndoHistory.h"
#include "WindowSteps.h"

class QMenu;

namespace tk {
class ImageWindow;
} // namespace tk

class TViewGestures : public QObject {
  public:
    TViewGestures(TControl_Panel &panel, TDraw3D &view);

    // Frames drawn and shown so far (faulting frames and dropped steps are not counted).
    int FramesShown() const { return framesShown_; }

    // Steps taken so far (each asked for an eye), and the eye the last one asked for.
    int StepsTaken() const { return stepsTaken_; }

    TEye LastStep() const { return lastStep_; }

    // The texts of the frame the last step (of any kind, an undo too) asked for.
    const TParameterTexts &LastAsked() const { return lastAsked_; }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    // What a press of a mouse button started.
    enum class DragKind { None, Turn, Pan };

    // A frame to draw: all the texts it draws from, and whether showing it is a step of the
    // undo history (not so for the frame of an undo or redo itself).
    struct TFrame {
        TParameterTexts texts;
        bool record = true;
    };

    // Whether the gestures may act: not during a Start run (it draws into the shown view and
    // reads the shared limits). A run that ended since they last looked drew from the fields
    // alone: the eye asked for, a waiting frame and a drag in progress are forgotten, so that
    // the next step starts from the fields and nothing done during the run leaves a trace.
    bool Idle();
    // Starts a step: nullopt (and nothing happens) during a Start run, or when a field holds a
    // text that is not a number (then its message is shown once and the field focused).
    std::optional<TEye> BeginStep(TEyeAxes moved);
    // A new gesture begins: the fields' texts are a step of the history if they changed.
    void BeginGesture();
    // The texts a step changes: those of the waiting frame, or else the fields'.
    TParameterTexts BaseTexts() const;
    void Step(const TEye &from, const TEye &eye);
    void StepWindow(const std::optional<TWindowTexts> &window);
    void Post(const TFrame &frame);
    void Zoom(double fx, double fy, int notches);
    void Pan(int dx, int dy);
    void ResetView();
    void UndoRedo(bool redo);
    void ShowPanel();
    void DrawPending();
    void ShowOffscreenPicture();
    bool KeyPressed(int key, Qt::KeyboardModifiers modifiers);
    void Drag(QPoint moved);
    void Wheel(const QWheelEvent &wheel);
    void ShowMenu(const QPoint &globalPos);
    void ToggleHiddenLines();
    void AddHiddenLinesEntry(QMenu &menu);
    void Save();
    void Copy();
    TPictureSize PictureSize() const;

    TControl_Panel &panel_;
    TDraw3D &view_;
    tk::ImageWindow *viewWindow_; // the view's window, which owns this object
    QWidget *image_;              // the widget that shows the picture
    TDraw3D offscreen_;
    TGestureEye eye_;
    TFrameQueue<TFrame> queue_;
    TUndoHistory history_;
    QTimer frameTimer_;
    int runsSeen_ = 0; // the panel's RunsEnded() when Idle() last looked
    DragKind dragging_ = DragKind::None;
    QPoint dragFrom_;
    int wheelAngle_ = 0; // eighths of a degree not yet a whole notch
    // The wheel's last notch and whether it zoomed (else it moved the eye): notches in a burst
    // of one kind, each within kWheelBurst of the last, are one step of the undo history.
    QElapsedTimer lastNotch_;
    bool lastNotchZoomed_ = false;
    bool wheelBurst_ = false; // no other gesture since the last notch
    int framesShown_ = 0;
    int stepsTaken_ = 0;
    TEye lastStep_;
    TParameterTexts lastAsked_;
};

// Adds the gestures to the running program's panel and view; the view's window owns them.
TViewGestures *InstallViewGestures(TControl_Panel &panel, TDraw3D &view);
