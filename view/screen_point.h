#pragma once

#include <cstdint>

// A pixel position: column grows to the right, row grows downwards, (0, 0) is the top-left pixel.
struct TScreenPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;

    bool operator==(const TScreenPoint &) const = default;
};

// A position in the same space before it is rounded to a pixel: column 2.25 lies a quarter of
// the way from pixel 2 to pixel 3, and the pixel drawn for it is its nearest integer (ties to
// even).
struct TScreenPosition {
    double x = 0.0;
    double y = 0.0;

    bool operator==(const TScreenPosition &) const = default;
};

// An end of a projected segment: the pixel the bitmap draws, and the position the viewport
// mapping computed for it.
//   ScaleX u + OffsetX = 407.14, OffsetY - ScaleY v = 178.8 -> pixel {407, 179}, exact the two
struct TScreenEnd {
    TScreenPoint pixel;
    TScreenPosition exact;

    // A pixel given as such: the position is the pixel's own.
    static TScreenEnd AtPixel(TScreenPoint p) {
        return {
            p, {double(p.x), double(p.y)}
        };
    }
};
