#pragma once

// The window-to-viewport expressions, shared by ScreenX/ScreenY and the polyline's batch of
// pixels so both round exactly the same extended value.

#include "extended.h"

namespace viewport {

// ScaleX u + OffsetX: product and sum stay extended up to the rounding.
inline ext::Extended Column(double scaleX, double offsetX, double u) {
    return static_cast<ext::Extended>(scaleX) * u + offsetX;
}

// OffsetY - ScaleY v: rows grow downwards, against v.
inline ext::Extended Row(double scaleY, double offsetY, double v) {
    return offsetY - static_cast<ext::Extended>(scaleY) * v;
}

} // namespace viewport
