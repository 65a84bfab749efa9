// Exact decimal sums and multiples, written out in full; the expected texts are worked by hand.
// The turn's tests (tests/render/turn_test.cpp) hold the sums an animation asks for; these are
// the carries and zeros at the edges of the digit strings.

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

#include "TextConversion.h"
#include "decimal.h"

namespace {

TDecimal Of(const char *text) { return Normalised(DecimalOfText(text).value()); }

struct SumRow {
    const char *why;
    const char *a;
    const char *b;
    int k; // b is taken k times
    const char *sum;
};

// clang-format off
const SumRow kSumRows[] = {
    {"leading and trailing zeros go",     "007.50", "0.50",  1, "8"},
    {"a carry adds a digit",              "99.9",   "0.1",   1, "100"},
    {"a product's carry adds digits",     "0",      "9.9",   99, "980.1"},
    {"zero times anything",               "12.5",   "7",     0, "12.5"},
    {"a negative zero is zero",           "-0",     "-0.0",  1, "0"},
};

// clang-format on

TEST(Decimal, SumsAndMultiplesInFull) {
    for (const SumRow &row : kSumRows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(PlainText(Sum(Of(row.a), Times(Of(row.b), row.k), 100), 100), row.sum);
    }
}

TEST(Decimal, NormalisedHasNoZerosAtEitherEnd) {
    const TDecimal value = Normalised({true, "0025000", -5});
    EXPECT_TRUE(value.negative);
    EXPECT_EQ(value.digits, "25");
    EXPECT_EQ(value.exponent, -2);

    const TDecimal zero = Normalised({true, "000", 7});
    EXPECT_FALSE(zero.negative);
    EXPECT_EQ(zero.digits, "");
    EXPECT_EQ(zero.exponent, 0);
}

TEST(Decimal, LongerThanAskedIsRefused) {
    EXPECT_EQ(PlainText(Of("-0.005"), 6), "-0.005") << "exactly as long as allowed";
    EXPECT_THROW(PlainText(Of("-0.005"), 5), std::length_error);
    EXPECT_THROW(PlainText(Of("1e6"), 6), std::length_error) << "the zeros count";
    EXPECT_EQ(PlainText(Of("1e6"), 7), "1000000");
    EXPECT_THROW(Sum(Of("1e20"), Of("1"), 19), std::length_error) << "twenty zeros to align";
    EXPECT_EQ(PlainText(Sum(Of("1e20"), Of("1"), 20), 21), "100000000000000000001");
}

} // namespace
