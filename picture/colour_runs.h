#pragma once
// The runs of one colour along a bitmap's row, for the encoders that index a picture's colours:
// each colour is looked up once a run, not once a pixel.
//
//   a row white x 100, red, white x 49 -> run(0xFFFFFF, 0, 100), run(0xFF0000, 100, 1),
//                                         run(0xFFFFFF, 101, 49)

#include <cstddef>
#include <cstdint>
#include <cstring>

// A pixel's three bytes (blue, green, red) as one number, to compare colours at once.
inline std::uint32_t ColourAt(const std::uint8_t *bgr) {
    return std::uint32_t{bgr[0]} | std::uint32_t{bgr[1]} << 8 | std::uint32_t{bgr[2]} << 16;
}

// Calls run(colour, first column, count) for each run of one colour in a row of `width` pixels,
// left to right. Once a run is eight pixels long it is followed eight pixels (24 bytes) at a time,
// each block compared with the eight pixels before it: most of a row of lines is long runs of the
// background.
template <class Run> void ForEachRun(const std::uint8_t *bgr, int width, Run run) {
    constexpr int kStride = 8;
    constexpr std::size_t kRunBlock = 3 * kStride;
    for (int col = 0; col < width;) {
        const std::uint32_t colour = ColourAt(bgr + 3 * static_cast<std::size_t>(col));
        int end = col + 1;
        while (end < width && end - col < kStride &&
               ColourAt(bgr + 3 * static_cast<std::size_t>(end)) == colour) {
            ++end;
        }
        if (end - col == kStride) {
            while (end + kStride <= width &&
                   std::memcmp(bgr + 3 * static_cast<std::size_t>(end),
                               bgr + 3 * static_cast<std::size_t>(end - kStride), kRunBlock) == 0) {
                end += kStride;
            }
            while (end < width && ColourAt(bgr + 3 * static_cast<std::size_t>(end)) == colour) {
                ++end;
            }
        }
        run(colour, col, end - col);
        col = end;
    }
}
