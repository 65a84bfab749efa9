#pragma once
// The eye a gesture step draws when the one it asked for cannot be shown: the nearest drawable
// angles (DrawableAngles.h) in the direction the motion went, as two-decimal texts give them.

#include "DrawableAngles.h"
#include "Gestures.h"

// The eye a gesture step draws: `eye` when its projection does not fault, otherwise the nearest
// that does not, its angles moved on in the direction they went from `from`, as two-decimal
// texts give them; `eye` itself when none within kMaxAngleNudge hundredths draws.
//   (90, 30, 7) from (91, 30, 7) -> (89.99, 30, 7)    (0, 30, 7) from (-1, 30, 7) -> (0.01, 30, 7)
TEye DrawableEye(const TEye &eye, const TEye &from);
