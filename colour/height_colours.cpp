#include "height_colours.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;

// The doubles as unsigned integers in the same order (no NaNs): -0 and +0 are neighbours.
std::uint64_t OrderOf(double z) {
    const auto bits = std::bit_cast<std::uint64_t>(z);
    return (bits & kSignBit) != 0 ? ~bits : bits | kSignBit;
}

double DoubleOf(std::uint64_t order) {
    return std::bit_cast<double>((order & kSignBit) != 0 ? order ^ kSignBit : ~order);
}

// The lowest double of band `entry` or above on a scale with bands: the first that
// PaletteIndexAtLeast takes, which holds for zmax and not for zmin, and once it holds holds for
// every higher double. From the guess zmin + entry (zmax - zmin) / 256 in extended precision
// (within a double's step or two of it as a rule), steps of 1, 2, 4, ... doubles away until the
// first is passed, then halving; a guess far off (a range whose middle cancels) costs at most
// some 130 comparisons.
double BandStart(double zmin, double zmax, std::size_t entry) {
    const auto atLeast = [&](std::uint64_t order) {
        return PaletteIndexAtLeast(DoubleOf(order), zmin, zmax, entry);
    };
    const long double range = static_cast<long double>(zmax) - zmin;
    const auto guessed = static_cast<double>(zmin + range * entry / kPaletteSize);
    std::uint64_t below = OrderOf(zmin); // not in the band
    std::uint64_t from = OrderOf(zmax);  // in the band or above
    std::uint64_t guess = OrderOf(guessed);
    guess = guess <= below ? below + 1 : guess > from ? from : guess;
    if (atLeast(guess)) {
        from = guess;
        for (std::uint64_t step = 1; step < from - below; step *= 2) {
            if (!atLeast(from - step)) {
                below = from - step;
                break;
            }
            from -= step;
        }
    } else {
        below = guess;
        for (std::uint64_t step = 1; step < from - below; step *= 2) {
            if (atLeast(below + step)) {
                from = below + step;
                break;
            }
            below += step;
        }
    }
    while (from - below > 1) {
        const std::uint64_t middle = below + (from - below) / 2;
        (atLeast(middle) ? from : below) = middle;
    }
    return DoubleOf(from);
}

} // namespace

THeightColours::THeightColours(TPalette palette, double zmin, double zmax)
    : colours_(PaletteColours(palette)), zmin_(zmin), zmax_(zmax),
      bands_(PaletteScaleHasBands(zmin, zmax)) {
    if (!bands_) {
        return;
    }
    for (std::size_t entry = 1; entry < kPaletteSize; ++entry) {
        starts_[entry] = BandStart(zmin, zmax, entry);
    }
    guessScale_ = static_cast<double>(kPaletteSize) / (zmax - zmin);
}

std::size_t THeightColours::IndexOf(double z) const {
    if (std::isnan(z)) {
        return 0;
    }
    if (!bands_) {
        return kPaletteSize / 2;
    }
    // A guess in doubles (any entry would do: it only saves steps), then moved to the highest
    // band whose start is at or below z. A guess that is not a number (an infinite step times
    // 0) counts as 0.
    const double guess = (z - zmin_) * guessScale_;
    std::size_t entry = 0;
    if (guess >= static_cast<double>(kPaletteSize - 1)) {
        entry = kPaletteSize - 1;
    } else if (guess >= 1.0) {
        entry = static_cast<std::size_t>(guess);
    }
    while (entry > 0 && z < starts_[entry]) {
        --entry;
    }
    while (entry + 1 < kPaletteSize && z >= starts_[entry + 1]) {
        ++entry;
    }
    return entry;
}

TRgb THeightColours::OfSegment(double z1, double z2) const {
    const long double mean = (static_cast<long double>(z1) + z2) / 2.0L;
    return OfHeight(static_cast<double>(mean));
}
