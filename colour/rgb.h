#pragma once

#include <cstdint>

// A colour as the rasteriser is handed it: red, green, blue, one byte each.
struct TRgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    bool operator==(const TRgb &) const = default;
};
