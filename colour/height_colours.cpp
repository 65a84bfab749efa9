#include "height_colours.h"

THeightColours::THeightColours(TPalette palette, double zmin, double zmax)
    : colours_(PaletteColours(palette)), zmin_(zmin), zmax_(zmax) {}

TRgb THeightColours::OfSegment(double z1, double z2) const {
    const long double mean = (static_cast<long double>(z1) + z2) / 2.0L;
    return OfHeight(static_cast<double>(mean));
}
