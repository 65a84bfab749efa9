#pragma once
// Picture files of a 24-bit bitmap, for both programs: PNG (8-bit RGB, through libpng) and
// binary PPM (P6). A file is written under a temporary name in the target's folder and renamed
// at the end, so that a failure never leaves a half-written picture. A symbolic link is written
// through: its target is the file replaced. A name that is not a regular file (a device, a
// pipe) is written directly.

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "bitmap.h"

// A file that could not be written; what() names the file and the reason.
class PictureFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Receives an encoded file piece by piece, in order. It may throw; the encoding then stops and
// the exception reaches the caller.
using ByteSink = std::function<void(std::span<const std::uint8_t> bytes)>;

// A PNG file: colour type 2 (RGB), bit depth 8, no interlace. A white 750 x 500 bitmap -> about
// 1 KB; decoded, every pixel (255, 255, 255).
void EncodePng(const tk::Bitmap &bitmap, const ByteSink &sink);

// A P6 file: "P6\n750 500\n255\n", then the pixels as R, G, B, rows top first.
void EncodePpm(const tk::Bitmap &bitmap, const ByteSink &sink);

// Writes to `path` what `encode` hands its sink, replacing an existing file only once `encode`
// has returned and the whole file is on disk; a new file gets the permissions 0666 less the
// umask. Throws PictureFileError for the file, or what `encode` throws; the target is then
// unchanged and no temporary file is left.
//   a symbolic link (a chain of them, a dangling one) -> its final target is written, through a
//       temporary file in the target's folder; the link stays a link
//   an existing file that is not a regular one (/dev/null, a pipe) -> opened and written as it
//       is; a write error (/dev/full) throws naming `path`
void WriteFileAtomically(const std::string &path,
                         const std::function<void(const ByteSink &)> &encode);

// Writes what `encode` hands its sink to the open descriptor `fd` (standard output: 1). Throws
// PictureFileError naming `name` when a write fails, or what `encode` throws.
void WriteToDescriptor(int fd, const std::string &name,
                       const std::function<void(const ByteSink &)> &encode);

// The output name that means standard output.
inline constexpr std::string_view kStandardOutput = "-";

// Writes what `encode` hands its sink to `path`: standard output for "-" (named "standard
// output" in errors), else the file, as WriteFileAtomically does.
void WriteOutput(const std::string &path, const std::function<void(const ByteSink &)> &encode);
