#pragma once
// The control panel: the eleven parameter fields, Start and Exit. Building it builds the whole
// program's windows (SetDraw3D makes the view) and shows them, the view first; destroying it
// destroys them, and the view engine with them.

#include <QObject>
#include <array>
#include <memory>

#include "FrameOptions.h"
#include "Parameters.h"
#include "Surface.h"
#include "controls.h"
#include "window.h"

class TDraw3D;

namespace tk {
class ImageWindow;
} // namespace tk

class TControl_Panel : public tk::Window {
    Q_OBJECT

  public:
    TControl_Panel();
    ~TControl_Panel() override;

    tk::Button *Start_Button;
    tk::Button *Exit_Button;

    // The eleven edits, indexed by their field (EditOf), and by the names the panel gives them.
    std::array<tk::Edit *, kParameterCount> Edits{};
    tk::Edit *const &EditX1 = Edits[IndexOf(TParameter::EditX1)];
    tk::Edit *const &EditX2 = Edits[IndexOf(TParameter::EditX2)];
    tk::Edit *const &EditY1 = Edits[IndexOf(TParameter::EditY1)];
    tk::Edit *const &EditY2 = Edits[IndexOf(TParameter::EditY2)];
    tk::Edit *const &EditBoundX1 = Edits[IndexOf(TParameter::EditBoundX1)];
    tk::Edit *const &EditBoundX2 = Edits[IndexOf(TParameter::EditBoundX2)];
    tk::Edit *const &EditBoundY1 = Edits[IndexOf(TParameter::EditBoundY1)];
    tk::Edit *const &EditBoundY2 = Edits[IndexOf(TParameter::EditBoundY2)];
    tk::Edit *const &EditD = Edits[IndexOf(TParameter::EditD)];
    tk::Edit *const &EditAlfa = Edits[IndexOf(TParameter::EditAlfa)];
    tk::Edit *const &EditBeta = Edits[IndexOf(TParameter::EditBeta)];

    // The surface Start draws: the built-in function until the view's Function dialog chooses
    // another (the gestures draw it too).
    const TSurface &Surface() const { return surface_; }

    // Makes `surface` the one drawn from now on and names it in the view's caption; draws
    // nothing (DrawAsStart does).
    void SetSurface(TSurface surface);

    // How Start and the gestures draw (hidden lines or not): the plain wire-frame until the
    // view's menu changes it. SetDrawingOptions draws nothing.
    const TFrameOptions &DrawingOptions() const { return drawingOptions_; }

    void SetDrawingOptions(const TFrameOptions &options) { drawingOptions_ = options; }

    // Draws the surface as a press of Start does, its faults and messages reported as Start's.
    void DrawAsStart();

    // Start: reads the fields and draws the surface curve by curve. It handles pending messages
    // after every curve, so a Start pressed meanwhile runs inside it.
    void Plocha(QObject *Sender);

    // Whether a Start run is in progress (Plocha, nested ones included).
    bool Running() const { return runsInProgress_ > 0; }

    // Start runs ended so far, by a drawing, a fault or a message: one that saw a different
    // number before has missed a run.
    int RunsEnded() const { return runsEnded_; }

    // Exit (the button, or Ctrl+Q in either window): hides the view window and ends the
    // program at once.
    [[noreturn]] void Exit(QObject *Sender);
    // Focus left EditX1, EditX2 or EditY1: derives EditY2 from them and the view's proportions.
    void SetY2(QObject *Sender);
    // Creation: creates the view engine and its window, places the window and prepares the
    // bitmap; the view window is the main window.
    void SetDraw3D(QObject *Sender);
    // The view's client area changed size: the picture takes that size (16 to 8192 pixels a
    // side), EditY2 is derived again from it, and a picture Start drew is drawn again from the
    // fields at the new size, so that both axes keep one scale. During a Start run the picture
    // keeps its size; the size the view has when the run ends is taken then.
    void FollowViewSize();

    // The window that shows the view's picture (SetDraw3D made it).
    tk::ImageWindow &ViewWindow() const { return *viewWindow_; }

    // The view engine whose picture the view window shows (SetDraw3D made it; null if that
    // failed).
    TDraw3D *Draw3D() const { return view_.get(); }

    // The edit that holds a parameter.
    tk::Edit *EditOf(TParameter field) const { return Edits[IndexOf(field)]; }

    // The function limits the last Start read (all 0 before the first).
    const TFunctionLimits &Limits() const { return limits_; }

    // The texts the eleven edits hold now.
    TParameterTexts FieldTexts() const;

  private:
    std::unique_ptr<TDraw3D> view_;
    std::unique_ptr<tk::ImageWindow> viewWindow_;
    // What Start's runs share besides the view: a run started during another reads new limits
    // into it, and the first resumes with them.
    TFunctionLimits limits_;
    TSurface surface_;
    TFrameOptions drawingOptions_;
    int runsInProgress_ = 0;
    int runsEnded_ = 0;
    bool resizePending_ = false; // the view changed size during a run
};
