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

#include <optional>
#include <span>
#include <vector>

#include "Draw3D.h"
#include "height_colours.h"
#include "label_placement.h"

inline constexpr int kColourBarWidth = 12;
inline constexpr int kColourBarGap = 12;

// The strip's columns and rows on a W x H picture, inclusive; none where it does not fit.
struct TColourBarRect {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

std::optional<TColourBarRect> ColourBarRect(int width, int height);

void DrawColourBar(TDraw3D &view, const THeightColours &colours);

// The bar's labels, left of it, each centred on the row of its height on the bar's scale (the
// highest at the top row, the lowest at the bottom row): first the two ends (RangeTexts), then
// the round values between as the tick rule gives them (TicksFor), each placed by PlaceLabels so
// that none is cut by the picture's edge or comes near another or one of `taken`; those that do
// not fit are left out. A range of no width gets the one label of its height at the bar's
// middle. No bar: no labels.
//   750 x 500, heights -0.44 .. 1 -> "1" by row 50, "−0.44" by row 450, then "−0.4", "−0.2",
//                                    "0", ..., "0.8" (ticks 0.2 apart) where they fit between
std::vector<TPlacedLabel> LayOutColourBarLabels(int width, int height, double lowest,
                                                double highest, const TPictureText &text,
                                                std::span<const TPlacedLabel> taken = {});
