#pragma once
// Colour by height for one picture: each segment takes the palette's colour of its height, the
// mean z of its two ends, on the scale from the picture's lowest to its highest sample.
//
// Made once per picture from the palette and the heights' range; a segment's colour is then its
// band on that scale (PaletteIndex) and a look-up in the table, and no colour is computed per
// pixel.
//   THeightColours c(TPalette::Viridis, -1, 1);
//   c.OfHeight(-1) -> #440154   c.OfHeight(1) -> #fde725   c.OfSegment(-1, 1) -> c.OfHeight(0)
//
// Costs: making one finds the lowest height of each band, PaletteIndex's own bands to the last
// bit (about two of its comparisons a band, a few microseconds); a height's band is then a guess
// in doubles corrected against those, a few nanoseconds with no extended arithmetic. PaletteIndex
// itself (an extended division, a change of the x87 rounding mode) took 8 to 60 ns a call as
// the code happened to be placed, for each of a frame's 4900 segments.

#include <array>
#include <cstddef>

#include "palette.h"
#include "rgb.h"

class THeightColours {
  public:
    // The scale runs from zmin (entry 0) to zmax (entry 255), as PaletteIndex cuts it.
    THeightColours(TPalette palette, double zmin, double zmax);

    double Lowest() const { return zmin_; }

    double Highest() const { return zmax_; }

    // The palette's colours, from the lowest height's to the highest's.
    const TPaletteColours &Table() const { return colours_; }

    // PaletteIndex(z, Lowest(), Highest()).
    std::size_t IndexOf(double z) const;

    TRgb OfHeight(double z) const { return colours_[IndexOf(z)]; }

    // The colour of a segment whose ends lie at heights z1 and z2: that of their mean, formed in
    // extended precision (no overflow) and rounded once to a double.
    TRgb OfSegment(double z1, double z2) const;

  private:
    TPaletteColours colours_;
    double zmin_;
    double zmax_;
    bool bands_; // the scale is cut into bands (PaletteScaleHasBands)
    // starts_[k]: the lowest double of band k or above, for k = 1..255 (starts_[0] unused).
    std::array<double, kPaletteSize> starts_{};
    double guessScale_ = 0.0; // 256 / (zmax - zmin) in doubles: a first guess of a band
};
