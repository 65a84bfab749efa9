#pragma once
// One drawing of the surface: the sweep over the function limits, curve by curve.

#include <functional>

#include "Draw3D.h"
#include "Parameters.h"
#include "SurfaceFunction.h"
#include "real6.h"

// Called after every curve, once it is drawn and the image repainted, with the curve's number of
// points: the window program handles its pending messages there.
using TAfterCurve = std::function<void(int pointCount)>;

// Draws the surface over BoundX1..BoundX2 x BoundY1..BoundY2 with the view's current window
// limits and distance: clears the picture white, sets scale and projection, sets the line
// colour to red, then draws the curves of constant x and those of constant y, 2 % of each range
// apart. With the default parameters: 100 polylines of 50 points. A variable whose limits are
// equal is sampled once, so every run ends. Faults propagate as FloatFault; what is drawn stays.
// The surface is `function`'s, or FunctionZ's when it is null.
void DrawSurface(TDraw3D &view, Real6 Alfa, Real6 Beta, const TAfterCurve &afterCurve,
                 TSurfaceFunction *function = nullptr);

// The whole run of the Start button after its texts were checked: ReadParameters, then
// DrawSurface.
void RunDrawing(const TParameterTexts &texts, TDraw3D &view, const TAfterCurve &afterCurve,
                TSurfaceFunction *function = nullptr);
