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
#include "two_colour_row.h"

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

// The palette of a bitmap of few enough colours and its rows packed to the palette's bit depth,
// made in one pass over the pixels' runs: the colours in the order they first appear (rows top
// first), each run's index written into its row's bits. The rows are packed at the depth the
// colours found so far need; a colour beyond it widens the rows packed so far. They start zero,
// so a run of the first colour (index 0, mostly the background) costs nothing but its scan. A row
// of the one or two colours found so far is packed without its runs (two_colour_row.h).
//   a row white x 10, red x 2, white x 4 -> palette white, red; depth 1: 0x00, 0x30
class TIndexedPicture {
  public:
    static constexpr std::size_t kMaxColours = 256;

    // Nullopt when the bitmap has more than kMaxColours colours.
    static std::optional<TIndexedPicture> Of(const tk::Bitmap &bitmap) {
        TIndexedPicture picture(bitmap.Width(), bitmap.Height(), 1);
        for (int row = 0; row < picture.height_; ++row) {
            if (picture.PackedAsTwoColours(bitmap.ConstScanLine(row), row)) {
                continue;
            }
            bool tooMany = false;
            ForEachRun(bitmap.ConstScanLine(row), bitmap.Width(),
                       [&](std::uint32_t colour, int col, int count) {
                           if (tooMany) {
                               return;
                           }
                           std::size_t index = picture.Find(colour);
                           if (index == picture.colours_.size()) {
                               if (index == kMaxColours) {
                                   tooMany = true;
                                   return;
                               }
                               picture.Add(colour, row);
                           }
                           picture.Fill(row, col, count, static_cast<unsigned>(index));
                       });
            if (tooMany) {
                return std::nullopt;
            }
        }
        return picture;
    }

    int BitDepth() const { return static_cast<int>(depth_); }

    std::vector<png_color> Entries() const {
        std::vector<png_color> entries;
        for (const std::uint32_t c : colours_) {
            entries.push_back({static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8),
                               static_cast<png_byte>(c)});
        }
        return entries;
    }

    // Row `row` as PNG stores it: (width * bit depth) bits rounded up to whole bytes, the
    // leftmost pixel in the highest bits, the bits after the last pixel zero.
    const std::uint8_t *Row(int row) const {
        return packed_.data() + static_cast<std::size_t>(row) * rowBytes_;
    }

  private:
    // Rows of zero indices at `depth`.
    TIndexedPicture(int width, int height, unsigned depth)
        : width_(std::max(width, 0)), height_(std::max(height, 0)), depth_(depth),
          spread_(0xFFU / ((1U << depth) - 1U)), rowBytes_(RowBytesAt(depth, width_)),
          packed_(rowBytes_ * static_cast<std::size_t>(height_)) {}

    static std::size_t RowBytesAt(unsigned depth, int width) {
        return (static_cast<std::size_t>(width) * depth + 7) / 8;
    }

    // Packs the row at once when its colours are the one or two found so far (one bit a
    // pixel); else leaves it zero for its runs.
    bool PackedAsTwoColours(const std::uint8_t *bgr, int row) {
        if (depth_ != 1 || colours_.empty()) {
            return false;
        }
        std::uint8_t *bytes = packed_.data() + static_cast<std::size_t>(row) * rowBytes_;
        const std::uint32_t first = colours_.front();
        if (PackTwoColourRow(bgr, width_, first, colours_.back(), bytes)) {
            return true;
        }
        std::memset(bytes, 0, rowBytes_);
        return false;
    }

    // The colour's index, or the palette's size when it is not in it.
    std::size_t Find(std::uint32_t colour) const {
        return static_cast<std::size_t>(std::find(colours_.begin(), colours_.end(), colour) -
                                        colours_.begin());
    }

    // A new colour, met in row `row`: when the depth cannot index it, the rows up to that one
    // are packed again at the depth that can.
    void Add(std::uint32_t colour, int row) {
        colours_.push_back(colour);
        const std::size_t n = colours_.size();
        const unsigned depth = n <= 2 ? 1 : n <= 4 ? 2 : n <= 16 ? 4 : 8;
        if (depth != depth_) {
            Repack(depth, row + 1);
        }
    }

    // The packed rows at `depth`, the first `rows` of them holding the indices they held.
    void Repack(unsigned depth, int rows) {
        TIndexedPicture wider(width_, height_, depth);
        for (int row = 0; row < rows; ++row) {
            for (int col = 0; col < width_; ++col) {
                if (const unsigned index = IndexAt(row, col); index != 0) {
                    wider.Fill(row, col, 1, index);
                }
            }
        }
        wider.colours_ = std::move(colours_);
        *this = std::move(wider);
    }

    unsigned IndexAt(int row, int col) const {
        const std::size_t bit = static_cast<std::size_t>(col) * depth_;
        const unsigned byte = Row(row)[bit / 8];
        return byte >> (8 - depth_ - bit % 8) & ((1U << depth_) - 1U);
    }

    // Sets the `count` pixels from column `col` of a row still zero there to `index`: the head
    // and tail bytes through masks, the whole bytes between at once.
    void Fill(int row, int col, int count, unsigned index) {
        if (index == 0) {
            return;
        }
        std::uint8_t *bytes = packed_.data() + static_cast<std::size_t>(row) * rowBytes_;
        const auto pattern = static_cast<std::uint8_t>(index * spread_);
        const std::size_t first = static_cast<std::size_t>(col) * depth_; // bits
        const std::size_t end = first + static_cast<std::size_t>(count) * depth_;
        const std::size_t head = first / 8;
        const std::size_t tail = (end - 1) / 8;
        const auto headMask = static_cast<std::uint8_t>(0xFFU >> (first % 8));
        const auto tailMask = static_cast<std::uint8_t>(0xFFU << (7 - (end - 1) % 8));
        if (head == tail) {
            bytes[head] |= pattern & headMask & tailMask;
            return;
        }
        bytes[head] |= pattern & headMask;
        std::memset(bytes + head + 1, pattern, tail - head - 1);
        bytes[tail] |= pattern & tailMask;
    }

    std::vector<std::uint32_t> colours_; // as ColourAt gives them
    int width_;
    int height_;
    unsigned depth_;       // bits a pixel's index: 1, 2, 4 or 8
    unsigned spread_;      // an index times this fills a byte: 1 at depth 2 -> 0b01010101
    std::size_t rowBytes_; // a packed row's bytes
    std::vector<std::uint8_t> packed_;
};

// The whole PNG, from the header to IEND: with a palette when one is given (its indices packed
// to its bit depth), else as RGB. Returns false after an error (the state says which); only plain
// data lives in this frame, as an error leaves it by longjmp, so the caller owns `entries`.
bool WritePng(png_structp png, png_infop info, const tk::Bitmap &bitmap,
              const TIndexedPicture *palette, const std::vector<png_color> &entries) {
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
            png_write_row(png, palette->Row(row));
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
    PngWriteState state(sink);
    PngWriter writer(state);
    if (!WritePng(writer.Png(), writer.Info(), bitmap, palette ? &*palette : nullptr, entries)) {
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
