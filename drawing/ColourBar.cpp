#include "ColourBar.h"

#include <cstddef>

void DrawColourBar(TDraw3D &view, const THeightColours &colours) {
    const int width = view.Image.Width();
    const int height = view.Image.Height();
    if (width < 2 * kColourBarGap + kColourBarWidth || height < 10) {
        return;
    }
    const int right = width - 1 - kColourBarGap;
    const int left = right - kColourBarWidth + 1;
    const int top = height / 10;
    const int bottom = 9 * height / 10;
    const long rows = bottom - top + 1;
    for (int row = top; row <= bottom; ++row) {
        const auto band = static_cast<std::size_t>(kPaletteSize * (row - top) / rows);
        const TRgb colour = colours.Table()[kPaletteSize - 1 - band];
        view.DrawLine({left, row}, {right, row}, colour.r, colour.g, colour.b);
    }
}
