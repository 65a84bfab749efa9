// Holes: how many samples were undefined, as the renderer's note and the description say it;
// a surface undefined everywhere draws nothing.

#include <gtest/gtest.h>
#include <limits>

#include "Frame.h"
#include "Holes.h"
#include "borrowed_surface.h"
#include "drawing_fixture.h"

namespace {

// Runs two checks. A table of sample counts, each total first and undefined second, is turned into
// text and compared with the expected wording. Then a function with no value at any point goes
// through DrawFrame without a window: the call must return false, yet still count its samples,
// record no segment and leave the pixels white.
struct CountRow {
    const char *why;
    TSampleCount count;
    const char *text;
};

// clang-format off
const CountRow kCountRows[] = {
    {"some undefined",              {2500, 1468},     "1 468 of 2 500 samples undefined"},
    {"fewer than a thousand",       {2500, 7},        "7 of 2 500 samples undefined"},
    {"a group of three exactly",    {1000, 999},      "999 of 1 000 samples undefined"},
    {"800 x 800",                   {640000, 123456}, "123 456 of 640 000 samples undefined"},
    {"a million and more",          {1234567, 1},     "1 of 1 234 567 samples undefined"},
    {"every one",                   {2500, 2500},     "all 2 500 samples undefined"},
};

// clang-format on

TEST(SampleCount, TextGroupsTheDigitsInThrees) {
    for (const CountRow &row : kCountRows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(row.count.Text(), row.text);
    }
    EXPECT_TRUE((TSampleCount{2500, 0}).None());
    // With 0 of 0 the two counts are equal, so comparing them alone would answer yes; the total
    // has to be nonzero as well.
    EXPECT_FALSE((TSampleCount{0, 0}).AllUndefined()) << "no sample is not all undefined";
}

// Undefined everywhere.
class Nowhere : public TSurfaceFunction {
  public:
    Real6 Z(Real6, Real6) override { throw FloatFault(FaultKind::InvalidOperation); }

    double Sample(Real6, Real6) override { return std::numeric_limits<double>::quiet_NaN(); }
};

class Holes : public HeadlessView {};

TEST_F(Holes, ASurfaceUndefinedEverywhereDrawsNothing) {
    // The record has to be in place before DrawFrame runs, or there would be nothing to show that
    // no segment was drawn.
    view.Segments = std::make_unique<TSegmentRecord>();
    Nowhere function;
    TSampleCount samples;
    EXPECT_FALSE(DrawFrame(kDefaultParameterTexts, BorrowedSurface(&function), {}, view, samples));
    // 50 x 50 grid points. Each counts once, although two families of 50 curves with 50 points
    // would pass 5000.
    EXPECT_EQ(samples.samples, 2500);
    EXPECT_TRUE(samples.AllUndefined());
    EXPECT_TRUE(view.Segments->Segments().empty());
    for (const std::uint8_t byte : Pixels()) {
        ASSERT_EQ(byte, kWhite);
    }
}

} // namespace
