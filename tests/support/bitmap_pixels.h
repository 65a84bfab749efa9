#pragma once
// A bitmap's picture as one vector, for comparing pictures: the rows from the top, three bytes a
// pixel (blue, green, red), without the rows' padding.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bitmap.h"

// A 24-bit bitmap of width x height, its pixels as a new bitmap has them.
inline tk::Bitmap MakeBitmap(int width, int height) {
    tk::Bitmap bitmap;
    bitmap.SetPixelFormat(tk::PixelFormat::Bits24);
    bitmap.SetWidth(width);
    bitmap.SetHeight(height);
    return bitmap;
}

inline std::vector<std::uint8_t> PixelsOf(const tk::Bitmap &bitmap) {
    std::vector<std::uint8_t> pixels;
    pixels.reserve(3 * static_cast<std::size_t>(bitmap.Width()) *
                   static_cast<std::size_t>(bitmap.Height()));
    for (int row = 0; row < bitmap.Height(); ++row) {
        const std::uint8_t *line = bitmap.ConstScanLine(row);
        pixels.insert(pixels.end(), line, line + 3 * bitmap.Width());
    }
    return pixels;
}

// A 24-bit bitmap of width x height pixels, every byte 255 (white).
inline tk::Bitmap WhiteBitmap(int width, int height) {
    tk::Bitmap bitmap;
    bitmap.SetWidth(width);
    bitmap.SetHeight(height);
    for (int row = 0; row < height; ++row) {
        std::uint8_t *line = bitmap.ScanLine(row);
        std::fill(line, line + 3 * width, std::uint8_t{255});
    }
    return bitmap;
}
