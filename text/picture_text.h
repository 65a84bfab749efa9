#pragma once
// Text in pictures: one line of UTF-8 ("−0.5" with its real minus sign, "x") drawn into a 24-bit
// bitmap in DejaVu Sans at a fixed 12-pixel size, the same face and size in both programs and in
// the vector files.
//
// Fontconfig finds the face by its family name (where it cannot, Debian's file of it serves);
// the face is then opened by its file alone, with no hinting, no embedded bitmaps and grey
// anti-aliasing, so nothing in a user's font settings changes a pixel: the same text at the same
// origin gives the same pixels in every run.
//
// Positions are whole pixels. The origin is the start of the text's baseline; the text's box is
// the pixels its ink can touch (right and bottom exclusive):
//   Measure("1")                              -> a box a few pixels wide, above the baseline:
//                                                top < 0, bottom <= 1, left >= 0
//   Measure("")                               -> an empty box
//   OriginFor("x", {100, 50}, TSide::Right, 3) -> the origin whose box starts at column 103 and
//                                                is centred on row 50
//   Draw(bitmap, "x", origin, 0, 0, 0)        -> black ink inside Measure("x") moved to `origin`,
//                                                blended by its coverage; nothing outside it and
//                                                nothing outside the bitmap is written
//
// Costs: the text module loaded (text_module.h) and one fontconfig match when made (keep one for
// a whole program), then for each text the first time it is measured one cairo measurement, and
// the first time it is drawn one small cairo image. The instance keeps both (the face and size are
// its own and never change, so neither can go stale), up to kKeptTexts texts, all let go when that
// is reached: a gesture's frames draw the same few dozen labels over and over, and measure each
// several times on the way to its place, for a look-up each.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bitmap.h"
#include "screen_point.h"

class TTextFace;
class TTextModule;

// A box of pixels: columns left..right-1, rows top..bottom-1.
struct TTextBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool Empty() const { return right <= left || bottom <= top; }

    TTextBox Moved(TScreenPoint by) const {
        return {left + by.x, top + by.y, right + by.x, bottom + by.y};
    }

    // Whether the two boxes share a pixel, or come closer than `spacing` pixels.
    bool Touches(const TTextBox &other, int spacing = 0) const {
        return left < other.right + spacing && other.left < right + spacing &&
               top < other.bottom + spacing && other.top < bottom + spacing;
    }

    bool Inside(int width, int height) const {
        return left >= 0 && top >= 0 && right <= width && bottom <= height;
    }

    bool operator==(const TTextBox &) const = default;
};

// The side of its point a label stands on.
enum class TSide { Right, Left, Above, Below };

TSide Opposite(TSide side);

class TPictureText {
  public:
    static constexpr double kPixelSize = 12.0;
    static constexpr const char *kFamily = "DejaVu Sans";
    static constexpr std::size_t kKeptTexts = 1024; // texts whose box and ink are kept

    // Throws std::runtime_error when DejaVu Sans (fonts-dejavu-core) is not installed.
    TPictureText();
    ~TPictureText();
    TPictureText(const TPictureText &) = delete;
    TPictureText &operator=(const TPictureText &) = delete;

    // The box of the text's ink with its origin at (0, 0).
    TTextBox Measure(std::string_view text) const;

    // The origin that puts the text's box on `side` of `point`, `gap` pixels clear of it, centred
    // across that side.
    TScreenPoint OriginFor(std::string_view text, TScreenPoint point, TSide side, int gap) const;

    // Blends the text in colour (r, g, b) into `bitmap` by its coverage.
    void Draw(tk::Bitmap &bitmap, std::string_view text, TScreenPoint origin, std::uint8_t r,
              std::uint8_t g, std::uint8_t b) const;

    // The file that holds the face, and the face's index in it (for copying the face into a
    // vector file).
    const std::string &FaceFile() const;
    int FaceIndex() const;

  private:
    // A text's box and, once it was drawn, its coverage over the box (row by row).
    struct TInk {
        TTextBox box;
        std::optional<std::vector<std::uint8_t>> alpha;
    };

    // The text's entry, measured now if it was not kept.
    TInk &InkOf(std::string_view text) const;

    std::unique_ptr<TTextModule> module_; // outlives the face it made
    std::unique_ptr<TTextFace> face_;
    mutable std::map<std::string, TInk, std::less<>> inks_;
};
