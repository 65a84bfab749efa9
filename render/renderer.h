#pragma once
// surface3d-render: one Start of the control panel without a window, the picture written to a
// file. The drawing is the window program's own (CheckParameterTexts, then RunDrawing) on a view
// sized and cleared as start-up leaves it.

#include <optional>

#include "Draw3D.h"
#include "fault.h"
#include "options.h"

// Derives the upper y limit unless it was given, checks the texts and draws them into `view`.
// Throws TInvalidNumber before anything is drawn. Returns the fault that ended the drawing, if
// one did; the picture then stays as it stood at the fault.
std::optional<FloatFault> Render(const RenderOptions &options, TDraw3D &view);

// The whole program: exit code 0 written, 1 fault or file not written, 2 bad command line or
// a text that is not a number.
int RunRenderer(int argc, const char *const *argv);
