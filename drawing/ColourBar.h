#pragma once
// The colour bar of a picture coloured by height: the palette as a vertical strip at the right
// edge, the highest height's colour at the top, drawn as one horizontal line per row through the
// rasteriser (so a vector copy of the picture holds it too).
//
// On a W x H picture the strip is kColourBarWidth columns wide, ending kColourBarGap columns in
// from the right edge, and runs from row H / 10 to row 9 H / 10 (integer division), row r taking
// the palette's entry 255 - 256 (r - top) / (bottom - top + 1), the rows shared out evenly:
//   750 x 500 -> columns 726 .. 737, rows 50 .. 450; row 50 #fde725, row 450 #440154 (viridis)
// A picture too small to hold it (fewer than 2 kColourBarGap + kColourBarWidth columns or 10
// rows) gets none.

#include "Draw3D.h"
#include "height_colours.h"

inline constexpr int kColourBarWidth = 12;
inline constexpr int kColourBarGap = 12;

void DrawColourBar(TDraw3D &view, const THeightColours &colours);
