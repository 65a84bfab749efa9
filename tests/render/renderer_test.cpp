// The renderer's own steps: the upper y limit derived as the panel derives it.

#include <gtest/gtest.h>

#include "drawing.h"
#include "render_fixture.h"

namespace {

using render_test::Texts;

struct Y2Row {
    const char *why;
    const char *x1, *x2, *y1;
    const char *y2;
};

constexpr Y2Row kY2Rows[] = {
    {"each limit from its own field", "-4",  "4", "-3", "2.33"},
    {"x1 not a number: stored text",  "-4,", "4", "-3", "1.67"},
    {"y1 not a number: stored text",  "-4",  "4", "y",  "1.67"},
};

TEST(PanelY2Text, AsThePanelDerivesIt) {
    for (const Y2Row &row : kY2Rows) {
        SCOPED_TRACE(row.why);
        TDraw3D view;
        const TParameterTexts texts = Texts({
            {TParameter::EditX1, row.x1},
            {TParameter::EditX2, row.x2},
            {TParameter::EditY1, row.y1},
            {TParameter::EditY2, "9"   }
        });
        EXPECT_EQ(PanelY2Text(texts, view, kViewWidth, kViewHeight), row.y2);
    }
}

} // namespace
