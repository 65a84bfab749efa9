/*
 * Gives PlaceLabels small pictures with one to three labels and checks what becomes of each: shown
 * on the side asked for, moved to the opposite side, shortened or left out. Every row holds the
 * picture's size, the candidates and one expected result per candidate. The test walks the
 * candidates and the placed labels together, which works because the placed ones keep the
 * candidates' order and carry their index. Sizes of text come from the same TPictureText that
 * PlaceLabels is given.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "label_placement.h"

namespace {

struct Row {
    const char *why;
    int width;
    int height;
    // Each has its texts from the longest to the shortest, its point and the side it prefers.
    // Order is rank: of several at one point the first gets its side.
    std::vector<TLabelCandidate> candidates;
    // Per candidate, the text it is shown with and its side, or "" when it is left out.
    std::vector<std::pair<std::string, TSide>> expected;
};

const std::vector<Row> &Rows() {
    // The points are chosen against the picture's size. At x = 90 of 100 too little is left on the
    // right for "10", so it goes left; at x = 2 of 20 neither side holds "12345".
    static const std::vector<Row> rows = {
        {"room on the preferred side",
         100, 50,
         {{{"10"}, {20, 25}, TSide::Right}},
         {{"10", TSide::Right}}                                         },
        {"cut by the right edge: the other side",
         100, 50,
         {{{"10"}, {90, 25}, TSide::Right}},
         {{"10", TSide::Left}}                                          },
        {"cut by the top edge: below",
         100, 50,
         {{{"10"}, {50, 4}, TSide::Above}},
         {{"10", TSide::Below}}                                         },
        {"the second at the same point takes the other side",
         100, 50,
         {{{"10"}, {50, 25}, TSide::Right}, {{"20"}, {50, 25}, TSide::Right}},
         {{"10", TSide::Right}, {"20", TSide::Left}}                    },
        {"a third at the same point is left out",
         100, 50,
         {{{"10"}, {50, 25}, TSide::Right},
          {{"20"}, {50, 25}, TSide::Right},
          {{"30"}, {50, 25}, TSide::Right}},
         {{"10", TSide::Right}, {"20", TSide::Left}, {"", TSide::Right}}},
        {"too long for either side: the shorter text",
         60,  30,
         {{{"2500000", "2.5e6"}, {10, 15}, TSide::Right}},
         {{"2.5e6", TSide::Right}}                                      },
        {"too long, nothing shorter: left out",
         20,  50,
         {{{"12345"}, {2, 25}, TSide::Right}},
         {{"", TSide::Right}}                                           },
        {"a point outside the picture: left out",
         100, 50,
         {{{"1"}, {-30, 25}, TSide::Left}},
         {{"", TSide::Left}}                                            },
    };
    return rows;
}

TEST(PlaceLabels, SideShorterTextOrLeftOut) {
    const TPictureText text;
    for (const Row &row : Rows()) {
        SCOPED_TRACE(row.why);
        const std::vector<TPlacedLabel> placed =
            PlaceLabels(row.candidates, text, row.width, row.height);
        // Index of the first placed label not yet matched; it moves on only when a candidate is
        // expected to be shown.
        std::size_t next = 0;
        for (std::size_t i = 0; i < row.candidates.size(); ++i) {
            const auto &[shown, side] = row.expected[i];
            if (shown.empty()) {
                // A left-out candidate shows as a gap: the list has ended, or its next label
                // belongs to a later candidate.
                EXPECT_TRUE(next == placed.size() || placed[next].candidate != i) << i;
                continue;
            }
            // Stops the test before the index below could run past the end.
            ASSERT_LT(next, placed.size()) << i;
            const TPlacedLabel &label = placed[next++];
            EXPECT_EQ(label.candidate, i);
            EXPECT_EQ(label.text, shown);
            // The side, from where the box lies against the point.
            // (the rows with a second point place their label there)
            const TLabelCandidate &c = row.candidates[i];
            const TScreenPoint p = c.fallback ? *c.fallback : c.point;
            // The comparisons are strict, so the box may not reach the point's own column or row:
            // a label left of x = 90 has to end before 90.
            switch (side) {
            case TSide::Right:
                EXPECT_GT(label.box.left, p.x);
                break;
            case TSide::Left:
                EXPECT_LT(label.box.right, p.x);
                break;
            case TSide::Above:
                EXPECT_LT(label.box.bottom, p.y);
                break;
            case TSide::Below:
                EXPECT_GT(label.box.top, p.y);
                break;
            }
            // Ties the box to the text and origin, so the area kept free of other labels is the
            // one the text covers when drawn there.
            EXPECT_EQ(label.box, text.Measure(shown).Moved(label.origin));
        }
        // Each placed label must have been matched; one too many would leave next short of the
        // size.
        EXPECT_EQ(next, placed.size());
    }
}

} // namespace
