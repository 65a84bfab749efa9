// Colour by height in a whole frame: the segments the frame records, in drawing order, and the
// colour bar at the right edge.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "ColourBar.h"
#include "Formula.h"
#include "Frame.h"
#include "height_colours.h"

namespace {

// The first palette entry of a colour (neighbouring entries may share one after the rounding to
// bytes; entries two apart never do).
std::size_t EntryOf(const TSegment &segment, TPalette palette) {
    const TPaletteColours &table = PaletteColours(palette);
    const auto it = std::find(table.begin(), table.end(), TRgb{segment.r, segment.g, segment.b});
    EXPECT_NE(it, table.end()) << "a colour not in the palette";
    return static_cast<std::size_t>(it - table.begin());
}

// The plane z = x in a window that holds it whole: its 50 curves of constant x, 49 segments each,
// come first, each in one colour, the colours climbing the palette from its first entry to its
// last; then the 50 curves of constant y, each climbing along itself; then the bar's 401 rows.
TEST(HeightColouredFrame, PlaneRisingWithXIsBandedByX) {
    for (const TPalette palette : {TPalette::Viridis, TPalette::Cividis}) {
        SCOPED_TRACE(palette == TPalette::Viridis ? "viridis" : "cividis");
        TParameterTexts texts = kDefaultParameterTexts;
        texts[TParameter::EditX1] = "-8";
        texts[TParameter::EditX2] = "8";
        texts[TParameter::EditY1] = "-6";
        texts[TParameter::EditY2] = "4.67";
        TDraw3D view;
        PrepareView(view);
        view.Segments = std::make_unique<TSegmentRecord>();
        TFrameOptions options;
        options.heightColours = palette;
        ASSERT_EQ(DrawFrame(texts, SurfaceOf(std::make_shared<TFormula>("x")), options, view),
                  std::nullopt);
        const std::vector<TSegment> &segments = view.Segments->Segments();
        constexpr std::size_t kCurves = 50;
        constexpr std::size_t kPerCurve = 49;
        ASSERT_EQ(segments.size(), 2 * kCurves * kPerCurve + 401);

        std::size_t previous = 0;
        for (std::size_t c = 0; c < kCurves; ++c) {
            const std::size_t entry = EntryOf(segments[c * kPerCurve], palette);
            for (std::size_t k = 1; k < kPerCurve; ++k) {
                EXPECT_EQ(EntryOf(segments[c * kPerCurve + k], palette), entry);
            }
            EXPECT_GE(entry, previous);
            EXPECT_LE(entry, previous + 7) << "50 heights over 256 entries: 5 or 6 apart";
            previous = entry;
        }
        EXPECT_LE(EntryOf(segments[0], palette), 1u);
        EXPECT_GE(EntryOf(segments[(kCurves - 1) * kPerCurve], palette), kPaletteSize - 2);
        for (std::size_t c = kCurves; c < 2 * kCurves; ++c) {
            for (std::size_t k = 1; k < kPerCurve; ++k) {
                EXPECT_GE(EntryOf(segments[c * kPerCurve + k], palette),
                          EntryOf(segments[c * kPerCurve + k - 1], palette));
            }
        }
        // The bar: top row the highest colour, bottom row the lowest, one row a line.
        const TSegment &top = segments[2 * kCurves * kPerCurve];
        const TSegment &bottom = segments.back();
        EXPECT_EQ(top.from, (TScreenPoint{726, 50}));
        EXPECT_EQ(top.to, (TScreenPoint{737, 50}));
        EXPECT_EQ(EntryOf(top, palette), kPaletteSize - 1);
        EXPECT_EQ(bottom.from, (TScreenPoint{726, 450}));
        EXPECT_EQ(EntryOf(bottom, palette), 0u);
    }
}

// Hidden lines coloured by height record the visible pieces the hidden lines alone record, the
// same ends in the same order, each in a palette colour that follows the height; then
// the bar's 401 rows.
TEST(HeightColouredFrame, HiddenLinesKeepTheirPiecesEachInItsColour) {
    const auto record = [](const TFrameOptions &options) {
        TDraw3D view;
        PrepareView(view);
        view.Segments = std::make_unique<TSegmentRecord>();
        EXPECT_EQ(DrawFrame(kDefaultParameterTexts, {}, options, view), std::nullopt);
        return view.Segments->Segments();
    };
    const std::vector<TSegment> hidden = record({.hidden = true});
    const std::vector<TSegment> coloured =
        record({.hidden = true, .heightColours = TPalette::Cividis});
    ASSERT_EQ(coloured.size(), hidden.size() + 401);
    std::size_t changes = 0;
    for (std::size_t k = 0; k < hidden.size(); ++k) {
        TSegment uncoloured = coloured[k];
        EntryOf(uncoloured, TPalette::Cividis);
        uncoloured.r = hidden[k].r;
        uncoloured.g = hidden[k].g;
        uncoloured.b = hidden[k].b;
        ASSERT_EQ(uncoloured, hidden[k]) << "piece " << k;
        if (k > 0 && (coloured[k].r != coloured[k - 1].r || coloured[k].g != coloured[k - 1].g ||
                      coloured[k].b != coloured[k - 1].b)) {
            ++changes;
        }
    }
    EXPECT_GT(changes, 1000u) << "the colour follows the height along the curves";
}

// The bar shares the palette out evenly: 401 rows over 256 entries give each entry one or two
// rows, in order.
TEST(DrawColourBar, EveryEntryInOrder) {
    TDraw3D view;
    PrepareView(view);
    view.Segments = std::make_unique<TSegmentRecord>();
    DrawColourBar(view, THeightColours(TPalette::Viridis, 0.0, 1.0));
    const std::vector<TSegment> &rows = view.Segments->Segments();
    ASSERT_EQ(rows.size(), 401u);
    std::vector<std::size_t> count(kPaletteSize, 0);
    const TPaletteColours &table = PaletteColours(TPalette::Viridis);
    std::size_t entry = kPaletteSize - 1;
    for (const TSegment &row : rows) {
        while (entry > 0 && table[entry] != TRgb{row.r, row.g, row.b}) {
            --entry;
        }
        ASSERT_EQ(table[entry], (TRgb{row.r, row.g, row.b})) << "out of order";
        ++count[entry];
    }
    // Each entry one or two rows; a colour two neighbours share is found at the upper one, which
    // then holds both their rows.
    for (std::size_t e = 0; e < kPaletteSize; ++e) {
        SCOPED_TRACE(e);
        const bool pooledBelow = e + 1 < kPaletteSize && table[e] == table[e + 1];
        const bool pooledAbove = e > 0 && table[e] == table[e - 1];
        if (pooledBelow) {
            EXPECT_EQ(count[e], 0u);
        } else {
            EXPECT_GE(count[e], pooledAbove ? 2u : 1u);
            EXPECT_LE(count[e], pooledAbove ? 4u : 2u);
        }
    }
    // Too narrow a picture gets no bar.
    view.SetImageSize(2 * kColourBarGap + kColourBarWidth - 1, 500);
    view.ClearImage(kWhite, kWhite, kWhite);
    DrawColourBar(view, THeightColours(TPalette::Viridis, 0.0, 1.0));
    EXPECT_TRUE(view.Segments->Segments().empty());
}

} // namespace
