#pragma once
// A device-independent bitmap with row access, the raster surface every drawing goes into.
//
// Rows are addressed by index, row 0 at the top, growing downwards. In a 24-bit bitmap the
// pixel in column c is the three bytes 3c, 3c+1, 3c+2 of its row: blue, green, red. Rows are
// padded to a multiple of four bytes so that a QImage can show the memory without a copy.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "zeroed_pages.h"

namespace tk {

// The bitmap's pixel format: 24 bits a pixel, the only one drawn into.
enum class PixelFormat { Bits24 };

class Bitmap {
  public:
    PixelFormat GetPixelFormat() const { return format_; }

    void SetPixelFormat(PixelFormat format);

    int Width() const { return width_; }

    int Height() const { return height_; }

    void SetWidth(int width);
    void SetHeight(int height);

    // Address of the first byte of row `row` (0 = top), to write it; the row counts as changed.
    // Throws std::out_of_range for a row outside 0..Height()-1. Always inline: the clipped lines
    // ask for a row once a pixel.
    [[gnu::always_inline]] std::uint8_t *ScanLine(int row) { return ScanLines(row, row); }

    // Address of the first byte of row `first`, to write rows first..last (first <= last), which
    // all count as changed: the rasteriser takes a line's rows at once. Throws std::out_of_range
    // for rows outside 0..Height()-1, or first after last.
    [[gnu::always_inline]] std::uint8_t *ScanLines(int first, int last) {
        if (first < 0 || last >= height_ || first > last) {
            RowOutOfRange();
        }
        changed_.first = first < changed_.first ? first : changed_.first;
        changed_.last = last > changed_.last ? last : changed_.last;
        return pixels_.data() + static_cast<std::size_t>(first) * stride_;
    }

    // The rows that may have changed since the last call: from the first to the last row handed
    // out by ScanLine or ScanLines, and all of them after a change of size or format. Forgets
    // them, so that a window showing the bitmap repaints only what is new.
    struct RowSpan {
        int first = 0;
        int last = -1; // empty when last < first

        bool Empty() const { return last < first; }
    };

    RowSpan TakeChangedRows();

    const std::uint8_t *ConstScanLine(int row) const;

    std::size_t BytesPerLine() const { return stride_; }

    const std::uint8_t *Bits() const { return pixels_.data(); }

  private:
    void Reallocate();
    [[noreturn]] static void RowOutOfRange();

    PixelFormat format_ = PixelFormat::Bits24;
    int width_ = 0;
    int height_ = 0;
    std::size_t stride_ = 0;
    std::vector<std::uint8_t, ZeroedPages<std::uint8_t>> pixels_; // zero when allocated
    static constexpr int kNoRow = 0x7FFFFFFF;
    // The rows that may have changed, first..last; none: first beyond every row, last before.
    RowSpan changed_{kNoRow, -1};
};

} // namespace tk
