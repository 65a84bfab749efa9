// Fit to view: the drawn surface, drawn again with the fitted limits, fills the picture up to the
// margin and no further.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "FitToView.h"
#include "Formula.h"
#include "Sweep.h"

namespace {

struct FitRow {
    const char *why;
    const char *formula; // nullptr: the built-in function
    const char *alfa;
    const char *beta;
    const char *bound; // the four function limits -bound .. bound
    bool fills;        // whether the surface reaches the margin (false: narrower than a window)
};

// clang-format off
constexpr FitRow kFitRows[] = {
    {"the built-in function from the default eye", nullptr,             "30",  "30", "2.5",  true},
    {"the built-in function turned and from above", nullptr,            "100", "60", "2.5",  true},
    {"a bowl",                                     "(x^2+y^2)/4",       "30",  "30", "2.5",  true},
    {"a saddle from low down",                     "x*y/3",             "200", "10", "2.5",  true},
    {"a wave",                                     "sin(3*x)*cos(2*y)", "300", "45", "2",    true},
    {"a tiny patch: the narrowest window",         "0",                 "30",  "30", "0.01", false},
};

// clang-format on

struct TBox {
    int left = 0; // free columns and rows on each side of the lit pixels
    int right = 0;
    int top = 0;
    int bottom = 0;
};

// The free columns and rows around the pixels that are not white.
TBox FreeMargins(const tk::Bitmap &bitmap) {
    int first = bitmap.Width();
    int last = -1;
    int top = bitmap.Height();
    int bottom = -1;
    for (int row = 0; row < bitmap.Height(); ++row) {
        const std::uint8_t *line = bitmap.ConstScanLine(row);
        for (int column = 0; column < bitmap.Width(); ++column) {
            if (line[3 * column] != kWhite || line[3 * column + 1] != kWhite ||
                line[3 * column + 2] != kWhite) {
                first = std::min(first, column);
                last = std::max(last, column);
                top = std::min(top, row);
                bottom = std::max(bottom, row);
            }
        }
    }
    return {first, bitmap.Width() - 1 - last, top, bitmap.Height() - 1 - bottom};
}

TEST(Fitted, TheRedrawnSurfaceReachesTheMarginAndNoFurther) {
    for (const FitRow &row : kFitRows) {
        SCOPED_TRACE(row.why);
        const TSurface surface = row.formula != nullptr
                                     ? SurfaceOf(std::make_shared<TFormula>(row.formula))
                                     : TSurface();
        TParameterTexts texts = kDefaultParameterTexts;
        texts[TParameter::EditAlfa] = row.alfa;
        texts[TParameter::EditBeta] = row.beta;
        texts[TParameter::EditBoundX1] = std::string("-") + row.bound;
        texts[TParameter::EditBoundY1] = std::string("-") + row.bound;
        texts[TParameter::EditBoundX2] = row.bound;
        texts[TParameter::EditBoundY2] = row.bound;

        TDraw3D view;
        PrepareView(view);
        TFunctionLimits limits;
        TPlaneExtent extent;
        RunDrawing(texts, view, limits, GatherExtent(view, extent), surface);
        const std::optional<TWindowTexts> window = Fitted(extent, TPictureSize{});
        ASSERT_TRUE(window.has_value());
        WriteWindowTexts(*window, texts);

        // Every segment is drawn: none has an end off the picture.
        view.Segments = std::make_unique<TSegmentRecord>();
        std::size_t segments = 0;
        RunDrawing(
            texts, view, limits, [&](int n) { segments += static_cast<std::size_t>(n - 1); },
            surface);
        EXPECT_EQ(view.Segments->Segments().size(), segments);

        // 5 % of 750 and of 500 pixels, less half a pixel for rounding the extent's ends to
        // pixels and a pixel for the right and bottom edges falling one pixel past the picture;
        // the top also by the upper y limit's two decimals, 0.005 units at the picture's scale.
        const double marginX = kFitMargin * kViewWidth;
        const double marginY = kFitMargin * kViewHeight;
        const double y2Slack = 0.005 * view.ScaleY;
        const TBox free = FreeMargins(view.Image);
        SCOPED_TRACE(testing::Message()
                     << "window " << window->x1 << ", " << window->x2 << ", " << window->y1 << ", "
                     << window->y2 << "; free columns " << free.left << " and " << free.right
                     << ", rows " << free.top << " and " << free.bottom);
        EXPECT_GE(free.left, marginX - 1.5);
        EXPECT_GE(free.right, marginX - 1.5);
        EXPECT_GE(free.top, marginY - 1.5 - y2Slack);
        EXPECT_GE(free.bottom, marginY - 1.5);
        // Centred, and in the direction that limits it the surface reaches the margin.
        EXPECT_LE(std::abs(free.left - free.right), 2);
        EXPECT_LE(std::abs(free.top - free.bottom), 2 + y2Slack);
        const bool acrossFills = free.left <= marginX + 1.5 && free.right <= marginX + 1.5;
        const bool upFills =
            free.top <= marginY + 1.5 + y2Slack && free.bottom <= marginY + 1.5 + y2Slack;
        EXPECT_EQ(acrossFills || upFills, row.fills);
    }
}

// A single point is shown in the narrowest window, centred on it: 0.5 wide, as tall as the
// view's proportions make it (1/3), the limits written to a ten-thousandth of that width. The
// default surface's texts, found once: its width decides.
TEST(Fitted, ExactTexts) {
    TPlaneExtent point;
    point.Add({1.0, 2.0});
    EXPECT_EQ(Fitted(point, TPictureSize{}), (TWindowTexts{"0.75", "1.25", "1.83333", "2.17"}));
    TDraw3D view;
    PrepareView(view);
    TFunctionLimits limits;
    TPlaneExtent surface;
    RunDrawing(kDefaultParameterTexts, view, limits, GatherExtent(view, surface));
    EXPECT_EQ(Fitted(surface, TPictureSize{}),
              (TWindowTexts{"-4.1228", "3.3469", "-3.2687", "1.71"}));
}

struct Unfit {
    const char *why;
    double u1, v1, u2, v2;
};

// clang-format off
constexpr Unfit kUnfit[] = {
    {"beyond the farthest limit",      0.0, 0.0, 2e9,  0.0},
    {"wider than the widest window",  -6e5, 0.0, 6e5,  0.0},
    {"taller than the widest window",  0.0, -4e5, 0.0, 4e5},
    {"not finite",                     0.0, 0.0, INFINITY, 0.0},
};

// clang-format on

TEST(Fitted, NothingToShowOrTooFarGivesNoWindow) {
    EXPECT_FALSE(Fitted(TPlaneExtent{}, TPictureSize{}).has_value()) << "empty extent";
    for (const Unfit &row : kUnfit) {
        SCOPED_TRACE(row.why);
        TPlaneExtent extent;
        extent.Add({row.u1, row.v1});
        extent.Add({row.u2, row.v2});
        EXPECT_FALSE(Fitted(extent, TPictureSize{}).has_value());
    }
}

} // namespace
