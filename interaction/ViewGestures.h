#pragma once
// The view's gestures in the running program: a drag with the left button turns the surface,
// the wheel moves the eye, and with the view focused the arrows turn it (Shift: by 10 degrees),
// + and - move the eye and Home returns to the default angles and distance. Ctrl+S in either
// window and the view's context menu save the picture; Ctrl+C in the view and the menu copy it.
//
// Each step writes the eye into EditAlfa, EditBeta and EditD and draws the frame from the
// panel's texts as Start does (check, read, DrawSurface), into a view of its own off the screen.
// Only a frame that completes becomes the shown bitmap, with one repaint; a frame that
// faults is dropped and the fields keep the last good texts. Where a step starts from is
// TGestureEye's rule: the values it moves go on from the eye last asked for, the others are
// the fields'. Steps that arrive while a frame is waiting replace it; during a Start run every
// gesture is ignored and leaves no trace.
//
// Ctrl+Q in either window does what Exit does. The view's context menu (right button or the
// Menu key) lists its commands with their shortcuts: Save Picture As... (Ctrl+S, also in the
// panel), Copy Picture (Ctrl+C), Reset View (Home) and Show Control Panel, which brings back a
// panel that was closed.

#include <QObject>
#include <QPoint>
#include <QTimer>
#include <optional>

#include "ControlPanel.h"
#include "Draw3D.h"
#include "Gestures.h"

class TViewGestures : public QObject {
  public:
    TViewGestures(TControl_Panel &panel, TDraw3D &view);

    // Frames drawn and shown so far (faulting frames and dropped steps are not counted).
    int FramesShown() const { return framesShown_; }

    // Steps taken so far (each asked for an eye), and the eye the last one asked for.
    int StepsTaken() const { return stepsTaken_; }

    TEye LastStep() const { return lastStep_; }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    // Whether the gestures may act: not during a Start run (it draws into the shown view and
    // reads the shared limits). A run that ended since they last looked drew from the fields
    // alone: the eye asked for, a waiting frame and a drag in progress are forgotten, so that
    // the next step starts from the fields and nothing done during the run leaves a trace.
    bool Idle();
    // Starts a step: nullopt (and nothing happens) during a Start run, or when a field holds a
    // text that is not a number (then its message is shown once and the field focused).
    std::optional<TEye> BeginStep(TEyeAxes moved);
    void Step(const TEye &eye);
    void ResetView();
    void ShowPanel();
    void DrawPending();
    void ShowOffscreenPicture();
    bool KeyPressed(int key, bool shift);
    void Drag(QPoint moved);
    void ShowMenu(const QPoint &globalPos);
    void Save();
    void Copy();

    TControl_Panel &panel_;
    TDraw3D &view_;
    QWidget *viewWindow_ = nullptr; // the view's window, which owns this object
    QWidget *image_ = nullptr;      // the widget that shows the picture
    TDraw3D offscreen_;
    TGestureEye eye_;
    TFrameQueue queue_;
    QTimer frameTimer_;
    int runsSeen_ = 0; // the panel's RunsEnded() when Idle() last looked
    bool dragging_ = false;
    QPoint dragFrom_;
    int wheelAngle_ = 0; // eighths of a degree not yet a whole notch
    int framesShown_ = 0;
    int stepsTaken_ = 0;
    TEye lastStep_;
};

// Adds the gestures to the running program's panel and view; the view's window owns them.
TViewGestures *InstallViewGestures(TControl_Panel &panel, TDraw3D &view);
