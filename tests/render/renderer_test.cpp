// The renderer's own steps: the upper y limit derived as the panel derives it.

#include <gtest/gtest.h>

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

} // namespace
