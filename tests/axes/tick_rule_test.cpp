/*
 * Checks which round numbers an axis range gets as ticks, how they are written, when a label takes
 * its exponent form, and how a range's two ends are worded. Tables of fixed rows give exact
 * results, and each loop puts the row's `why` in the trace so a failure names its case. TicksFor
 * is also held to its rule on random ranges, where no expected list exists. Expected numbers are
 * not stored apart from the labels: Plain and strtod turn each label into the double it must stand
 * for.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tick_rule.h"

namespace {

// The minus sign, written out so the test does not take it from the code under test.
const std::string M = "\xE2\x88\x92";

// `labels` fixes both the texts and the values, in rising order even where `lo` is above `hi`.
// `decimals` is the one count shared by the row's ticks, but a tick at zero is still written "0",
// as in the row from -0.3 to 0.3.
struct Row {
    const char *why;
    double lo;
    double hi;
    std::vector<std::string> labels;
    int decimals;
};

// The step is the finest of the 1-2-5 series that leaves at most eight ticks. From 0 to 8, step 1
// would give nine (0 to 8), so step 2 is taken and gives five. From 1 to 19, step 2 would give
// nine (2 to 18), so step 5 leaves only 5, 10 and 15.
const Row kRows[] = {
    {"unit range, step 0.2",             0.0,   1.0,    {"0", "0.2", "0.4", "0.6", "0.8", "1.0"},                    1},
    {"eight at step 1 just below 8",     0.0,   7.99,   {"0", "1", "2", "3", "4", "5", "6", "7"},                    0},
    {"nine at step 1 on 8: step 2",      0.0,   8.0,    {"0", "2", "4", "6", "8"},                                   0},
    {"eight at step 2 just below 16",    0.0,   15.99,  {"0", "2", "4", "6", "8", "10", "12", "14"},                 0},
    {"nine at step 2 on 16: step 5",     0.0,   16.0,   {"0", "5", "10", "15"},                                      0},
    {"eight at step 5 just below 40",
     0.0,                                       39.99,
     {"0", "5", "10", "15", "20", "25", "30", "35"},
     0                                                                                                                },
    {"nine at step 5 on 40: step 10",    0.0,   40.0,   {"0", "10", "20", "30", "40"},                               0},
    {"nine or three: three",             1.0,   19.0,   {"5", "10", "15"},                                           0},
    {"a tick on each end exactly",       -2.5,  2.5,    {M + "2", M + "1", "0", "1", "2"},                           0},
    {"crossing 0: 0 without a sign",
     -0.3,
     0.3,                                               {M + "0.3", M + "0.2", M + "0.1", "0", "0.1", "0.2", "0.3"},
     1                                                                                                                },
    {"no float noise on 0.3",            0.0,   0.3,    {"0", "0.05", "0.10", "0.15", "0.20", "0.25", "0.30"},       2},
    {"negative range",
     -1.0,
     -0.3,
     {M + "1.0", M + "0.9", M + "0.8", M + "0.7", M + "0.6", M + "0.5", M + "0.4", M + "0.3"},
     1                                                                                                                },
    {"the default heights",              -0.62, 1.0,    {M + "0.5", "0", "0.5", "1.0"},                              1},
    {"ends just off the ticks",          0.001, 0.999,  {"0.2", "0.4", "0.6", "0.8"},                                1},
    {"reversed ends read the other way", 1.0,   0.0,    {"0", "0.2", "0.4", "0.6", "0.8", "1.0"},                    1},
    {"tiny range",
     1e-9,                                      5e-9,
     {"0.000000001", "0.000000002", "0.000000003", "0.000000004", "0.000000005"},
     9                                                                                                                },
    {"huge range",
     0.0,                                       3e12,
     {"0", "500000000000", "1000000000000", "1500000000000", "2000000000000", "2500000000000",
      "3000000000000"},
     0                                                                                                                },
    {"narrow range far from 0",
     1000.0,                                    1000.5,
     {"1000.0", "1000.1", "1000.2", "1000.3", "1000.4", "1000.5"},
     1                                                                                                                },
    {"zero width: one tick",             3.0,   3.0,    {"3"},                                                       0},
    {"zero width, a decimal",            -2.5,  -2.5,   {M + "2.5"},                                                 1},
    {"zero width at 0",                  0.0,   0.0,    {"0"},                                                       0},
    {"zero width at -0: no sign",        -0.0,  -0.0,   {"0"},                                                       0},
};

// The text with a hyphen for the minus sign, as strtod reads it.
std::string Plain(const std::string &text) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    if (text.rfind(M, 0) != 0) {
        return text;
    }
    std::string plain(1, '-');
    // The sign is three bytes in UTF-8, so M.size() bytes are skipped, not one.
    plain.append(text.begin() + static_cast<std::ptrdiff_t>(M.size()), text.end());
    return plain;
}

// The values are compared with ==, without a tolerance, so a tick built by adding up steps would
// fail on its last bit.
void ExpectTicksOfRow(const Row &row) {
    SCOPED_TRACE(row.why);
    const TTicks ticks = TicksFor(row.lo, row.hi);
    EXPECT_EQ(ticks.labels, row.labels);
    EXPECT_EQ(ticks.decimals, row.decimals);
    // The loop indexes `values` by the labels' count, so a mismatch must stop here. ASSERT leaves
    // only this helper; the calling test goes on to its next row.
    ASSERT_EQ(ticks.values.size(), row.labels.size());
    for (std::size_t i = 0; i < row.labels.size(); ++i) {
        // The double nearest to the text, bit for bit (0.3, not 3 * 0.1).
        const double expected = std::strtod(Plain(row.labels[i]).c_str(), nullptr);
        EXPECT_EQ(ticks.values[i], expected) << row.labels[i];
        // -0.0 == 0.0 holds, so the comparison above cannot see a negative zero; the sign bit can.
        EXPECT_FALSE(std::signbit(ticks.values[i]) && ticks.values[i] == 0.0);
    }
}

// Asked the first time, again at once, and again after more other ranges than are kept, in the
// other order.
TEST(TicksFor, ValuesLabelsAndDecimals) {
    for (const Row &row : kRows) {
        ExpectTicksOfRow(row);
        ExpectTicksOfRow(row);
    }
    // This pass begins with the row asked for last and ends with the first row, which by then has
    // had all the others in between.
    for (auto row = std::rbegin(kRows); row != std::rend(kRows); ++row) {
        ExpectTicksOfRow(*row);
    }
}

TEST(TicksFor, NoTicksForAnEndThatIsNotFinite) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Only the first entry spells out std::pair: the element type is deduced from it, and the bare
    // braces after it convert to that type.
    for (const auto &[lo, hi] : {
             std::pair{0.0,  inf},
             {-inf, 1.0},
             {nan,  1.0},
             {0.0,  nan}
    }) {
        const TTicks ticks = TicksFor(lo, hi);
        EXPECT_TRUE(ticks.values.empty());
        EXPECT_TRUE(ticks.labels.empty());
    }
}

// Random ranges of every scale: the ticks are evenly spaced multiples of a 1-2-5 step inside
// the range, three to eight of them (three only where the step below gives nine), their texts
// distinct and read back as their values.
TEST(TicksFor, RoundStepsInsideEveryRange) {
    // The fixed seed repeats the same ranges on each run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937_64 random(20270103);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> scale(-12, 12);
    for (int i = 0; i < 2000; ++i) {
        const double magnitude = std::pow(10.0, scale(random));
        const double a = unit(random) * magnitude;
        // The added width is never negative, so a <= b. In C++ the remainder keeps the sign of the
        // left side, so the last factor runs from 0.01 to 100 (-11 % 3 is -2), giving ranges both
        // narrow and wide for their distance from 0.
        const double b = a + std::abs(unit(random)) * magnitude * std::pow(10.0, scale(random) % 3);
        // A width of zero, or one lost in rounding, gives a single tick, which the lower bound of
        // three below would reject.
        if (a == b) {
            continue;
        }
        SCOPED_TRACE(testing::Message() << a << " .. " << b);
        const TTicks ticks = TicksFor(a, b);
        // ASSERT, since the code below reads `values[1]`, front() and back().
        ASSERT_GE(ticks.values.size(), 3u);
        ASSERT_LE(ticks.values.size(), 8u);
        // A set drops repeats, so its size falls short if too few decimals make two ticks read
        // alike.
        const std::set<std::string> distinct(ticks.labels.begin(), ticks.labels.end());
        EXPECT_EQ(distinct.size(), ticks.labels.size());
        for (std::size_t k = 0; k < ticks.values.size(); ++k) {
            EXPECT_GE(ticks.values[k], a);
            EXPECT_LE(ticks.values[k], b);
            EXPECT_EQ(ticks.values[k], std::strtod(Plain(ticks.labels[k]).c_str(), nullptr));
        }
        // The step, from the first two ticks: a 1, 2 or 5 times a power of ten.
        const long double step = static_cast<long double>(ticks.values[1]) - ticks.values[0];
        // The 1e-9 keeps a step a hair under a power of ten in its own decade. The doubles 0.2 and
        // 0.3 differ by slightly less than 0.1, whose logarithm would floor to -2 and give a
        // mantissa near 10; with the nudge it floors to -1 and the mantissa is about 1.
        const long double decade = std::pow(10.0L, std::floor(std::log10(step) + 1e-9L));
        const long double mantissa = step / decade;
        EXPECT_TRUE(std::abs(mantissa - 1) < 1e-6L || std::abs(mantissa - 2) < 1e-6L ||
                    std::abs(mantissa - 5) < 1e-6L)
            << "step " << static_cast<double>(step);
        // Three ticks at a step of 1 or 2 times a power of ten mean at most seven at the next
        // finer step, which would have been taken instead. Only from 5 down to 2 can the count
        // pass eight.
        if (ticks.values.size() == 3) {
            EXPECT_NEAR(static_cast<double>(mantissa), 5.0, 1e-6) << "three only at a step of 5";
        }
        // Nothing more fits: one step past either end lies outside the range.
        EXPECT_LT(ticks.values.front() - step, a);
        EXPECT_GT(ticks.values.back() + step, b);
    }
}

// `label` is the full text handed in along with the value; `shorter` is the expected result, equal
// to `label` where the exponent form saves nothing.
struct ShortRow {
    const char *why;
    double value;
    std::string label;
    std::string shorter;
};

const ShortRow kShortRows[] = {
    {"a large whole number",      2500000.0, "2500000",     "2.5e6"           },
    {"a small decimal",           -0.00001,  M + "0.00001", M + "1e" + M + "5"},
    {"already short",             0.5,       "0.5",         "0.5"             },
    {"zero",                      0.0,       "0",           "0"               },
    {"exponent form not shorter", 1500.0,    "1500",        "1500"            },
};

TEST(ShortTickLabel, ExponentFormOnlyWhereShorter) {
    for (const ShortRow &row : kShortRows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(ShortTickLabel(row.value, row.label), row.shorter);
    }
}

} // namespace

// `loText` belongs to the smaller end, whichever of `lo` and `hi` holds it: 250 and -125 give
// "−125" first.
struct RangeRow {
    const char *why;
    double lo, hi;
    const char *loText, *hiText;
};

// Ends get one decimal more than the ticks, then lose trailing zeros. From 0.004 to 7.96 the ticks
// are whole numbers, so the ends round to 0.0 and 8.0 and read "0" and "8". The minus is typed
// here as the character itself, so the file must stay UTF-8 to match.
const RangeRow kRangeRows[] = {
    {"a decimal more than the ticks' one",    -0.6187, 1.0,    "−0.62",   "1"     },
    {"ticks a whole number apart: one digit", 0.004,   7.96,   "0",         "8"     },
    {"a sample a hair below zero reads 0",    -0.0004, 1.0,    "0",         "1"     },
    {"a range of no width",                   3.0,     3.0,    "3",         "3"     },
    {"tiny heights keep plain decimals",      -0.0001, 0.0001, "−0.0001", "0.0001"},
    {"the ends either way round",             250.0,   -125.0, "−125",    "250"   },
};

TEST(RangeTexts, EndsRoundedAsTheLabelsWriteNumbers) {
    for (const RangeRow &row : kRangeRows) {
        SCOPED_TRACE(row.why);
        const TRangeTexts texts = RangeTexts(row.lo, row.hi);
        EXPECT_EQ(texts.lo, row.loText);
        EXPECT_EQ(texts.hi, row.hiText);
    }
}
