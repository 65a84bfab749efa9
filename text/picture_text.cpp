/*
 * Places and blends single lines of text, using a face opened by the text module. Measure,
 * OriginFor and Draw all go through InkOf, which keeps each text's box and, after its first
 * drawing, its coverage. The const methods change that shared store, so calls on one instance from
 * several threads need outside locking.
 */
#include "picture_text.h"

#include <utility>

#include "text_module.h"

namespace {

constexpr int kFullCoverage = 255;

// Blends `coverage` (0..255) of colour `c` into the byte `dst`, rounding to nearest.
std::uint8_t Blend(std::uint8_t dst, std::uint8_t c, int coverage) {
    // Adding 127 before dividing rounds: 0 at coverage 128 over 200 gives (200 * 127 + 127) / 255
    // = 100. Coverage 0 returns `dst` and 255 returns `c`.
    return static_cast<std::uint8_t>((dst * (kFullCoverage - coverage) + c * coverage + 127) /
                                     kFullCoverage);
}

} // namespace

TSide Opposite(TSide side) {
    switch (side) {
    case TSide::Right:
        return TSide::Left;
    case TSide::Left:
        return TSide::Right;
    case TSide::Above:
        return TSide::Below;
    case TSide::Below:
        break;
    }
    return TSide::Above;
}

// Members are initialised in declaration order, so the module is loaded before its entry opens the
// face.
TPictureText::TPictureText()
    : module_(std::make_unique<TTextModule>()), face_(module_->Entry().openFace()) {}

// Defined here, where the types behind both unique_ptrs are complete.
TPictureText::~TPictureText() = default;

TPictureText::TInk &TPictureText::InkOf(std::string_view text) const {
    if (const auto kept = inks_.find(text); kept != inks_.end()) {
        return kept->second;
    }
    if (inks_.size() >= kKeptTexts) {
        // Ends every reference InkOf gave out before, so callers must not hold one across another
        // call.
        inks_.clear();
    }
    return inks_.emplace(std::string(text), TInk{face_->Measure(text), std::nullopt}).first->second;
}

TTextBox TPictureText::Measure(std::string_view text) const { return InkOf(text).box; }

const std::string &TPictureText::FaceFile() const { return face_->FaceFile(); }

int TPictureText::FaceIndex() const { return face_->FaceIndex(); }

void TPictureText::Draw(tk::Bitmap &bitmap, std::string_view text, TScreenPoint origin,
                        std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
    TInk &ink = InkOf(text);
    if (ink.box.Empty()) {
        return;
    }
    if (!ink.alpha) {
        TTextCoverage drawn = face_->Coverage(text);
        ink.box = drawn.box; // the box the coverage was drawn over, the same as measured
        ink.alpha = std::move(drawn.alpha);
    }
    const TTextBox &box = ink.box;
    const std::vector<std::uint8_t> &alpha = *ink.alpha;
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    // Picture pixels: the box moved to the origin, clipped to the bitmap.
    for (int row = 0; row < height; ++row) {
        const int y = origin.y + box.top + row;
        if (y < 0 || y >= bitmap.Height()) {
            continue;
        }
        const std::uint8_t *source = alpha.data() + static_cast<std::ptrdiff_t>(row) * width;
        std::uint8_t *line = nullptr;
        for (int column = 0; column < width; ++column) {
            const int x = origin.x + box.left + column;
            const int a = source[column];
            if (a == 0 || x < 0 || x >= bitmap.Width()) {
                continue;
            }
            if (line == nullptr) {
                // Fetched at the first pixel that gets ink, so rows without any never ask for
                // their line.
                line = bitmap.ScanLine(y);
            }
            std::uint8_t *pixel = line + 3 * static_cast<std::ptrdiff_t>(x); // blue, green, red
            pixel[0] = Blend(pixel[0], b, a);
            pixel[1] = Blend(pixel[1], g, a);
            pixel[2] = Blend(pixel[2], r, a);
        }
    }
}

TScreenPoint TPictureText::OriginFor(std::string_view text, TScreenPoint point, TSide side,
                                     int gap) const {
    const TTextBox box = Measure(text);
    // Centred across the side: the box's middle column (or row) on the point's.
    const int acrossX = point.x - (box.left + box.right) / 2;
    // For rows -9 to 0 the middle is -9 / 2 = -4, truncated towards zero, so a point at y 50 gives
    // a baseline at 54.
    const int acrossY = point.y - (box.top + box.bottom) / 2;
    switch (side) {
    case TSide::Right:
        return {point.x + gap - box.left, acrossY};
    case TSide::Left:
        // `right` is exclusive: with x 100, gap 3 and right 7 the origin is 90 and the last ink
        // column 96.
        return {point.x - gap - box.right, acrossY};
    case TSide::Above:
        return {acrossX, point.y - gap - box.bottom};
    case TSide::Below:
        break;
    }
    return {acrossX, point.y + gap - box.top};
}
