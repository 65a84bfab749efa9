#pragma once
// Picture files of a 24-bit bitmap: PNG (8-bit RGB, lossless) and binary PPM (P6). Both are
// encoded row by row straight into the file, which is written under a temporary name in the
// target's folder and renamed at the end, so that a failure never leaves a half-written picture.

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>

#include "bitmap.h"
#include "options.h"

// A file that could not be written; what() names the file and the reason.
class ImageFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Receives an encoded file piece by piece, in order.
using ByteSink = std::function<void(std::span<const std::uint8_t> bytes)>;

// A PNG file: colour type 2 (RGB), bit depth 8, no interlace; the image data in IDAT chunks of
// at most 64 KiB. A white 750 x 500 bitmap -> about 1 KB; decoded, every pixel (255, 255, 255).
void EncodePng(const tk::Bitmap &bitmap, const ByteSink &sink);

// A P6 file: "P6\n750 500\n255\n", then the pixels as R, G, B, rows top first.
void EncodePpm(const tk::Bitmap &bitmap, const ByteSink &sink);

void EncodeImage(const tk::Bitmap &bitmap, ImageFormat format, const ByteSink &sink);

// Writes the picture to `path`, replacing an existing file only once the whole picture is on
// disk. Throws ImageFileError; the target is then unchanged and no temporary file is left.
void WriteImageFile(const tk::Bitmap &bitmap, ImageFormat format, const std::string &path);
