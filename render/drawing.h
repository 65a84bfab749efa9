#pragma once
// One Start of the control panel without a window: the renderer's picture, and each frame of a
// turn, drawn as a frame (DrawFrame: the texts checked, read and drawn as Start draws them) on a
// view sized and cleared as start-up leaves it.

#include <optional>
#include <string>

#include "Draw3D.h"
#include "GridPoints.h"
#include "Holes.h"
#include "fault.h"
#include "options.h"

// The text the panel shows in EditY2 for the texts' x1, x2 and y1 and a view of the given client
// size; the panel's stored "1.67" when one of them is not a number (the check reports it).
// Faults as UpperYText does.
//   defaults, 750 x 500 -> "1.67"     x1 "-4", x2 "4", y1 "-3" -> "2.33"
std::string PanelY2Text(const TParameterTexts &texts, int clientWidth, int clientHeight);

// Derives the upper y limit unless it was given, with --fit writes the window limits that show
// the whole surface (FitWindow: they stay where nothing can be fitted), checks the texts and
// draws them into `view`.
// Throws TInvalidNumber before anything is drawn. Returns the fault that ended the drawing, if
// one did; the picture then stays as it stood at the fault.
std::optional<FloatFault> Render(const RenderOptions &options, TDraw3D &view);

// The same; `samples` tells how many samples the grid took and how many were undefined.
// `kept`, when given, keeps the grid's z values for the next call with the same function,
// limits and grid (the frames of a turn).
std::optional<FloatFault> Render(const RenderOptions &options, TDraw3D &view, TSampleCount &samples,
                                 TGridPoints *kept = nullptr);
