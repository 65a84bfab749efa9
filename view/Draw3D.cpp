/*
 * Gives the view a new 24-bit bitmap and fills it with one colour; the size must be set before the
 * fill, which takes its bounds from the bitmap.
 */
#include "Draw3D.h"

#include <cstring>

void TDraw3D::SetImageSize(std::int32_t W, std::int32_t H) {
    Image = tk::Bitmap();
    Image.SetPixelFormat(tk::PixelFormat::Bits24);
    Image.SetWidth(W);
    Image.SetHeight(H);
}

// The first row is filled pixel by pixel and copied into every other row.
void TDraw3D::ClearImage(std::uint8_t R, std::uint8_t G, std::uint8_t B) {
    if (Segments != nullptr) {
        Segments->Clear();
    }
    const int height = Image.Height();
    const int width = Image.Width();
    // Only the pixels' bytes are copied, 2250 for a width of 750; the test keeps a negative width
    // from turning into a huge unsigned count.
    const std::size_t rowBytes = width > 0 ? 3 * static_cast<std::size_t>(width) : 0;
    const std::uint8_t *first = nullptr;
    for (int row = 0; row < height; ++row) {
        std::uint8_t *line = Image.ScanLine(row);
        if (first != nullptr) {
            std::memcpy(line, first, rowBytes);
            continue;
        }
        for (int col = 0; col < width; ++col) {
            line[3 * col] = B;
            line[3 * col + 1] = G;
            line[3 * col + 2] = R;
        }
        first = line;
    }
}

void PrepareView(TDraw3D &view, TPixelSize size) {
    view.SetImageSize(size.width, size.height);
    view.ClearImage(kWhite, kWhite, kWhite);
}
