#pragma once
// The runs of one colour along a bitmap's row, for the encoders that index a picture's colours:
// each colour is looked up once a run, not once a pixel.
//
//   a row white x 100, red, white x 49 -> run(0xFFFFFF, 0, 100), run(0xFF0000, 100, 1),
//                                         run(0xFFFFFF, 101, 49)

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// A pixel's three bytes (blue, green, red) as one number, to compare colours at once.
inline std::uint32_t ColourAt(const std::uint8_t *bgr) {
    return std::uint32_t{bgr[0]} | std::uint32_t{bgr[1]} << 8 | std::uint32_t{bgr[2]} << 16;
}

// Calls run(colour, first column, count) for each run of one colour in a row of `width` pixels,
// left to right. A run goes on as long as each byte equals the byte one pixel (three bytes)
// before it, so its end is the first byte that differs from that one: found eight bytes at a
// time, as most of a row of lines is long runs of the background.
template <class Run> void ForEachRun(const std::uint8_t *bgr, int width, Run run) {
    constexpr std::size_t kPixel = 3;
    constexpr std::size_t kWord = sizeof(std::uint64_t);
    const std::size_t bytes = width > 0 ? kPixel * static_cast<std::size_t>(width) : 0;
    std::size_t start = 0; // the run's first byte
    while (start < bytes) {
        std::size_t end = start + kPixel; // the first byte not known to continue the run
        for (; end + kWord <= bytes; end += kWord) {
            std::uint64_t here;
            std::uint64_t before;
            std::memcpy(&here, bgr + end, kWord);
            std::memcpy(&before, bgr + end - kPixel, kWord);
            if (const std::uint64_t differ = here ^ before; differ != 0) {
                // The first differing byte in memory order.
                end += static_cast<std::size_t>(std::endian::native == std::endian::little
                                                    ? std::countr_zero(differ)
                                                    : std::countl_zero(differ)) /
                       8;
                break;
            }
        }
        while (end < bytes && bgr[end] == bgr[end - kPixel]) {
            ++end; // the last bytes of the row, fewer than a word, one at a time
        }
        end = end / kPixel * kPixel; // the first pixel that differs
        run(ColourAt(bgr + start), static_cast<int>(start / kPixel),
            static_cast<int>((end - start) / kPixel));
        start = end;
    }
}
