#include "bitmap.h"

#include <algorithm>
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
    stride_ = (w * kBytesPerPixel24 + 3) / 4 * 4; // rows start on 4-byte boundaries
    // A new block, zeroed once, by the kernel: not the old pixels cleared in place.
    pixels_ = decltype(pixels_)(stride_ * h);
    rowChanged_.assign(h, 1);
}

Bitmap::RowSpan Bitmap::TakeChangedRows() {
    const auto first = std::find(rowChanged_.begin(), rowChanged_.end(), 1);
    if (first == rowChanged_.end()) {
        return {};
    }
    const auto last = std::find(rowChanged_.rbegin(), rowChanged_.rend(), 1).base() - 1;
    const RowSpan changed{static_cast<int>(first - rowChanged_.begin()),
                          static_cast<int>(last - rowChanged_.begin())};
    std::fill(first, last + 1, 0);
    return changed;
}

void Bitmap::RowOutOfRange() { throw std::out_of_range("Scan line index out of range"); }

const std::uint8_t *Bitmap::ConstScanLine(int row) const {
    if (row < 0 || row >= height_) {
        RowOutOfRange();
    }
    return pixels_.data() + static_cast<std::size_t>(row) * stride_;
}

} // namespace tk
