#pragma once
// One drawing of the surface: the sweep over the function limits, curve by curve.

#include <functional>

#include "Draw3D.h"
#include "FrameOptions.h"
#include "Parameters.h"
#include "Surface.h"
#include "real6.h"

// Called after every curve, once it is drawn and the image repainted, with the curve's number of
// points: the window program handles its pending messages there.
using TAfterCurve = std::function<void(int pointCount)>;

// Where one sweep keeps its state: the current sample and the step of each variable, and the
// function limits it runs between. Start's runs share the view's SweepX .. StepY and the panel's
// limits, so that a run started during another changes what the first resumes with; a frame
// (Frame.h) keeps its own.
struct TSweepState {
    double &SweepX;
    double &SweepY;
    double &StepX;
    double &StepY;
    const TFunctionLimits &limits;

    // The view's own sweep values over `limits`.
    static TSweepState Of(TDraw3D &view, const TFunctionLimits &limits) {
        return {view.SweepX, view.SweepY, view.StepX, view.StepY, limits};
    }
};

// Draws the surface over BoundX1..BoundX2 x BoundY1..BoundY2 with the view's current window
// limits and distance: clears the picture white, sets scale and projection, sets the line
// colour to red, then draws the curves of constant x and those of constant y, 2 % of each range
// apart. With the default parameters: 100 polylines of 50 points. A variable whose limits are
// equal is sampled once, so every run ends. Faults propagate as FloatFault; what is drawn stays.
//
// With hidden lines (options.hidden) the whole grid is sampled first, the same samples the
// curves then draw, and the view's hidden-line stage (TDraw3D::Hidden) is built from it; then
// the curves are drawn one by one as above, each less the pixels the surface hides. A sample
// whose z faults ends the grid before its curve: the curves before it are drawn against the
// rows complete, and the drawing faults at that sample as it would without hidden lines.
void DrawSurface(TDraw3D &view, const TSweepState &sweep, Real6 Alfa, Real6 Beta,
                 const TAfterCurve &afterCurve, const TSurface &surface = {},
                 const TFrameOptions &options = {});

// The whole run of the Start button after its texts were checked: ReadParameters into the view
// and `limits`, then DrawSurface over the view's sweep values.
void RunDrawing(const TParameterTexts &texts, TDraw3D &view, TFunctionLimits &limits,
                const TAfterCurve &afterCurve, const TSurface &surface = {},
                const TFrameOptions &options = {});
