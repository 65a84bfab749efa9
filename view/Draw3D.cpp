#include "Draw3D.h"

#include <cstring>

namespace {
// The panel's side as laid out; PrepareView gives the panel and the picture the view's size
// (the hidden MemoryImage keeps it). Caption, position and client size are the control panel's
// to give (SetDraw3D).
constexpr int kStoredClient = 500;
constexpr int kWhiteRgb = kWhite << 16 | kWhite << 8 | kWhite; // the form's 0xRRGGBB
} // namespace

TDraw3D *Draw3D = nullptr;

TDraw3D::TDraw3D() : tk::Form("Draw3D") {
    SetColor(kWhiteRgb);

    Panel->SetBounds(0, 0, kStoredClient, kStoredClient);
    // Image and MemoryImage sit just inside the panel's one-pixel bevel.
    const int inner = kStoredClient - 2 * tk::Panel::kBevelWidth;
    Image->SetBounds(tk::Panel::kBevelWidth, tk::Panel::kBevelWidth, inner, inner);
    MemoryImage->SetBounds(tk::Panel::kBevelWidth, tk::Panel::kBevelWidth, inner, inner);
    MemoryImage->SetVisible(false);
    SetVisible(true);
}

void TDraw3D::SetImageSize(std::int32_t W, std::int32_t H) {
    Panel->SetWidth(W);
    Panel->SetHeight(H);
    Image->GetPicture().ResetBitmap();
    tk::Bitmap &bitmap = Image->GetPicture().GetBitmap();
    bitmap.SetPixelFormat(tk::PixelFormat::Bits24);
    bitmap.SetWidth(W);
    bitmap.SetHeight(H);
    Image->SetWidth(W);
    Image->SetHeight(H);
    Image->SetVisible(true);
}

// The first row is filled pixel by pixel and copied into every other row.
void TDraw3D::ClearImage(std::uint8_t R, std::uint8_t G, std::uint8_t B) {
    if (Segments != nullptr) {
        Segments->Clear();
    }
    tk::Bitmap &bitmap = Image->GetPicture().GetBitmap();
    const int height = Image->Height();
    const int width = Image->Width();
    const std::size_t rowBytes = width > 0 ? 3 * static_cast<std::size_t>(width) : 0;
    const std::uint8_t *first = nullptr;
    for (int row = 0; row < height; ++row) {
        std::uint8_t *line = bitmap.ScanLine(row);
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

void PrepareView(TDraw3D &view) {
    view.SetClientWidth(kViewWidth);
    view.SetClientHeight(kViewHeight);
    view.SetImageSize(kViewWidth, kViewHeight);
    view.ClearImage(kWhite, kWhite, kWhite);
}
