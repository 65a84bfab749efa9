#pragma once

#include <cstdint>

// A colour of the picture's lines: red, green, blue, one byte each.
//   {31, 119, 180} -> the blue #1f77b4
struct TLineColour {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    bool operator==(const TLineColour &) const = default;
};
