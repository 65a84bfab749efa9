#pragma once
// The colour table of one GIF frame and each pixel's index in it.
//
// A bitmap of at most 256 colours is held exactly: white is entry 0 (whether the frame holds it
// or not, unless the frame holds 256 other colours), then the frame's other colours in the order
// they first appear, rows top first; the table is padded with white to the smallest power of two
// a GIF allows (2 .. 256 entries).
//
//   white and red               -> {white, red}, 1 bit a pixel (today's pictures, byte for byte)
//   all white                   -> {white, white}
//   all red                     -> {white, red}, every pixel 1
//   white, red, blue (red first)-> {white, red, blue, white}, 2 bits
//   256 colours, none white     -> those 256 in the order they appear, 8 bits
//
// A bitmap of more colours is reduced to 256, the same way every time: entries 0 .. 251 are a
// fixed cube of 6 reds x 7 greens x 6 blues (levels 0, 51, .., 255 and 0, 43, 85, 128, 170, 213,
// 255; entry 42 r + 6 g + b), entries 252 .. 255 the frame's four most frequent colours that are
// not on the cube (ties to the smaller 0xRRGGBB). Those four colours keep their pixels exactly;
// every other pixel takes the nearest cube colour, channel by channel, so that it is within
// kReducedRedBlueError of its red and blue and kReducedGreenError of its green.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "bitmap.h"

// The largest difference, per channel, between a pixel of a reduced frame and its own colour.
inline constexpr int kReducedRedBlueError = 25;
inline constexpr int kReducedGreenError = 21;

class GifPalette {
  public:
    struct Colour {
        std::uint8_t r, g, b;

        bool operator==(const Colour &) const = default;
    };

    // Finds the table and the indices of `bitmap`'s pixels. The buffers are kept from frame to
    // frame, so that frames of one size allocate nothing after the first.
    void Index(const tk::Bitmap &bitmap);

    // The table, 2 .. 256 entries, a power of two.
    std::span<const Colour> Colours() const { return {table_.data(), tableSize_}; }

    int BitsPerPixel() const { return bitsPerPixel_; }

    // Each pixel's entry, rows top first, `width` to a row.
    std::span<const std::uint8_t> Indices() const { return indices_; }

  private:
    bool IndexExactly(const tk::Bitmap &bitmap);
    void Reduce(const tk::Bitmap &bitmap);
    // The entry of `colour`, added when new; -1 when the table is full.
    int EntryOf(std::uint32_t colour, std::size_t indexed);
    void DropWhite(std::size_t indexed);
    void AddSlot(std::uint32_t colour, std::uint8_t entry);

    static constexpr std::size_t kSlots = 1024; // open addressing, at most a quarter full
    std::array<std::uint32_t, kSlots> keys_{};  // colour + 1; 0 = empty
    std::array<std::uint8_t, kSlots> entries_{};
    std::vector<std::uint32_t> colours_; // 0xRRGGBB, in entry order
    bool whiteSeen_ = false;

    std::vector<std::uint8_t> indices_;
    std::vector<std::uint32_t> sorted_; // a reduced frame's pixels, sorted to count them
    std::vector<std::pair<std::size_t, std::uint32_t>> counts_; // (count, colour) off the cube
    std::array<Colour, 256> table_{};
    std::size_t tableSize_ = 0;
    int bitsPerPixel_ = 1;
};
