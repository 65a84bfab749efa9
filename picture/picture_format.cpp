/*
 * Finds a picture's format from a name or a path, and runs the encoder that the format calls for.
 * Both lookups walk kPictureFormats, whose rows must stand in the enum's order because other
 * functions index it by value. WritePicture passes WriteOutput a callback that runs EncodePicture
 * on the sink it receives. PNG, PPM and GIF are made from the bitmap's pixels, while SVG and PDF
 * take only its size and draw from the segment record.
 */
#include "picture_format.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "gif_file.h"
#include "vector_file.h"

namespace {

// Whether a name ends in `suffix`, in any case: ("a.PNG", ".png") -> true.
bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
    // The size test must come first: with a longer suffix, the subtraction would step before the
    // start of the text.
    return text.size() >= suffix.size() &&
           std::equal(suffix.begin(), suffix.end(), text.end() - suffix.size(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

std::span<const TSegment> LinesOf(const TSegmentRecord *segments) {
    if (segments == nullptr) {
        throw std::invalid_argument(
            "the lines of this picture were not kept: save it as PNG or PPM");
    }
    return segments->Segments();
}

// PictureFormatName reads the table by the enum's value.
constexpr bool RowsInEnumOrder() {
    for (std::size_t i = 0; i < kPictureFormats.size(); ++i) {
        if (static_cast<std::size_t>(kPictureFormats[i].format) != i) {
            return false;
        }
    }
    return true;
}

// IsBinaryFormat indexes the table too, so a misplaced row stops the build.
static_assert(RowsInEnumOrder());

} // namespace

std::string_view PictureFormatName(PictureFormat format) {
    return kPictureFormats[static_cast<std::size_t>(format)].name;
}

bool IsVectorFormat(PictureFormat format) {
    return format == PictureFormat::Svg || format == PictureFormat::Pdf;
}

bool IsBinaryFormat(PictureFormat format) {
    return kPictureFormats[static_cast<std::size_t>(format)].binary;
}

std::optional<PictureFormat> PictureFormatOfName(std::string_view name) {
    for (const PictureFormatRow &row : kPictureFormats) {
        // Equal sizes make the suffix test a whole-name match: "a.png" has five characters against
        // three and is passed over.
        if (name.size() == row.name.size() && EndsWithNoCase(name, row.name)) {
            return row.format;
        }
    }
    return std::nullopt;
}

std::optional<PictureFormat> PictureFormatOfPath(std::string_view path) {
    for (const PictureFormatRow &row : kPictureFormats) {
        const std::size_t size = row.name.size();
        // For "a.png" the size is 3 and path[1] is the dot. A bare "png" fails 3 > 3 before the
        // index could wrap below zero.
        if (path.size() > size && path[path.size() - size - 1] == '.' &&
            EndsWithNoCase(path, row.name)) {
            return row.format;
        }
    }
    return std::nullopt;
}

void EncodePicture(const tk::Bitmap &bitmap, PictureFormat format, const ByteSink &sink,
                   const TSegmentRecord *segments) {
    switch (format) {
    case PictureFormat::Png:
        EncodePng(bitmap, sink);
        break;
    case PictureFormat::Ppm:
        EncodePpm(bitmap, sink);
        break;
    case PictureFormat::Svg: {
        const std::span<const TSegment> lines = LinesOf(segments); // refuses a missing record
        // The labels are read through the pointer, so LinesOf has to run first.
        EncodeSvg(lines, bitmap.Width(), bitmap.Height(), sink, segments->Labels());
        break;
    }
    case PictureFormat::Pdf: {
        const std::span<const TSegment> lines = LinesOf(segments);
        EncodePdf(lines, bitmap.Width(), bitmap.Height(), sink, segments->Labels());
        break;
    }
    case PictureFormat::Gif: {
        // One picture has no frame time to choose: it keeps the renderer's default delay.
        GifAnimation gif(bitmap.Width(), bitmap.Height(), kDefaultGifDelay, sink);
        gif.AddFrame(bitmap);
        gif.Finish();
        break;
    }
    }
}

void WritePicture(const tk::Bitmap &bitmap, PictureFormat format, const std::string &path,
                  const TSegmentRecord *segments) {
    if (IsVectorFormat(format)) {
        // Called only for its throw; the lines are fetched again in EncodePicture.
        LinesOf(segments); // refused before the file is touched
    }
    WriteOutput(path, [&](const ByteSink &sink) { EncodePicture(bitmap, format, sink, segments); });
}
