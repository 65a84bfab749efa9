/*
 * Builds the caption from a fixed start, the formula and, if needed, the grid.
 */
#include "Surface.h"

namespace {

constexpr const char *kCaptionStart = "Center Projection of z=";
constexpr const char *kBuiltInCaption = "f(x,y)";

} // namespace

std::string TSurface::Caption() const {
    // The built-in surface has no typed text, so a fixed name stands in.
    std::string caption =
        std::string(kCaptionStart) + (IsBuiltIn() ? std::string(kBuiltInCaption) : text_);
    if (!grid_.IsDefault()) {
        caption += ", grid " + GridText(grid_);
    }
    return caption;
}
