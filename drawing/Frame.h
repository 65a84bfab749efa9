#pragma once
// One frame of the surface as a value: the picture that a set of texts, a surface and the
// drawing options give, drawn into a view of the caller's, with nothing shared with any other
// drawing but the grid's z values a caller may keep. The gestures' frames, the renderer's
// picture and each frame of a turn are drawn so; Start keeps its own progressive run over the state
// its runs share (Sweep.h: RunDrawing with the panel's limits and view, a repaint and the pending
// messages after every curve); both go through the same reading and the same sweep.
//
//   default texts, TSurface(), {}      -> nullopt; the default picture: 100 red polylines of
//                                         50 points on white
//   default texts, TSurface(), {.hidden = true}
//                                      -> nullopt; the same picture less the pixels the surface
//                                         hides
//   EditAlfa "90" (the default Beta)   -> FloatFault(InvalidOperation); the picture cleared white
//   EditBoundX1 "1e39"                 -> FloatFault(Overflow) while the texts are read
//   EditX1 "-3,8"                      -> throws TInvalidNumber; the view untouched
//   default texts, TSurface(), {.axes = true}
//                                      -> nullopt; the default picture with the box over
//                                         -2.5..2.5 twice and the samples' heights

#include <optional>

#include "Draw3D.h"
#include "Fields.h"
#include "FrameOptions.h"
#include "GridPoints.h"
#include "Holes.h"
#include "Surface.h"
#include "Sweep.h"
#include "fault.h"

// The lowest and the highest height of the samples drawn (the finite ones): the z range of the
// box, and the heights a description names.
struct TDrawnHeights {
    double lowest = 0.0;
    double highest = 0.0;

    bool operator==(const TDrawnHeights &) const = default;
};

// What DrawStages drew: the grid's samples and holes, and the heights drawn when the picture
// shows them (the box or the colour bar).
struct TStagesDrawn {
    TSampleCount samples;
    std::optional<TDrawnHeights> heights;
};

// The drawing of a Start run and of every frame, from checked texts: RunDrawing into `view` over
// `limits` (with `kept` as RunDrawing takes it), `afterCurve` after every curve, then what the
// options draw over the mesh when a sample was drawn: the box, then the colour bar's labels.
// Throws the FloatFault that ended the drawing, the picture left as it stood then.
TStagesDrawn DrawStages(const TParameterTexts &texts, TDraw3D &view, TFunctionLimits &limits,
                        const TAfterCurve &afterCurve, const TSurface &surface,
                        const TFrameOptions &options, TGridPoints *kept = nullptr);

// Checks the texts (CheckParameterTexts: throws TInvalidNumber before anything is drawn), reads
// them and draws the surface into `view`, whose picture and record of lines (if it holds one)
// it replaces. The function limits are the call's own; the window limits, distance, projection
// and sweep values are the view's, which only this call writes while it runs (a view of the
// caller's own, never the one Start draws into). Returns the fault that ended the drawing, if
// one came: the picture and the recorded lines then stay as they stood at the fault.
std::optional<FloatFault> DrawFrame(const TParameterTexts &texts, const TSurface &surface,
                                    const TFrameOptions &options, TDraw3D &view);

// The same, and `samples` tells how many samples the surface's grid took and how many of them
// were holes (left out of the picture); both 0 when a fault ended the drawing. `kept`, when
// given, keeps the grid's z values for the next frame of the same function, limits and grid (a
// gesture's frames, a turn's: only the eye moves); only speed changes.
//   z = sqrt(1-x^2-y^2) over -1..1  -> nullopt, samples {2500, 558}: beyond the unit circle
// `heights`, when given, receives DrawStages' heights (nullopt after a fault).
std::optional<FloatFault> DrawFrame(const TParameterTexts &texts, const TSurface &surface,
                                    const TFrameOptions &options, TDraw3D &view,
                                    TSampleCount &samples, TGridPoints *kept = nullptr,
                                    std::optional<TDrawnHeights> *heights = nullptr);
