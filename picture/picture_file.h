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

// A PNG file: colour type 2 (RGB), bit depth 8, no interlace. A white 750 x 500 bitmap -> about
// 1 KB; decoded, every pixel (255, 255, 255).
void EncodePng(const tk::Bitmap &bitmap, const ByteSink &sink);

// A P6 file: "P6\n750 500\n255\n", then the pixels as R, G, B, rows top first.
void EncodePpm(const tk::Bitmap &bitmap, const ByteSink &sink);
