/*
 * Storage and change tracking for the bitmap: each setter reallocates, so earlier pixels and row
 * pointers are lost even when the value stays the same.
 */
#include "bitmap.h"

#include <stdexcept>

namespace tk {

namespace {
constexpr std::size_t kBytesPerPixel24 = 3;
} // namespace

void Bitmap::SetPixelFormat(PixelFormat format) {
    format_ = format;
    Reallocate();
}

void Bitmap::SetWidth(int width) {
    width_ = width;
    Reallocate();
}

void Bitmap::SetHeight(int height) {
    height_ = height;
    Reallocate();
}

void Bitmap::Reallocate() {
    const std::size_t w = width_ > 0 ? static_cast<std::size_t>(width_) : 0;
    const std::size_t h = height_ > 0 ? static_cast<std::size_t>(height_) : 0;
    // Five pixels take 15 bytes, and (15 + 3) / 4 * 4 gives a stride of 16.
    stride_ = (w * kBytesPerPixel24 + 3) / 4 * 4; // rows start on 4-byte boundaries
    // A new block, zeroed once, by the kernel: not the old pixels cleared in place.
    pixels_ = decltype(pixels_)(stride_ * h);
    changed_ = h > 0 ? RowSpan{0, static_cast<int>(h) - 1} : RowSpan{kNoRow, -1};
}

Bitmap::RowSpan Bitmap::TakeChangedRows() {
    const RowSpan changed = changed_;
    // With these limits the next ScanLines(7, 7) narrows the span to exactly 7..7.
    changed_ = {kNoRow, -1};
    // An empty span leaves as 0..-1, so callers don't meet kNoRow.
    return changed.Empty() ? RowSpan{} : changed;
}

void Bitmap::RowOutOfRange() { throw std::out_of_range("Scan line index out of range"); }

const std::uint8_t *Bitmap::ConstScanLine(int row) const {
    // With height 0 every row throws.
    if (row < 0 || row >= height_) {
        RowOutOfRange();
    }
    return pixels_.data() + static_cast<std::size_t>(row) * stride_;
}

} // namespace tk
