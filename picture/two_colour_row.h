#pragma once
// A row of a bitmap of two colours packed to one bit a pixel, as a PNG of a two-colour palette
// stores it, sixteen pixels at a time: their 48 bytes compared with each colour's bytes at once
// (SSE2, which every x86-64 processor has), with no branch that depends on where a colour
// changes. The default picture is two colours in short runs (a line crosses a row every ten
// pixels or so), where finding each run's end costs a mispredicted branch a run: with its rows
// packed this way the whole PNG encodes in 0.31 ms instead of 0.54 (`BM_EncodeDefaultPicture/0`,
// most of the rest zlib's).
//
//   first white, second red; a row white x 10, red x 2, white x 4 -> true, 0x00, 0x30
//   the same row with one pixel blue                                -> false

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <emmintrin.h>

#include "colour_runs.h"

namespace two_colour_row {

// The colour's three bytes (blue, green, red) repeated over 48 bytes: sixteen pixels.
struct TPattern {
    __m128i part[3];
};

inline TPattern PatternOf(std::uint32_t colour) {
    alignas(16) std::uint8_t bytes[48];
    for (std::size_t i = 0; i < sizeof bytes; ++i) {
        bytes[i] = static_cast<std::uint8_t>(colour >> (8 * (i % 3)));
    }
    TPattern pattern;
    for (std::size_t k = 0; k < 3; ++k) {
        pattern.part[k] = _mm_load_si128(reinterpret_cast<const __m128i *>(bytes + 16 * k));
    }
    return pattern;
}

// One bit a byte of the 48 (bit j for byte j): whether it equals the pattern's.
inline std::uint64_t EqualBytes(const __m128i (&pixels)[3], const TPattern &pattern) {
    std::uint64_t equal = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        const auto mask = static_cast<std::uint32_t>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(pixels[k], pattern.part[k])));
        equal |= std::uint64_t{mask} << (16 * k);
    }
    return equal;
}

// Bit 3k of each byte mask: pixel k's three bytes all equal.
inline std::uint64_t EqualPixels(std::uint64_t equal) {
    constexpr std::uint64_t kFirstBytes = 0x249249249249; // bits 0, 3, 6, ..., 45
    return equal & equal >> 1 & equal >> 2 & kFirstBytes;
}

// Bits 3k (k = 0..15) moved to bits k, in halving steps.
inline unsigned Gathered(std::uint64_t x) {
    x = (x | x >> 2) & 0x0C30C30C30C3; // pairs: bits 6j, 6j + 1
    x = (x | x >> 4) & 0x00F00F00F00F; // fours: bits 12j .. 12j + 3
    x = (x | x >> 8) & 0x0000FF0000FF; // eights: bits 24j .. 24j + 7
    x = (x | x >> 16) & 0xFFFF;
    return static_cast<unsigned>(x);
}

// The byte with its bits in the other order: the first pixel in the highest bit.
inline std::uint8_t Reversed(unsigned byte) {
    static constexpr std::array<std::uint8_t, 256> kReversed = [] {
        std::array<std::uint8_t, 256> table{};
        for (unsigned b = 0; b < 256; ++b) {
            unsigned r = 0;
            for (unsigned bit = 0; bit < 8; ++bit) {
                r |= (b >> bit & 1U) << (7 - bit);
            }
            table[b] = static_cast<std::uint8_t>(r);
        }
        return table;
    }();
    return kReversed[byte & 0xFFU];
}

} // namespace two_colour_row

// Packs a row of `width` pixels (B, G, R) into `packed` ((width + 7) / 8 bytes, zero on entry):
// 0 for `first`, 1 for `second`, the leftmost pixel in the highest bit. False when a pixel is
// neither colour (`packed` then holds part of the row). With `second` equal to `first`, true
// only for a row of that colour alone.
inline bool PackTwoColourRow(const std::uint8_t *bgr, int width, std::uint32_t first,
                             std::uint32_t second, std::uint8_t *packed) {
    using namespace two_colour_row;
    const TPattern firsts = PatternOf(first);
    const TPattern seconds = PatternOf(second);
    constexpr std::uint64_t kAllPixels = 0x249249249249;
    const int groups = width > 0 ? width / 16 : 0;
    for (int g = 0; g < groups; ++g, bgr += 48, packed += 2) {
        const __m128i pixels[3] = {
            _mm_loadu_si128(reinterpret_cast<const __m128i *>(bgr)),
            _mm_loadu_si128(reinterpret_cast<const __m128i *>(bgr + 16)),
            _mm_loadu_si128(reinterpret_cast<const __m128i *>(bgr + 32)),
        };
        const std::uint64_t isFirst = EqualPixels(EqualBytes(pixels, firsts));
        const std::uint64_t isSecond = EqualPixels(EqualBytes(pixels, seconds));
        if ((isFirst | isSecond) != kAllPixels) {
            return false;
        }
        const unsigned bits = Gathered(isSecond & ~isFirst);
        packed[0] = Reversed(bits);
        packed[1] = Reversed(bits >> 8);
    }
    for (int col = 16 * groups; col < width; ++col, bgr += 3) {
        const std::uint32_t colour = ColourAt(bgr);
        if (colour == second && colour != first) {
            packed[(col - 16 * groups) / 8] |= static_cast<std::uint8_t>(0x80U >> (col % 8));
        } else if (colour != first) {
            return false;
        }
    }
    return true;
}
