#pragma once
// The file formats a picture is written in, told by the file name's extension, and the one entry
// point that writes a picture in any of them, for both the window's save and the renderer:
//
//   PNG, PPM   the bitmap (picture_file.h)
//   SVG, PDF   the lines the bitmap was drawn with, as vectors (vector_file.h)
//   GIF        the bitmap as a one-frame GIF (gif_file.h); the renderer's turns write
//              many frames through GifAnimation itself
//
//   PictureFormatOfPath("a.png") -> Png     ("b.PDF") -> Pdf     ("c.jpg") -> nullopt
//   WritePicture(bitmap, Png, "out/a.png")  -> out/a.png replaced once the whole file is written
//   WritePicture(bitmap, Ppm, "-")          -> the PPM on standard output
//   WritePicture(bitmap, Svg, "a.svg")      -> std::invalid_argument: no lines were kept

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "atomic_output.h"
#include "bitmap.h"
#include "picture_file.h"
#include "segment_record.h"

enum class PictureFormat { Png, Ppm, Svg, Pdf, Gif };

struct PictureFormatRow {
    PictureFormat format;
    std::string_view name; // the extension without its dot, and the word --format takes
    bool binary;           // bytes a terminal cannot show (all but SVG, which is text)
};

inline constexpr std::array<PictureFormatRow, 5> kPictureFormats = {
    {
     {PictureFormat::Png, "png", true},
     {PictureFormat::Ppm, "ppm", true},
     {PictureFormat::Svg, "svg", false},
     {PictureFormat::Pdf, "pdf", true},
     {PictureFormat::Gif, "gif", true},
     }
};

// "png" for Png, and so on.
std::string_view PictureFormatName(PictureFormat format);

// Whether the format holds the recorded lines rather than the bitmap: SVG and PDF.
bool IsVectorFormat(PictureFormat format);

// Whether the format's bytes are not text: PNG, PPM, PDF and GIF.
bool IsBinaryFormat(PictureFormat format);

// The format a name names, in any case: "png" -> Png, "PNG" -> Png, "Gif" -> Gif;
// "jpg", ".png", "" -> nullopt.
std::optional<PictureFormat> PictureFormatOfName(std::string_view name);

// The format a file name asks for, by its extension in any case: "a.png" -> Png,
// "dir.d/OUT.PNG" -> Png, "b.Ppm" -> Ppm, "c.svg" -> Svg, "d.Pdf" -> Pdf, "e.gif" -> Gif;
// "f.jpg", "png", "a.png.gz" -> nullopt.
std::optional<PictureFormat> PictureFormatOfPath(std::string_view path);

// The whole file, handed to `sink` piece by piece. `segments` are the lines the bitmap holds;
// only SVG and PDF read them, and those throw std::invalid_argument without them. Throws what
// the sink throws, or std::runtime_error when an encoder fails.
void EncodePicture(const tk::Bitmap &bitmap, PictureFormat format, const ByteSink &sink,
                   const TSegmentRecord *segments = nullptr);

// Writes the picture to `path` (standard output for "-", else the file, atomically and through
// links as WriteFileAtomically does). A vector format without `segments` throws
// std::invalid_argument before anything is opened; otherwise throws PictureFileError for the
// file, or what EncodePicture throws, leaving the target unchanged.
void WritePicture(const tk::Bitmap &bitmap, PictureFormat format, const std::string &path,
                  const TSegmentRecord *segments = nullptr);
