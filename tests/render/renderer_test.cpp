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

} // namespace
