#pragma once
// The palettes that colour a surface by height: viridis and cividis, perceptually uniform and
// readable with the common forms of colour blindness (cividis also with the rarer ones), each
// 256 sRGB colours from the lowest height to the highest.
//
// The tables are the colormaps' published listed values (three components from 0 to 1, six
// decimals), each component made a byte as the nearest integer to 255 c, a half rounding up (no
// published value falls on a half). So:
//   viridis:  entry 0 -> #440154   entry 128 -> #21918c   entry 255 -> #fde725
//   cividis:  entry 0 -> #00224e   entry 128 -> #7d7c78   entry 255 -> #fee838

#include <array>
#include <cstddef>

#include "rgb.h"

enum class TPalette { Viridis, Cividis };

inline constexpr std::size_t kPaletteSize = 256;
using TPaletteColours = std::array<TRgb, kPaletteSize>;

// The palette's table, from the lowest height (entry 0) to the highest (entry 255).
const TPaletteColours &PaletteColours(TPalette palette);

// The entry for height z on a scale from zmin to zmax: the range cut into 256 equal bands, the
// lowest band entry 0; zmax itself belongs to the top band, and a z outside the range to the
// band at its nearer end. A scale with zmin == zmax (a flat surface) gives the middle entry;
// so does one whose ends are not both finite, and a z that is not a number gives entry 0.
//   (0, 0, 1) -> 0   (0.5, 0, 1) -> 128   (1, 0, 1) -> 255   (1/256, 0, 1) -> 1
//   (-7, 0, 1) -> 0  (7, 0, 1) -> 255     (3, 3, 3) -> 128
std::size_t PaletteIndex(double z, double zmin, double zmax);

// Whether the scale is cut into bands at all: zmin < zmax, both finite. A scale that is not
// gives the middle entry for every z but one that is not a number.
bool PaletteScaleHasBands(double zmin, double zmax);

// Whether PaletteIndex(z, zmin, zmax) >= entry, for entry 1..255, a z that is a number and a
// scale with bands: the same extended arithmetic, without making it an entry.
bool PaletteIndexAtLeast(double z, double zmin, double zmax, std::size_t entry);
