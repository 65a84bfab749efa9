#pragma once
// Holes in the surface: a sample where a typed formula is undefined (its value not a number,
// infinite or too large for Real6) is a hole, and every segment with a hole at an end is left
// out while the rest is drawn. The built-in function is defined everywhere.
//
//   {2500, 1468}.Text()  -> "1 468 of 2 500 samples undefined"
//   {2500, 2500}         -> AllUndefined(): nothing is drawn
//   {2500, 0}            -> None(): the picture is whole

#include <cmath>
#include <cstdint>
#include <string>

// How many samples one drawing took over its grid (each grid point once) and how many of them
// were undefined.
struct TSampleCount {
    std::int64_t samples = 0;
    std::int64_t undefined = 0;

    bool None() const { return undefined == 0; }

    bool AllUndefined() const { return samples > 0 && undefined == samples; }

    // "1 468 of 2 500 samples undefined"; "all 2 500 samples undefined" when every one was.
    std::string Text() const;
};

// A sample's z as the sweep keeps it: a hole is NaN, which no defined sample is.
inline bool IsHole(double z) { return std::isnan(z); }

// A number in groups of three digits: 1468 -> "1 468", 640000 -> "640 000", 50 -> "50".
std::string GroupedDigits(std::int64_t n);
