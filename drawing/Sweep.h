#pragma once
// One drawing of the surface: the sweep over the function limits, curve by curve.

#include <functional>

#include "Draw3D.h"
#include "FrameOptions.h"
#include "GridPoints.h"
#include "Holes.h"
#include "Parameters.h"
#include "Surface.h"
#include "real6.h"

// Called after every curve, once it is drawn and the image repainted, with the curve's number of
// points: the window program handles its pending messages there.
using TAfterCurve = std::function<void(int pointCount)>;

// Draws the surface over BoundX1..BoundX2 x BoundY1..BoundY2 of `limits` with the view's current
// window limits and distance, the sweep's current values and steps in the view's SweepX, SweepY,
// StepX and StepY: clears the picture to the options' background (white), sets scale and
// projection, the line colour (red) and the clipping (none) from `options`, then draws the
// curves of constant x and those of constant y, the surface's grid apart (2 % of each range for
// the default 50 steps). With the default parameters: 100 polylines of 50 points. A variable
// whose limits are equal is sampled once, so every run ends. Faults propagate as FloatFault; what
// is drawn stays. Coloured by height (options.heightColours), every sample is taken before the
// first line is drawn, for the heights' range: a sample that faults then leaves the picture clear;
// the colour bar comes last. The limits and the view are read afresh after every curve: Start's
// runs share the panel's limits and view, so that a run started during another changes what the
// first resumes with. Returns the samples of the grid and how many of them were holes (segments
// with a hole at an end are left out). `kept`, when given, keeps the grid's z values from one
// drawing to the next of the same function, limits and grid.
//
// With hidden lines (options.hidden) the whole grid is sampled first, the same samples the
// curves then draw, and the view's hidden-line stage (TDraw3D::Hidden) is built from it; then
// the curves are drawn one by one as above, each less the pixels the surface hides. A sample
// whose z faults ends the grid before its curve: the curves before it are drawn against the
// rows complete, and the drawing faults at that sample as it would without hidden lines. Both
// together: the heights' range is taken from that same grid (no sweep of its own), a fault in
// it leaves the picture clear, and each curve is drawn in its heights' colours less the hidden
// pixels.
TSampleCount DrawSurface(TDraw3D &view, const TFunctionLimits &limits, Real6 Alfa, Real6 Beta,
                         const TAfterCurve &afterCurve, const TSurface &surface = {},
                         const TFrameOptions &options = {}, TGridPoints *kept = nullptr);

// The whole run of the Start button after its texts were checked: ReadParameters into the view
// and `limits`, then DrawSurface.
TSampleCount RunDrawing(const TParameterTexts &texts, TDraw3D &view, TFunctionLimits &limits,
                        const TAfterCurve &afterCurve, const TSurface &surface = {},
                        const TFrameOptions &options = {}, TGridPoints *kept = nullptr);
