/*
 * Checks the labels TPictureText draws by looking at the pixels it leaves on white bitmaps of
 * three bytes a pixel. Ink is whatever is no longer white; the tests either take its bounding box
 * or compare rectangles of pixels byte for byte with another drawing. Measure gives a box relative
 * to the text's origin, so moving that box by the origin tells where Draw should put the ink, and
 * several tests build on this relation. The fontconfig test changes settings of the whole process
 * and puts them back before it ends.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fontconfig/fontconfig.h>
#include <string>
#include <vector>

#include "bitmap.h"
#include "bitmap_pixels.h"
#include "picture_text.h"

namespace {

const std::string kMinus = "\xE2\x88\x92"; // U+2212

// The box of the pixels that are not white; empty when there are none.
TTextBox InkBox(const tk::Bitmap &bitmap) {
    // Starts reversed, with left and top at the far edges and right and bottom at 0, so that the
    // first inked pixel sets all four sides. A white 20 x 20 bitmap leaves 20, 20, 0, 0.
    TTextBox box{bitmap.Width(), bitmap.Height(), 0, 0};
    for (int row = 0; row < bitmap.Height(); ++row) {
        const std::uint8_t *line = bitmap.ConstScanLine(row);
        for (int column = 0; column < bitmap.Width(); ++column) {
            const std::uint8_t *p = line + 3 * column;
            if (p[0] != 255 || p[1] != 255 || p[2] != 255) {
                box.left = std::min(box.left, column);
                box.top = std::min(box.top, row);
                // Right and bottom lie one past the ink: ink in columns 3 to 5 gives left 3 and
                // right 6, a width of 3.
                box.right = std::max(box.right, column + 1);
                box.bottom = std::max(box.bottom, row + 1);
            }
        }
    }
    return box;
}

// The pixels of a rectangle of the bitmap, row by row.
std::vector<std::uint8_t> Window(const tk::Bitmap &bitmap, int left, int top, int width,
                                 int height) {
    std::vector<std::uint8_t> pixels;
    for (int row = top; row < top + height; ++row) {
        // The rectangle must lie within the bitmap, as nothing is checked here. Only its own bytes
        // are copied, so bitmaps of different widths can be compared.
        const std::uint8_t *line = bitmap.ConstScanLine(row) + 3 * left;
        pixels.insert(pixels.end(), line, line + 3 * width);
    }
    return pixels;
}

TEST(PictureText, InkStaysInsideTheMeasuredBox) {
    const TPictureText text;
    for (const std::string &label :
         std::vector<std::string>{"x", "y", "z", "0", "1.0", kMinus + "0.25", "1000000", "Wg"}) {
        SCOPED_TRACE(label);
        tk::Bitmap bitmap = WhiteBitmap(120, 40);
        // The origin lies on the baseline, with 25 rows above it and 15 from it down, which leaves
        // these labels room to be drawn unclipped.
        const TScreenPoint origin{20, 25};
        text.Draw(bitmap, label, origin, 0, 0, 0);
        const TTextBox ink = InkBox(bitmap);
        const TTextBox measured = text.Measure(label).Moved(origin);
        // Without ink the reversed box 120, 40, 0, 0 would pass the four containment checks below,
        // so the test has to stop here.
        ASSERT_FALSE(ink.Empty());
        EXPECT_GE(ink.left, measured.left);
        EXPECT_GE(ink.top, measured.top);
        EXPECT_LE(ink.right, measured.right);
        EXPECT_LE(ink.bottom, measured.bottom);
        // The measure is tight: at most the one pixel of partial coverage at each side.
        EXPECT_LE(measured.right - measured.left, ink.right - ink.left + 1);
        EXPECT_LE(measured.bottom - measured.top, ink.bottom - ink.top + 1);
        // At 12 pixels the text stands above the baseline and about 9 pixels tall.
        EXPECT_LE(measured.top, origin.y - 7);
        // With the origin at row 25, the two bounds put the top of the box between rows 12 and 18.
        EXPECT_GE(measured.top, origin.y - 13);
    }
}

TEST(PictureText, MinusSignIsItsOwnGlyphWiderThanAHyphen) {
    const TPictureText text;
    const TTextBox minus = text.Measure(kMinus);
    const TTextBox hyphen = text.Measure("-");
    // If the minus were drawn with the hyphen's glyph, the widths would be equal; the margin of 2
    // pixels keeps rounding from passing for a difference.
    EXPECT_GT(minus.right - minus.left, hyphen.right - hyphen.left + 2);
}

TEST(PictureText, EmptyTextHasNoBoxAndDrawsNothing) {
    const TPictureText text;
    EXPECT_TRUE(text.Measure("").Empty());
    // A space moves the pen but leaves no ink, and the box covers ink only.
    EXPECT_TRUE(text.Measure(" ").Empty());
    tk::Bitmap bitmap = WhiteBitmap(20, 20);
    text.Draw(bitmap, "", {5, 15}, 0, 0, 0);
    EXPECT_TRUE(InkBox(bitmap).Empty());
}

// Whole-pixel origins: the same text gives the same pixels wherever it stands, from any
// instance, and in the colour asked for.
TEST(PictureText, SamePixelsAtEveryOriginAndFromEveryInstance) {
    const TPictureText first;
    const TPictureText second;
    const std::string label = kMinus + "0.5";
    const TTextBox box = first.Measure(label);
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    tk::Bitmap a = WhiteBitmap(200, 100);
    tk::Bitmap b = WhiteBitmap(200, 100);
    first.Draw(a, label, {10, 30}, 255, 0, 0);
    second.Draw(b, label, {131, 77}, 255, 0, 0);
    // Each window starts at its own origin plus the box's offset, so equal contents mean that the
    // position had no influence on the pixels.
    EXPECT_EQ(Window(a, 10 + box.left, 30 + box.top, width, height),
              Window(b, 131 + box.left, 77 + box.top, width, height));
    bool fullInk = false;
    for (int row = 0; row < 100; ++row) {
        for (int column = 0; column < 200; ++column) {
            const std::uint8_t *p = a.ConstScanLine(row) + 3 * column;
            // Bytes are in the order blue, green, red. Red ink over white lowers blue and green
            // together with coverage and leaves red at 255, which holds for the untouched white
            // pixels too.
            EXPECT_EQ(p[2], 255) << "red stays full";
            EXPECT_EQ(p[0], p[1]) << "blue and green fade together";
            // Blue at 0 means full coverage; without this check, text that was only a faint tint,
            // or no text at all, would pass.
            fullInk = fullInk || p[0] == 0;
        }
    }
    EXPECT_TRUE(fullInk) << "some pixel is wholly covered";
}

// An instance keeps what it measured and drew: each text drawn again, measured first or not,
// after other texts and after more than it keeps have come and gone, gives the pixels another
// instance draws for it the one time it draws it.
TEST(PictureText, KeptTextsDrawAsTheyDidTheFirstTime) {
    const TPictureText kept;
    const TPictureText once;
    const auto drawn = [](const TPictureText &text, const std::string &label) {
        tk::Bitmap bitmap = WhiteBitmap(60, 20);
        text.Draw(bitmap, label, {5, 15}, 0, 0, 0);
        return Window(bitmap, 0, 0, 60, 20);
    };
    std::vector<std::string> labels;
    // One hundred labels more than an instance keeps, so that some have to be dropped along the
    // way. The number in each makes it unique, and every second one starts with the minus sign.
    for (std::size_t i = 0; i < TPictureText::kKeptTexts + 100; ++i) {
        labels.push_back((i % 2 == 0 ? kMinus : "") + std::to_string(i));
    }
    std::vector<std::vector<std::uint8_t>> expected;
    // The reference pixels are all taken before the other instance draws anything, each label
    // drawn once.
    for (const std::string &label : labels) {
        expected.push_back(drawn(once, label));
    }
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // Measuring every third label first covers both orders: a text already measured when it is
        // drawn, and one that Draw meets first.
        if (i % 3 == 0) {
            EXPECT_EQ(kept.Measure(labels[i]), once.Measure(labels[i])) << labels[i];
        }
        ASSERT_EQ(drawn(kept, labels[i]), expected[i]) << labels[i];
        // The second drawing follows at once, so it can use what the first one left behind.
        ASSERT_EQ(drawn(kept, labels[i]), expected[i]) << labels[i] << " again";
    }
    // Goes back to the early labels after the whole list has passed through. The list must hold
    // 200 labels for this, so kKeptTexts has to be at least 100.
    for (std::size_t i = 0; i < 200; ++i) {
        ASSERT_EQ(drawn(kept, labels[i]), expected[i]) << labels[i] << " after the others";
    }
}

// A label partly off the bitmap writes the pixels that are on it, the same as where the whole
// label fits, and nothing else.
TEST(PictureText, ClippedAtTheBitmapsEdges) {
    const TPictureText text;
    const std::string label = "12345";
    const TTextBox box = text.Measure(label);
    // The reference: the whole label with space around it, from which the expected pixels of the
    // clipped drawings are read.
    tk::Bitmap large = WhiteBitmap(100, 60);
    text.Draw(large, label, {30, 30}, 0, 0, 0);

    struct Row {
        const char *why;
        TScreenPoint origin;
    };

    // The origins are worked out from the measured box so that a known part crosses the edge of
    // the 40 x 20 bitmap: 12 columns are cut at the left and 5 rows at the top, while 10 columns
    // remain at the right and 4 rows at the bottom.
    const Row rows[] = {
        {"off the left",   {-box.left - 12, 30}    },
        {"off the top",    {30, -box.top - 5}      },
        {"off the right",  {40 - box.left - 10, 30}},
        {"off the bottom", {30, 20 - box.top - 4}  },
        {"wholly off",     {-200, -200}            },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        tk::Bitmap small = WhiteBitmap(40, 20);
        text.Draw(small, label, row.origin, 0, 0, 0);
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 40; ++x) {
                // The same point of the label in the large bitmap.
                const int lx = x - row.origin.x + 30;
                const int ly = y - row.origin.y + 30;
                // Points beyond the large bitmap are expected white, since the label ends well
                // inside it. For the origin at -200, lx runs from 230 to 269, so the whole small
                // bitmap must stay white.
                const bool inLarge = lx >= 0 && lx < 100 && ly >= 0 && ly < 60;
                // One byte a pixel is enough, because black ink on white gives the three channels
                // the same value.
                const std::uint8_t expected = inLarge ? large.ConstScanLine(ly)[3 * lx] : 255;
                ASSERT_EQ(small.ConstScanLine(y)[3 * x], expected) << x << "," << y;
            }
        }
    }
}

// Where fontconfig knows no fonts (no configuration, an empty cache), Debian's file of the face
// serves, and the labels look the same.
TEST(PictureText, SamePixelsWhenFontconfigKnowsNoFonts) {
    const std::string label = kMinus + "0.5 xyz";
    tk::Bitmap usual = WhiteBitmap(80, 30);
    // Has to be drawn before the configuration is replaced, as it is the picture to compare with.
    TPictureText().Draw(usual, label, {5, 20}, 0, 0, 0);

    const char *before = std::getenv("FONTCONFIG_FILE");
    // The value is copied because setenv may invalidate the pointer from getenv. The pointer
    // itself is used later only to tell whether the variable was set at all.
    const std::string saved = before == nullptr ? "" : before;
    ::setenv("FONTCONFIG_FILE", SURFACE3D_NO_FONTS_CONF, 1);
    // Fontconfig keeps the configuration it has loaded, so the new variable counts only after this
    // call.
    ASSERT_TRUE(FcInitReinitialize());
    FcResult result = FcResultNoMatch;
    FcPattern *anything = FcNameParse(reinterpret_cast<const FcChar8 *>("sans"));
    FcConfigSubstitute(nullptr, anything, FcMatchPattern);
    FcDefaultSubstitute(anything);
    // Asks for a common family to prove that the replacement took effect; if a font were still
    // found, equal pixels below would say nothing about the fallback.
    FcPattern *match = FcFontMatch(nullptr, anything, &result);
    EXPECT_EQ(match, nullptr) << "the configuration knows no fonts";
    if (match != nullptr) {
        FcPatternDestroy(match);
    }
    FcPatternDestroy(anything);
    tk::Bitmap fallback = WhiteBitmap(80, 30);
    // A new instance is used so that its face is looked up under the replaced configuration.
    TPictureText().Draw(fallback, label, {5, 20}, 0, 0, 0);

    if (before == nullptr) {
        ::unsetenv("FONTCONFIG_FILE");
    } else {
        ::setenv("FONTCONFIG_FILE", saved.c_str(), 1);
    }
    // Reloads with the restored variable, so that later tests in the process find fonts as before.
    FcInitReinitialize();
    EXPECT_EQ(PixelsOf(fallback), PixelsOf(usual));
}

struct SideRow {
    const char *why;
    TSide side;
};

constexpr SideRow kSides[] = {
    {"right of the point", TSide::Right},
    {"left of the point",  TSide::Left },
    {"above the point",    TSide::Above},
    {"below the point",    TSide::Below},
};

TEST(PictureText, OriginForPutsTheBoxOnItsSide) {
    const TPictureText text;
    const TScreenPoint point{100, 50};
    const int gap = 3;
    for (const std::string &label : std::vector<std::string>{"x", kMinus + "0.25"}) {
        for (const SideRow &row : kSides) {
            SCOPED_TRACE(testing::Message() << row.why << " " << label);
            // The measured box is moved by the origin that OriginFor returns, so the gap is
            // checked from the point to the edge of the box and not to the text's origin.
            const TTextBox box =
                text.Measure(label).Moved(text.OriginFor(label, point, row.side, gap));
            // Doubling avoids half pixels: a box from 10 to 17 has its middle at 13.5, here 27.
            // The tolerance of 2 below is therefore one pixel.
            const int middleX2 = box.left + box.right; // twice the middle column
            const int middleY2 = box.top + box.bottom;
            switch (row.side) {
            case TSide::Right:
                EXPECT_EQ(box.left, point.x + gap);
                EXPECT_NEAR(middleY2, 2 * point.y, 2);
                break;
            case TSide::Left:
                // Right is one past the box, so with the point at 100 and a gap of 3 it is 97 and
                // the last column is 96.
                EXPECT_EQ(box.right, point.x - gap);
                EXPECT_NEAR(middleY2, 2 * point.y, 2);
                break;
            case TSide::Above:
                EXPECT_EQ(box.bottom, point.y - gap);
                EXPECT_NEAR(middleX2, 2 * point.x, 2);
                break;
            case TSide::Below:
                EXPECT_EQ(box.top, point.y + gap);
                EXPECT_NEAR(middleX2, 2 * point.x, 2);
                break;
            }
        }
    }
}

} // namespace
