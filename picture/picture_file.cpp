#include "picture_file.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <exception>
#include <optional>
#include <png.h>
#include <stdexcept>
#include <string>
#include <vector>
#include <zlib.h>

#include "callback_sink.h"
#include "colour_runs.h"
#include "quoted_text.h"

namespace {

// Compression settings, measured on the default picture (mostly white, thin red lines): no row
// filter keeps a white row one long run of equal bytes, and run-length matching at level 1 finds
// the runs at a fraction of the cost of a full match search; written as RGB it also gave the
// smallest file of the fast settings (41 KB against 55 KB for level 1). With its palette of two
// colours the same picture is 15.6 KB.
constexpr int kDeflateLevel = 1;
constexpr int kDeflateStrategy = Z_RLE;
// The compressor's output buffer, and so the largest IDAT chunk: few chunks, few writes.
constexpr std::size_t kPngBufferBytes = std::size_t{1} << 16;

// PPM pieces handed to the sink are about this large: few writes, few pages touched.
constexpr std::size_t kBlockBytes = std::size_t{1} << 16;

// One row of the bitmap (B, G, R per pixel) as R, G, B.
void CopyRowAsRgb(const std::uint8_t *bgr, int width, std::uint8_t *rgb) {
    for (int col = 0; col < width; ++col, bgr += 3, rgb += 3) {
        rgb[0] = bgr[2];
        rgb[1] = bgr[1];
        rgb[2] = bgr[0];
    }
}

// What libpng's callbacks report back: the sink's failure, or libpng's own message. libpng ends
// an error with a longjmp, so nothing with a destructor may live in the frames it skips: the
// write callback has left the sink's catch block before it jumps.
struct PngWriteState {
    explicit PngWriteState(const ByteSink &output) : sink(output) {}

    TCallbackSink sink;
    char message[128] = {};
};

PngWriteState &StateOf(png_structp png) {
    return *static_cast<PngWriteState *>(png_get_error_ptr(png));
}

extern "C" void PngWriteBytes(png_structp png, png_bytep data, png_size_t size) {
    if (!StateOf(png).sink.Write({data, size})) {
        png_error(png, "the file could not take the data");
    }
}

extern "C" void PngFlush(png_structp) {}

extern "C" void PngError(png_structp png, png_const_charp message) {
    PngWriteState &state = StateOf(png);
    std::snprintf(state.message, sizeof state.message, "%s", message);
    png_longjmp(png, 1);
}

extern "C" void PngWarning(png_structp, png_const_charp) {}

// The palette of a bitmap of few enough colours: the colours in the order they first appear
// (rows top first), found in one pass over the pixels' runs. Each row is packed to the palette's
// bit depth from its runs as it is written, so no picture of one index a pixel is kept and
// libpng packs nothing.
class TIndexedPicture {
  public:
    static constexpr std::size_t kMaxColours = 256;

    // Nullopt when the bitmap has more than kMaxColours colours.
    static std::optional<TIndexedPicture> Of(const tk::Bitmap &bitmap) {
        TIndexedPicture picture;
        picture.width_ = std::max(bitmap.Width(), 0);
        bool tooMany = false;
        for (int row = 0; row < bitmap.Height() && !tooMany; ++row) {
            ForEachRun(bitmap.ConstScanLine(row), bitmap.Width(),
                       [&](std::uint32_t colour, int, int) {
                           if (tooMany || picture.Find(colour) < picture.colours_.size()) {
                               return;
                           }
                           if (picture.colours_.size() == kMaxColours) {
                               tooMany = true;
                               return;
                           }
                           picture.colours_.push_back(colour);
                       });
        }
        if (tooMany) {
            return std::nullopt;
        }
        return picture;
    }

    // The fewest bits a pixel's index needs: 1, 2, 4 or 8.
    int BitDepth() const {
        const std::size_t n = colours_.size();
        return n <= 2 ? 1 : n <= 4 ? 2 : n <= 16 ? 4 : 8;
    }

    std::vector<png_color> Entries() const {
        std::vector<png_color> entries;
        for (const std::uint32_t c : colours_) {
            entries.push_back({static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8),
                               static_cast<png_byte>(c)});
        }
        return entries;
    }

    // The bytes of one packed row: (width * bit depth) bits rounded up to whole bytes.
    std::size_t PackedRowBytes() const {
        return (static_cast<std::size_t>(width_) * static_cast<std::size_t>(BitDepth()) + 7) / 8;
    }

    // A row of the bitmap (B, G, R per pixel, its colours in the palette) as palette indices
    // packed to BitDepth() into `packed` (PackedRowBytes() long), as PNG stores them: the
    // leftmost pixel in the highest bits, the bits after the last pixel zero.
    //   depth 1, palette white, red; a row of red x 10 -> 0xFF, 0xC0
    void PackRow(const std::uint8_t *bgr, std::uint8_t *packed) const {
        const unsigned depth = static_cast<unsigned>(BitDepth());
        // Pixels a byte as a power of two: 8 / depth = 1 << perByteLog.
        const unsigned perByteLog = depth == 1 ? 3 : depth == 2 ? 2 : depth == 4 ? 1 : 0;
        // An index repeated across a whole byte: 1 at depth 2 -> 0b01010101.
        const unsigned spread = 0xFFU / ((1U << depth) - 1U);
        unsigned pending = 0; // the bits of a byte begun, `pendingBits` of them
        unsigned pendingBits = 0;
        const auto push = [&](unsigned index) {
            pending = pending << depth | index;
            pendingBits += depth;
            if (pendingBits == 8) {
                *packed++ = static_cast<std::uint8_t>(pending);
                pending = 0;
                pendingBits = 0;
            }
        };
        ForEachRun(bgr, width_, [&](std::uint32_t colour, int, int runLength) {
            const auto index = static_cast<unsigned>(Find(colour));
            auto count = static_cast<unsigned>(runLength);
            // Pixels up to a byte's end, whole bytes at once, then the pixels left.
            for (; count > 0 && pendingBits != 0; --count) {
                push(index);
            }
            const unsigned wholeBytes = count >> perByteLog;
            if (wholeBytes > 0) {
                std::memset(packed, static_cast<int>(index * spread), wholeBytes);
                packed += wholeBytes;
                count -= wholeBytes << perByteLog;
            }
            for (; count > 0; --count) {
                push(index);
            }
        });
        if (pendingBits != 0) {
            *packed = static_cast<std::uint8_t>(pending << (8 - pendingBits));
        }
    }

