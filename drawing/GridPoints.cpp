/*
 * Stores a drawing's z values and pixels flat, one row per x index. Begin sizes the arrays and
 * decides whether earlier z values survive; Curve then lends a strided view of the pixels, which
 * Forget cuts off.
 */
#include "GridPoints.h"

#include <algorithm>
#include <cstring>

bool TGridPoints::TKey::Same(const TKey &other) const {
    return std::memcmp(this, &other, sizeof *this) == 0; // only doubles: no padding
}

void TGridPoints::Begin(const TSurface &surface, const TFunctionLimits &limits, double stepX,
                        double stepY) {
    const TKey key{limits, stepX, stepY};
    const std::size_t sideX = static_cast<std::size_t>(surface.Grid().stepsX) + 1;
    const std::size_t sideY = static_cast<std::size_t>(surface.Grid().stepsY) + 1;
    // Decided before surface_ and key_ are overwritten below; limits differing only as -0 and +0
    // don't match.
    const bool keep = kept_ && surface.SameFunction(surface_) &&
                      surface.Grid() == surface_.Grid() && key.Same(key_);
    surface_ = surface;
    sampler_ = surface_.Sampler();
    builtIn_ = surface_.IsBuiltIn();
    key_ = key;
    sideX_ = sideX;
    sideY_ = sideY;
    const std::size_t size = sideX * sideY;
    if (!keep) {
        z_.resize(size);
        zKnown_.assign(size, 0);
    }
    pixels_.assign(size, TKnownPixel{});
    axisX_.assign(sideX, TAxisValue{});
    axisY_.assign(sideY, TAxisValue{});
    kept_ = true;
}

TPixelMemo TGridPoints::Curve(bool outerIsX, std::size_t index) {
    if (outerIsX ? index >= sideX_ : index >= sideY_) {
        return {};
    }
    if (outerIsX) {
        return {pixels_.data() + index * sideY_, 1, sideY_, index, 0, 0, 1};
    }
    // Neighbours lie sideY_ entries apart: with sideY_ 51, index 2 visits 2, 53, 104.
    return {pixels_.data() + index, static_cast<std::ptrdiff_t>(sideY_), sideX_, 0, index, 1, 0};
}

// Zero sides put every index out of range, so Z and Curve bypass the arrays.
void TGridPoints::Forget() {
    sideX_ = sideY_ = 0;
    kept_ = false;
}
