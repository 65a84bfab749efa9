#pragma once

#include <cstdint>

// A pixel position: column grows to the right, row grows downwards, (0, 0) is the top-left pixel.
struct TScreenPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;

    bool operator==(const TScreenPoint &) const = default;
};
