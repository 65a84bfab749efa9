// The renderer's own steps: the upper y limit derived as the panel derives it, and the drawing
// options.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "bitmap_pixels.h"
#include "drawing.h"
#include "render_fixture.h"
#include "upper_y_rows.h"

namespace {

using render_test::Texts;

TEST(PanelY2Text, AsThePanelDerivesIt) {
    for (const UpperYRow &row : kUpperYRows) {
        SCOPED_TRACE(row.why);
        const TParameterTexts texts = Texts({
            {TParameter::EditX1, row.x1},
            {TParameter::EditX2, row.x2},
            {TParameter::EditY1, row.y1},
            {TParameter::EditY2, "9"   }
        });
        EXPECT_EQ(PanelY2Text(texts, kViewWidth, kViewHeight), row.y2);
    }
}

// The upper y for other sizes: y1 + H (x2 - x1) / W, here -3 + 7 H / W, to two decimals.
TEST(PanelY2Text, FollowsThePicturesProportions) {
    struct Row {
        const char *why;
        int width;
        int height;
        const char *y2;
    };

    const Row rows[] = {
        {"square: the window as high as wide", 800,  800, "4.00" },
        {"taller: -3 + 7 * 800 / 750",         750,  800, "4.47" },
        {"twice as wide: -3 + 7 / 3",          1500, 500, "-0.67"},
        {"the widest: -3 + 7 * 16 / 8192",     8192, 16,  "-2.99"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(PanelY2Text(kDefaultParameterTexts, row.width, row.height), row.y2);
    }
}

// The picture of `options`, three bytes a pixel (blue, green, red) without padding.
std::vector<std::uint8_t> Rendered(const RenderOptions &options) {
    TDraw3D view;
    PrepareView(view);
    EXPECT_EQ(Render(options, view), std::nullopt);
    return PixelsOf(view.Image);
}

// --fit draws the picture of the fitted window's texts: for the default surface from the
// default eye the window whose width the surface fills to 90 %, the upper y limit derived. The
// texts typed for the window are replaced; where the eye's projection faults the fault is the
// drawing's own.
TEST(Render, FitDrawsTheFittedWindowsPicture) {
    RenderOptions fitted;
    fitted.fit = true;
    RenderOptions explicitWindow;
    explicitWindow.y2Given = true;
    const char *window[] = {"-4.1228", "3.3469", "-3.2687", "1.71"};
    const TParameter fields[] = {TParameter::EditX1, TParameter::EditX2, TParameter::EditY1,
                                 TParameter::EditY2};
    for (int i = 0; i < 4; ++i) {
        explicitWindow.texts[fields[i]] = window[i];
    }
    EXPECT_EQ(Rendered(fitted), Rendered(explicitWindow));
    EXPECT_NE(Rendered(fitted), Rendered(RenderOptions{}));

    fitted.drawing = {.axes = true};
    explicitWindow.drawing = {.axes = true};
    EXPECT_EQ(Rendered(fitted), Rendered(explicitWindow)) << "with the box too";

    fitted.texts[TParameter::EditAlfa] = "90";
    TDraw3D view;
    PrepareView(view);
    const std::optional<FloatFault> fault = Render(fitted, view);
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->Kind(), FaultKind::InvalidOperation);
}

bool IsColour(const std::vector<std::uint8_t> &bgr, std::size_t pixel, TRgb colour) {
    return bgr[3 * pixel] == colour.b && bgr[3 * pixel + 1] == colour.g &&
           bgr[3 * pixel + 2] == colour.r;
}

// Other colours change the colours only: each red pixel of the plain picture is a line pixel
// and each white one a background pixel, and there is no other.
TEST(Render, ColoursReplaceRedAndWhitePixelForPixel) {
    const RenderOptions plain;
    RenderOptions coloured;
    coloured.drawing.lineColour = {0x12, 0x34, 0x56};
    coloured.drawing.background = {0xff, 0xff, 0xcc};
    const std::vector<std::uint8_t> a = Rendered(plain);
    const std::vector<std::uint8_t> b = Rendered(coloured);
    ASSERT_EQ(a.size(), b.size());
    std::size_t lines = 0;
    for (std::size_t k = 0; k < a.size() / 3; ++k) {
        const bool red = IsColour(a, k, {255, 0, 0});
        ASSERT_TRUE(red || IsColour(a, k, {255, 255, 255})) << "pixel " << k;
        ASSERT_TRUE(IsColour(b, k, red ? coloured.drawing.lineColour : coloured.drawing.background))
            << "pixel " << k;
        lines += red ? 1 : 0;
    }
    EXPECT_GT(lines, 10000u);
}

// Zoomed in, most lines leave the picture: cut to it, they add pixels to those the plain
// picture has and take none away; zoomed out so far that every line stays inside, the cut
// picture is the plain one.
TEST(Render, ClipAddsTheLinesThatLeaveThePicture) {
    RenderOptions plain;
    plain.texts = Texts({
        {TParameter::EditX1, "-1"},
        {TParameter::EditX2, "1" },
        {TParameter::EditY1, "-1"}
    });
    RenderOptions clipped = plain;
    clipped.drawing.clipLines = true;
    const std::vector<std::uint8_t> a = Rendered(plain);
    const std::vector<std::uint8_t> b = Rendered(clipped);
    std::size_t added = 0;
    for (std::size_t k = 0; k < a.size() / 3; ++k) {
        const bool lineA = !IsColour(a, k, {255, 255, 255});
        const bool lineB = !IsColour(b, k, {255, 255, 255});
        ASSERT_TRUE(!lineA || lineB) << "pixel " << k << " lost";
        added += lineB && !lineA ? 1 : 0;
    }
    EXPECT_GT(added, 1000u);

    plain.texts = Texts({
        {TParameter::EditX1, "-8"},
        {TParameter::EditX2, "8" },
        {TParameter::EditY1, "-6"}
    });
    clipped.texts = plain.texts;
    EXPECT_EQ(Rendered(plain), Rendered(clipped));
}

// The options together, against the pictures of each alone: the line pixels of the combined
// picture lie between those of `lower` and of `upper` (equal when the two are the same picture),
// leaving out the colour bar's columns (726 .. 737 of 750) when coloured by height. Coloured by
// height, each line pixel takes a colour of the same view's picture coloured by height alone, and
// where that picture has a line too, mostly the very one at that pixel (a pixel two lines cross
// may take the other's colour);
// otherwise every line pixel is exactly the line colour and every other the background.
TEST(Render, OptionsCombineAsEachAloneDraws) {
    const TParameterTexts zoomed = Texts({
        {TParameter::EditX1, "-1"},
        {TParameter::EditX2, "1" },
        {TParameter::EditY1, "-1"}
    });
    const auto with = [](TParameterTexts texts, TFrameOptions drawing) {
        RenderOptions options;
        options.texts = texts;
        options.drawing = drawing;
        return options;
    };
    const TParameterTexts plain = kDefaultParameterTexts;
    const auto viridis = TPalette::Viridis;

    struct Row {
        const char *why;
        RenderOptions combined;
        RenderOptions lower;
        RenderOptions upper;
    };

    const Row rows[] = {
        {"hidden lines coloured by height: the hidden picture's pixels",
         with(plain,  {.hidden = true, .heightColours = viridis}),                               with(plain,  {.hidden = true}),
         with(plain,                                                                                                                             {.hidden = true})   },
        {"hidden lines, cut: more than hidden, less than cut",
         with(zoomed, {.hidden = true, .clipLines = true}),                                      with(zoomed, {.hidden = true}),
         with(zoomed,                                                                                                                            {.clipLines = true})},
        {"cut and coloured by height: the cut picture's pixels",
         with(zoomed, {.clipLines = true, .heightColours = viridis}),
         with(zoomed,                                                                                         {.clipLines = true}), with(zoomed, {.clipLines = true})},
        {"all three",
         with(zoomed, {.hidden = true, .clipLines = true, .heightColours = TPalette::Cividis}),
         with(zoomed,                                                                                         {.hidden = true}),    with(zoomed, {.clipLines = true})},
        {"hidden lines in black on pale yellow: the hidden picture's pixels",
         with(plain,  {.hidden = true, .lineColour = {0, 0, 0}, .background = {255, 255, 204}}),
         with(plain,                                                                                          {.hidden = true}),    with(plain,  {.hidden = true})   },
    };
    const TRgb white{255, 255, 255};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        const TFrameOptions &drawing = row.combined.drawing;
        const std::vector<std::uint8_t> combined = Rendered(row.combined);
        const std::vector<std::uint8_t> lower = Rendered(row.lower);
        const std::vector<std::uint8_t> upper = Rendered(row.upper);
        std::vector<std::uint8_t> alone; // coloured by height without the other options
        std::vector<bool> coloursAlone(1u << 24);
        if (drawing.heightColours) {
            alone = Rendered(with(row.combined.texts, {.heightColours = drawing.heightColours}));
            for (std::size_t k = 0; k < alone.size() / 3; ++k) {
                coloursAlone[alone[3 * k] | alone[3 * k + 1] << 8 | alone[3 * k + 2] << 16] = true;
            }
        }
        std::size_t lines = 0;
        std::size_t inAlone = 0; // line pixels of the picture coloured by height alone too
        std::size_t sameAsAlone = 0;
        for (std::size_t k = 0; k < combined.size() / 3; ++k) {
            // The bar (columns 726 to 737) and its labels, left of it and at most 60 wide.
            const bool bar =
                drawing.heightColours && k % kViewWidth >= 726 - 63 && k % kViewWidth <= 737;
            const bool line = !IsColour(combined, k, drawing.background);
            if (!bar) {
                ASSERT_TRUE(IsColour(lower, k, white) || line) << "pixel " << k << " lost";
                ASSERT_TRUE(!line || !IsColour(upper, k, white)) << "pixel " << k << " added";
            }
            if (!line || bar) {
                continue;
            }
            ++lines;
            if (drawing.heightColours) {
                ASSERT_TRUE(coloursAlone[combined[3 * k] | combined[3 * k + 1] << 8 |
                                         combined[3 * k + 2] << 16])
                    << "pixel " << k;
                if (!IsColour(alone, k, white)) {
                    ++inAlone;
                    sameAsAlone +=
                        std::equal(&combined[3 * k], &combined[3 * k + 3], &alone[3 * k]);
                }
            } else {
                ASSERT_TRUE(IsColour(combined, k, drawing.lineColour)) << "pixel " << k;
            }
        }
        EXPECT_GT(lines, 5000u);
        if (drawing.heightColours) {
            EXPECT_GT(inAlone, lines / 2);
            EXPECT_GT(sameAsAlone, inAlone * 9 / 10);
        }
        if (row.lower.drawing != row.upper.drawing) {
            EXPECT_NE(combined, lower);
            EXPECT_NE(combined, upper);
        }
    }
}

} // namespace
