#pragma once
// The view's gestures in the running program: a drag with the left button turns the surface, a
// drag with the middle button (or Shift and the left one) moves the picture, the wheel zooms
// about the pointer and Ctrl+wheel moves the eye. With the view focused the arrows turn it
// (Shift: by 10 degrees), Ctrl+arrows move the picture by a tenth of it, + and - zoom about the
// centre, Ctrl++ and Ctrl+- move the eye, Home returns to the default angles, distance and
// window, Ctrl+Z undoes a gesture and Ctrl+Shift+Z (or Ctrl+Y) redoes it. The view's commands
// and their keys are TViewCommands', the events' decoding TViewEvents'.
//
// Each step writes the eye into EditAlfa, EditBeta and EditD, or the window into EditX1, EditX2,
// EditY1 and EditY2, and draws the frame from the texts as Start does, off the screen
// (TFrameScheduler). An eye whose projection faults is drawn at the nearest one that does not
// (DrawableEye), and the fields show the angle drawn. Only a frame that completes becomes the
// shown bitmap, with one repaint; a frame that faults is dropped and the fields keep the last
// good texts. Where a step starts from is TGestureEye's rule for the eye, the fields' (or a
// waiting frame's) texts for the window. Steps that arrive while a frame is waiting replace it;
// during a Start run every gesture is ignored and leaves no trace. Every gesture (a drag, a
// burst of wheel notches, a key) is one step of the undo history (TUndoHistory), and so are a
// Start run and typed texts.

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <memory>
#include <optional>

#include "ControlPanel.h"
#include "Draw3D.h"
#include "Gestures.h"
#include "UndoHistory.h"
#include "WindowSteps.h"
#include "ZoomTrail.h"

class TFrameScheduler;
class TPictureText;
class TViewCommands;

class TViewGestures : public QObject {
    Q_OBJECT

  public:
    TViewGestures(TControl_Panel &panel, TDraw3D &view);
    ~TViewGestures() override;

    // A new gesture begins: the fields' texts are a step of the history if they changed.
    void BeginGesture();

    // A press of the left button (or, with `pan`, of the middle one or Shift and the left one)
    // on the picture: the drag that follows turns the surface or moves the picture.
    void PressDrag(bool pan);
    // Whether a drag goes on: pressed, not stopped by a message or a Start run since.
    bool Dragging();
    // The pointer moved by `moved` pixels during a drag.
    void Drag(QPoint moved);

    void EndDrag() { dragging_ = DragKind::None; }

    // Wheel turned by `eighths` of a degree (positive: away from the user) at `at`, a point of
    // the picture: zooms about it, or with `ctrl` moves the eye. Notches in a burst of one kind,
    // each soon after the last, are one step of the undo history.
    void Wheel(int eighths, bool ctrl, QPointF at);

    // The keys' steps: degrees turned to the right and upwards; Ctrl+wheel notches towards the
    // surface; the picture moved by pixels right and down. Each is a gesture of its own.
    void Turn(double right, double up);
    void MoveCloser(int notches);
    void Pan(int dx, int dy);

    // The commands' steps, each a gesture of its own.
    void ZoomAboutCentre(int notches);
    void ResetView();
    // The window that shows the whole surface with a margin (FitWindow), written as a zoom
    // writes it: one step of the undo history; nothing changes where the drawing faults.
    void FitToView();
    // Hidden lines on or off (the panel's drawing option), the picture redrawn at once.
    void ToggleHiddenLines();
    // The underside in kBackSideBlue or in the lines' colour (the panel's drawing option, in
    // effect with hidden lines), the picture redrawn at once.
    void ToggleBackSide();
    // The panel's drawing options changed by `change` (one switched on or off), the picture
    // redrawn at once; the labels of the box and of the colour bar in the face this window keeps
    // for its life, opened the first time a picture needs it.
    void ChangeDrawingOptions(void (*change)(TFrameOptions &));

    void Undo() { UndoRedo(false); }

    void Redo() { UndoRedo(true); }

    // Whether Undo and Redo would change the fields now.
    bool CanUndo() const;
    bool CanRedo() const;

    // The picture's size and the view's client size, in pixels.
    TPictureSize PictureSize() const;

  private:
    // What a press of a mouse button started.
    enum class DragKind { None, Turn, Pan };

    // Whether the gestures may act: not during a Start run (it draws into the shown view and
    // reads the shared limits). A run that ended since they last looked drew from the fields
    // alone: the eye asked for, a waiting frame and a drag in progress are forgotten, so that
    // the next step starts from the fields and nothing done during the run leaves a trace.
    bool Idle();
    // Starts a step: nullopt (and nothing happens) during a Start run, or when a field holds a
    // text that is not a number (then its message is shown once and the field focused).
    std::optional<TEye> BeginStep(TEyeAxes moved);
    // Whether the texts are all numbers; otherwise Start's message for the first that is not,
    // once, with the field focused, and the gesture ends.
    bool Checked(const TParameterTexts &texts);
    // The texts a step changes: those of the waiting frame, or else the fields'.
    TParameterTexts BaseTexts() const;
    void Step(const TEye &from, const TEye &eye);
    void StepWindow(const std::optional<TWindowTexts> &window);
    void Zoom(double fx, double fy, int notches);
    void UndoRedo(bool redo);
    // A frame is on the screen, or was dropped (TFrameScheduler's signals).
    void FrameShown(const TParameterTexts &texts, bool record);
    void FrameDropped();

    TControl_Panel &panel_;
    TDraw3D &view_;
    TGestureEye eye_;
    TUndoHistory history_;
    TZoomTrail zoomTrail_; // so that a notch out takes a notch in back exactly
    TFrameScheduler *frames_;
    TViewCommands *commands_ = nullptr;
    int runsSeen_ = 0; // the panel's RunsEnded() when Idle() last looked
    DragKind dragging_ = DragKind::None;
    int wheelAngle_ = 0; // eighths of a degree not yet a whole notch
    // The wheel's last notch and whether it zoomed (else it moved the eye): notches in a burst
    // of one kind, each within kWheelBurst of the last, are one step of the undo history.
    QElapsedTimer lastNotch_;
    bool lastNotchZoomed_ = false;
    bool wheelBurst_ = false;            // no other gesture since the last notch
    std::unique_ptr<TPictureText> text_; // the box's labels' face, once the box is shown
};

// Adds the gestures and the view's commands to the running program's panel and view; the
// view's window owns them.
TViewGestures *InstallViewGestures(TControl_Panel &panel, TDraw3D &view);
