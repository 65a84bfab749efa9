// The colour bar's labels: the ends of the heights at the bar's ends, round values between at
// their rows, none cut by the picture's edge, none near another or a label placed before.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ColourBar.h"
#include "picture_text.h"

namespace {

struct BarRow {
    const char *why;
    int width, height;
    double lowest, highest;
    const char *top, *bottom;  // the end labels' texts, or "" where none
    std::size_t fewestBetween; // round values between that must fit
};

const BarRow kBars[] = {
    {"the default picture's heights", 750, 500, -0.4431, 1.0,  "1",    "−0.44", 4},
    {"a narrower range: finer ticks", 750, 500, 0.1,     0.37, "0.37", "0.1",     3},
    {"a short picture: fewer fit",    750, 60,  -1.0,    1.0,  "1",    "−1",    0},
    {"no width: one label, mid-bar",  750, 500, 2.0,     2.0,  "2",    "",        0},
    {"too small for a bar: none",     30,  500, 0.0,     1.0,  "",     "",        0},
};

TEST(ColourBarLabels, EndsThenRoundValuesAtTheirRowsNoneCutOrCrowded) {
    const TPictureText text;
    for (const BarRow &row : kBars) {
        SCOPED_TRACE(row.why);
        const auto labels =
            LayOutColourBarLabels(row.width, row.height, row.lowest, row.highest, text);
        if (std::string(row.top).empty()) {
            EXPECT_TRUE(labels.empty());
            continue;
        }
        // The bar's rows, as its contract gives them; the label's box is centred on its row.
        const int top = row.height / 10;
        const int bottom = 9 * row.height / 10;
        const auto centre = [](const TPlacedLabel &l) { return (l.box.top + l.box.bottom) / 2; };
        ASSERT_FALSE(labels.empty());
        EXPECT_EQ(labels[0].text, row.top);
        const int rowOfTop = std::string(row.bottom).empty() ? (top + bottom) / 2 : top;
        EXPECT_LE(std::abs(centre(labels[0]) - rowOfTop), 1);
        std::size_t between = 0;
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const TPlacedLabel &label = labels[i];
            EXPECT_TRUE(label.box.Inside(row.width, row.height)) << label.text;
            EXPECT_LT(label.box.right, row.width - kColourBarGap - kColourBarWidth)
                << "left of the bar";
            for (std::size_t j = 0; j < i; ++j) {
                EXPECT_FALSE(label.box.Touches(labels[j].box, kSpacing)) << label.text;
            }
            if (i == 1 && !std::string(row.bottom).empty()) {
                EXPECT_EQ(label.text, row.bottom);
                EXPECT_LE(std::abs(centre(label) - bottom), 1);
            } else if (i > 0) {
                ++between;
                // A round value at the row of its height, read back from its own text.
                std::string digits = label.text;
                const std::string minus = "\xE2\x88\x92";
                if (digits.starts_with(minus)) {
                    digits.replace(0, minus.size(), "-");
                }
                const double value = std::stod(digits);
                const double expected =
                    bottom - (value - row.lowest) / (row.highest - row.lowest) * (bottom - top);
                EXPECT_LE(std::abs(centre(label) - expected), 1.0) << label.text;
            }
        }
        EXPECT_GE(between, row.fewestBetween);
    }
}

// Labels placed by an earlier stage (the box's) keep their place: the bar's stay clear of them.
TEST(ColourBarLabels, StayClearOfLabelsPlacedBefore) {
    const TPictureText text;
    const auto alone = LayOutColourBarLabels(750, 500, -1.0, 1.0, text);
    ASSERT_FALSE(alone.empty());
    const std::vector<TPlacedLabel> taken{alone[0]}; // a box label right where the top one goes
    const auto labels = LayOutColourBarLabels(750, 500, -1.0, 1.0, text, taken);
    for (const TPlacedLabel &label : labels) {
        EXPECT_FALSE(label.box.Touches(taken[0].box, kSpacing)) << label.text;
    }
}

} // namespace