  private:
    // The colour's index, or the palette's size when it is not in it.
    std::size_t Find(std::uint32_t colour) const {
        return static_cast<std::size_t>(std::find(colours_.begin(), colours_.end(), colour) -
                                        colours_.begin());
    }

    std::vector<std::uint32_t> colours_; // as ColourAt gives them
    int width_ = 0;
};

// The whole PNG, from the header to IEND: with a palette when one is given (its indices packed
// to its bit depth), else as RGB. Returns false after an error (the state says which); only plain
// data lives in this frame, as an error leaves it by longjmp, so the caller owns `entries` and
// `packedRow` (a packed row's bytes, for a palette).
bool WritePng(png_structp png, png_infop info, const tk::Bitmap &bitmap,
              const TIndexedPicture *palette, const std::vector<png_color> &entries,
              std::uint8_t *packedRow) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    const auto width = static_cast<png_uint_32>(bitmap.Width());
    const auto height = static_cast<png_uint_32>(bitmap.Height());
    if (palette != nullptr) {
        png_set_IHDR(png, info, width, height, palette->BitDepth(), PNG_COLOR_TYPE_PALETTE,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_PLTE(png, info, entries.data(), static_cast<int>(entries.size()));
    } else {
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    }
    png_set_compression_level(png, kDeflateLevel);
    png_set_compression_strategy(png, kDeflateStrategy);
    png_set_compression_buffer_size(png, kPngBufferBytes);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    if (palette != nullptr) {
        for (int row = 0; row < bitmap.Height(); ++row) {
            palette->PackRow(bitmap.ConstScanLine(row), packedRow);
            png_write_row(png, packedRow);
        }
    } else {
        png_set_bgr(png); // the bitmap's rows are B, G, R: libpng writes them as R, G, B
        for (int row = 0; row < bitmap.Height(); ++row) {
            png_write_row(png, bitmap.ConstScanLine(row));
        }
    }
    png_write_end(png, nullptr);
    return true;
}

// libpng's write structures, released however the encoding ends.
class PngWriter {
  public:
    explicit PngWriter(PngWriteState &state)
        : png_(png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, PngError, PngWarning)) {
        if (png_ != nullptr) {
            info_ = png_create_info_struct(png_);
        }
        if (png_ == nullptr || info_ == nullptr) {
            png_destroy_write_struct(&png_, &info_);
            throw std::runtime_error("cannot start the PNG encoder (out of memory)");
        }
        png_set_write_fn(png_, &state, PngWriteBytes, PngFlush);
    }

    ~PngWriter() { png_destroy_write_struct(&png_, &info_); }

    PngWriter(const PngWriter &) = delete;
    PngWriter &operator=(const PngWriter &) = delete;

    png_structp Png() const { return png_; }

    png_infop Info() const { return info_; }

  private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};
} // namespace

void EncodePng(const tk::Bitmap &bitmap, const ByteSink &sink) {
    const std::optional<TIndexedPicture> palette = TIndexedPicture::Of(bitmap);
    const std::vector<png_color> entries = palette ? palette->Entries() : std::vector<png_color>();
    std::vector<std::uint8_t> packedRow(palette ? palette->PackedRowBytes() : 0);
    PngWriteState state(sink);
    PngWriter writer(state);
    if (!WritePng(writer.Png(), writer.Info(), bitmap, palette ? &*palette : nullptr, entries,
                  packedRow.data())) {
        state.sink.RethrowFailure();
        throw std::runtime_error(std::string("the PNG encoder failed: ") + state.message);
    }
}

void EncodePpm(const tk::Bitmap &bitmap, const ByteSink &sink) {
    const int width = bitmap.Width();
    const std::string header =
        "P6\n" + std::to_string(width) + " " + std::to_string(bitmap.Height()) + "\n255\n";
    sink({reinterpret_cast<const std::uint8_t *>(header.data()), header.size()});

    const std::size_t rowBytes = 3 * static_cast<std::size_t>(width);
    const std::size_t rowsPerBlock =
        std::max<std::size_t>(1, kBlockBytes / std::max<std::size_t>(rowBytes, 1));
    std::vector<std::uint8_t> block(rowBytes * rowsPerBlock);
    std::size_t used = 0;
    for (int y = 0; y < bitmap.Height(); ++y) {
        CopyRowAsRgb(bitmap.ConstScanLine(y), width, block.data() + used);
        used += rowBytes;
        if (used == block.size()) {
            sink({block.data(), used});
            used = 0;
        }
    }
    if (used > 0) {
        sink({block.data(), used});
    }
}
