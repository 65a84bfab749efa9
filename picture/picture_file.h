#pragma once
// Picture files of a 24-bit bitmap, for both programs: PNG (8-bit RGB, through libpng) and
// binary PPM (P6), handed to a sink piece by piece; atomic_output.h writes them to a file.

#include <cstdint>
#include <functional>
#include <span>

#include "bitmap.h"

// Receives an encoded file piece by piece, in order. It may throw; the encoding then stops and
// the exception reaches the caller.
using ByteSink = std::function<void(std::span<const std::uint8_t> bytes)>;

// A PNG file without interlace. A bitmap of at most 256 colours is written with a palette of
// them in the order they first appear (rows top first), each pixel its index in the fewest bits
// that hold it (1 for two colours, 2 for four, 4 for sixteen, else 8); a bitmap of more colours
// as RGB, 8 bits a channel. Decoded, the pixels are the bitmap's either way.
//   white 750 x 500            -> palette {white}, 1 bit a pixel, a few hundred bytes
//   the default picture        -> palette {white, red}, 1 bit a pixel
//   random bytes               -> colour type 2 (RGB)
void EncodePng(const tk::Bitmap &bitmap, const ByteSink &sink);

// A P6 file: "P6\n750 500\n255\n", then the pixels as R, G, B, rows top first.
void EncodePpm(const tk::Bitmap &bitmap, const ByteSink &sink);
