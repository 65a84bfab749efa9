#pragma once
// One frame of the surface as a value: the picture that a set of texts, a surface and the
// drawing options give, drawn into a view of the caller's, with nothing shared with any other
// drawing. The gestures' frames, the renderer's picture and each frame of a turn are drawn so;
// Start keeps its own progressive run over the state its runs share (Sweep.h: RunDrawing with the
// panel's limits and view, a repaint and the pending messages after every curve); both go
// through the same reading and the same sweep.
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
#include "Surface.h"
#include "fault.h"

// Checks the texts (CheckParameterTexts: throws TInvalidNumber before anything is drawn), reads
// them and draws the surface into `view`, whose picture and record of lines (if it holds one)
// it replaces. The function limits are the call's own; the window limits, distance, projection
// and sweep values are the view's, which only this call writes while it runs (a view of the
// caller's own, never the one Start draws into). Returns the fault that ended the drawing, if
// one came: the picture and the recorded lines then stay as they stood at the fault.
std::optional<FloatFault> DrawFrame(const TParameterTexts &texts, const TSurface &surface,
                                    const TFrameOptions &options, TDraw3D &view);
