// TextToReal: worked examples, the error positions, the exponent bounds, overflow and
// underflow, and texts far larger than any edit holds.

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "TextConversion.h"
#include "fault.h"

namespace {

using namespace std::string_view_literals;

// A text read to its end gives its decimal value and ErrorPos 0. Otherwise the value is the
// integer made of the digits before the exponent, without sign or point: -2.5 with a blank after
// it gives 25 at position 5, and 12.5e1x gives 125 at position 7.
struct Row {
    const char *why;
    // A view, so that a NUL inside the text counts as a character. The row with one needs the sv
    // suffix for the full length of 3, and its literal is split because \02 would be read as one
    // octal escape.
    std::string_view text;
    // The power of ten applied to the digits, k in the rows, is the written exponent less the
    // number of digits after the point: 0.1e5121 has k = 5121 - 1 = 5120. The digits matter only
    // inside the bounds on k, so 0e5120 is infinity and 0e4999 is 0.
    long double value; // exact expected value (hex floats: the compiler is not the oracle)
    // Counted from 1, with 0 for no error. A text that ends too early gives its length plus 1, as
    // 3e gives 3 and an empty text gives 1.
    int errorPos;
};

// clang-format off
const Row kRows[] = {
    // Worked examples.
    {"plain decimal",                      "2.5",         2.5L,                         0},
    {"two leading blanks and a sign",      "  -2.5",      -2.5L,                        0},
    {"trailing blank: unsigned integer",   "-2.5 ",       25.0L,                        5},
    {"comma stops the scan",               "-3,8",        3.0L,                         3},
    {"second point stops the scan",        "1.2.3",       12.0L,                        4},
    {"exponent",                           "3e1",         30.0L,                        0},
    {"exponent letter at the end",         "3e",          3.0L,                         3},
    {"sign, blank, digit",                 "- 2",         0.0L,                         2},
    {"sign alone",                         "-",           0.0L,                         2},
    {"empty",                              "",            0.0L,                         1},
    // Digits missing around the point.
    {"point after the digits",             "5.",          5.0L,                         0},
    {"point before the digits",            ".5",          0.5L,                         0},
    {"point alone",                        ".",           0.0L,                         0},
    {"sign and point",                     "+.",          0.0L,                         0},
    {"exponent without digits before it", "e5",          0.0L,                         0},
    {"capital exponent letter",            "E5",          0.0L,                         0},
    {"point and exponent",                 ".e5",         0.0L,                         0},
    {"digits and point and exponent",      "5.e1",        50.0L,                        0},
    // Blanks, signs and odd characters.
    {"blanks only: ended early",           "   ",         0.0L,                         4},
    {"blanks and a sign: ended early",     "  +",         0.0L,                         4},
    {"tab is an ordinary character",       "\t2",         0.0L,                         1},
    {"blank then tab",                     " \t2",        0.0L,                         2},
    {"plus sign",                          "+2",          2.0L,                         0},
    {"two signs",                          "+-2",         0.0L,                         2},
    {"sign after the first digit",         "1-2",         1.0L,                         2},
    {"blank inside the digits",            "1 2",         1.0L,                         2},
    {"exponent sign at the end",           "1e+",         1.0L,                         4},
    {"negative exponent sign at the end",  "1e-",         1.0L,                         4},
    {"exponent letter then a letter",      "1ex",         1.0L,                         3},
    {"letter after exponent digits",       "12.5e1x",     125.0L,                       7},
    {"second exponent letter",             "1e5e",        1.0L,                         4},
    {"leading letter",                     "x1",          0.0L,                         1},
    {"byte 0xFF",                          "2\xFF",       2.0L,                         2},
    {"UTF-8 letter",                       "\xC3\xA9",    0.0L,                         1},
    {"embedded NUL",                       "1\0" "2"sv,   1.0L,                         2},
    {"leading zeros kept out of the count", "0007",       7.0L,                         0},
    // Rounded once to extended (nearest extended values as hex floats).
    {"0.1",                                "0.1",         0xcccccccccccccccdp-67L,      0},
    {"-3.8 (default EditX1)",              "-3.8",        -0xf333333333333333p-62L,     0},
    {"3.2 (default EditX2)",               "3.2",         0xcccccccccccccccdp-62L,      0},
    {"1.67 (default EditY2)",              "1.67",        0xd5c28f5c28f5c28fp-63L,      0},
    {"19 digits are exact",                "1234567890123456789", 1234567890123456789.0L, 0},
    {"19 nines are exact",                 "9999999999999999999", 0x8ac7230489e7ffffp0L, 0},
    {"10^27 is exact",                     "1e27",        0xcecb8f27f4200f3ap26L,       0},
    {"10^-27 rounded once",                "1e-27",       0x9e74d1b791e07e48p-153L,     0},
    {"18 digits divided by 10^27",         "123456789012345678e-27", 0x87bdff2f129c581fp-96L, 0},
    {"1e38 (fits Real6)",                  "1e38",        0x96769950b50d88f4p63L,       0},
    {"1e4932 fits extended",               "1e4932",      0xd72cb2a95c7ef6cdp16320L,    0},
    {"largest extended, 21 digits",        "1.18973149535723176502e4932", LDBL_MAX,     0},
    {"below the normal range: subnormal",  "1e-4950",     3 * LDBL_TRUE_MIN,            0},
    {"below the subnormal range: 0",       "1e-5000",     0.0L,                         0},
    // Exponent bounds: k >= 5120 is infinity, k <= -5120 is 0, whatever the digits.
    {"k = 5120",                           "1e5120",      HUGE_VALL,                    0},
    {"k = 5120, negative",                 "-1e5120",     -HUGE_VALL,                   0},
    {"k = 5120 with a zero digit",         "0e5120",      HUGE_VALL,                    0},
    {"k = 5120 with no digit",             "e5120",       HUGE_VALL,                    0},
    {"k = 5120 from 5121 and one decimal", "0.1e5121",    HUGE_VALL,                    0},
    {"k = -5120",                          "1e-5120",     0.0L,                         0},
    {"k = -5120, large digits",            "9999e-5120",  0.0L,                         0},
    {"zero with k in range",               "0e4999",      0.0L,                         0},
    {"zeros with k in range",              "0.000e5119",  0.0L,                         0},
    {"huge exponent",                      "1e99999999999999999999", HUGE_VALL,         0},
    {"huge negative exponent",             "1e-99999999999999999999", 0.0L,             0},
    {"huge exponent, then an error",       "1e-99999999999999999999x", 1.0L,            24},
};

// clang-format on

TEST(TextToReal, ValueAndErrorPosition) {
    for (const Row &row : kRows) {
        SCOPED_TRACE(row.why);
        const TTextValue r = TextToReal(row.text);
        EXPECT_EQ(r.Value, row.value);
        // -0 and +0 compare equal above, so the sign is checked by itself.
        EXPECT_EQ(std::signbit(r.Value), std::signbit(row.value));
        EXPECT_EQ(r.ErrorPos, row.errorPos);
    }
}

TEST(TextToReal, SignComesLast) {
    // The sign is put on after the magnitude is known, so a zero keeps its minus: from a zero
    // digit here, from no digits at all for the lone point, and from the exponent bound for
    // -1e-5120.
    EXPECT_TRUE(std::signbit(TextToReal("-0").Value));
    EXPECT_TRUE(std::signbit(TextToReal("-.").Value));
    EXPECT_TRUE(std::signbit(TextToReal("-1e-5120").Value));
    // On the error path the sign is dropped, so the minus before a zero or a 1 leaves no trace.
    EXPECT_FALSE(std::signbit(TextToReal("-").Value)) << "error path: unsigned";
    EXPECT_FALSE(std::signbit(TextToReal("-1x").Value));
}

// Owns its text: one row is put together at run time, and a string_view would be left pointing
// into a destroyed temporary.
struct OverflowRow {
    const char *why;
    std::string text;
};

// Beyond the largest extended, about 1.19e4932, a value with k below 5120 faults, while from k =
// 5120 on infinity is returned without a fault. So 1e5119 throws here and 1e5120 is an ordinary
// row in kRows. Digits without point or exponent have k = 0, and the 6001 of them here make
// 10^6000, which faults too.
TEST(TextToReal, OverflowBeyondExtended) {
    // clang-format off
    const OverflowRow rows[] = {
        {"k = 5119",                          "1e5119"                     },
        {"just beyond the largest extended",  "1.2e4932"                   },
        {"negative",                          "-1e4933"                    },
        {"6001 digits",                       "1" + std::string(6000, '0') },
    };
    // clang-format on
    for (const OverflowRow &row : rows) {
        SCOPED_TRACE(row.why);
        try {
            (void)TextToReal(row.text);
            ADD_FAILURE() << "no fault";
        } catch (const FloatFault &fault) {
            EXPECT_EQ(fault.Kind(), FaultKind::Overflow);
        }
    }
}

TEST(TextToReal, HugeTexts) {
    // Thousands of digits whose value is small: no overflow of an accumulation.
    EXPECT_EQ(TextToReal("1" + std::string(6000, '0') + "e-5119").Value, 0xc489476e229ed355p2863L)
        << "10^881";
    // Mathematically 10^10, but the bound on k goes before the digits, and k is -5990 here.
    EXPECT_EQ(TextToReal("1" + std::string(6000, '0') + "e-5990").Value, 0.0L) << "k <= -5120";
    // 7001 digits after the point against e7000 leave k = -1, and the zeros in front add nothing,
    // so the value is 5 * 10^-1.
    EXPECT_EQ(TextToReal("0." + std::string(7000, '0') + "5e7000").Value, 0.5L);
    EXPECT_EQ(TextToReal("0." + std::string(6000, '0') + "1e6000").Value, 0xcccccccccccccccdp-67L);
    // Fraction digits beyond the exponent clamp still decide the sign of k.
    EXPECT_EQ(TextToReal("0." + std::string(100000, '1') + "e99999999999999999999").Value,
              HUGE_VALL);
    // A clamp on the written exponent has to stay well clear of the number of fraction digits:
    // with 100000 of them, a clamp at 5120 would turn the infinity of the case before into k =
    // -94880 and so into 0.
    EXPECT_EQ(TextToReal("9." + std::string(100000, '9') + "e-99999999999999999999").Value, 0.0L);
    // 5000 significant digits, k in range: rounded correctly (1/3 - tiny rounds as 1/3 does).
    EXPECT_EQ(TextToReal("0." + std::string(5000, '3')).Value, 0xaaaaaaaaaaaaaaabp-65L);
    // More fraction digits than that: k <= -5120, so 0 whatever the digits.
    EXPECT_EQ(TextToReal("0." + std::string(200000, '3')).Value, 0.0L);

    // On the error path nothing faults: the integer saturates to +infinity.
    const TTextValue big = TextToReal(std::string(10000, '9') + "x");
    EXPECT_EQ(big.Value, HUGE_VALL);
    EXPECT_EQ(big.ErrorPos, 10001);
    const TTextValue bigNegative = TextToReal(std::string(1, '-') + std::string(5000, '7') + ".5 ");
    EXPECT_EQ(bigNegative.Value, HUGE_VALL);
    // The minus is 1 character, the sevens are 5000, then come the point and the 5, so the blank
    // is character 5004.
    EXPECT_EQ(bigNegative.ErrorPos, 5004);
    // The integer of the error path is the one of the digits read, point and sign dropped.
    EXPECT_EQ(TextToReal("-12345678901234567.8,").Value, 123456789012345678.0L);
}

TEST(TextToReal, EveryByteIsSafe) {
    for (int c = 0; c < 256; ++c) {
        // The byte under test is the second character, with a digit on both sides. It is appended
        // as a char, so the 0 byte is part of the string and the length stays 3.
        const std::string text = std::string("1") + static_cast<char>(c) + "2";
        SCOPED_TRACE(c);
        const TTextValue r = TextToReal(text);
        if (c >= '0' && c <= '9') {
            EXPECT_EQ(r.ErrorPos, 0);
        } else if (c == '.') {
            EXPECT_EQ(r.Value, 0x999999999999999ap-63L); // 1.2 rounded once
        } else if (c == 'e' || c == 'E') {
            EXPECT_EQ(r.Value, 100.0L);
        } else {
            // Any other byte ends the number, blanks and signs included, and leaves the 1 read
            // before it.
            EXPECT_EQ(r.ErrorPos, 2);
            EXPECT_EQ(r.Value, 1.0L);
        }
    }
}

// Up to 19 digits and |k| <= 27: the decimal value rounded once. Oracle: glibc's strtold, which
// rounds exactly (independent of the digit accumulation and the table of powers).
TEST(TextToReal, ShortTextsRoundOnce) {
    // A fixed seed, and only the engine's own output reduced with %. The standard fixes that
    // output, so the same texts come up with any library; the distributions of <random> give no
    // such promise.
    std::mt19937_64 gen(1234);
    for (int i = 0; i < 20000; ++i) {
        // At most 19 digits, since 10^19 - 1 is still below 2^64 and so exact in a 64-bit
        // significand; powers of ten up to 10^27 are exact too, because 5^27 is below 2^64. One
        // multiplication or division of the two then rounds once.
        const int digits = 1 + static_cast<int>(gen() % 19);
        std::string mantissa;
        for (int d = 0; d < digits; ++d) {
            mantissa.push_back(static_cast<char>('0' + gen() % 10));
        }
        const int fraction = static_cast<int>(gen() % static_cast<unsigned>(digits + 1));
        // gen() % 55 - 27 is k, from -27 to 27; adding fraction makes up for the places the point
        // takes away. With 1234, two fraction digits and k = -3 the text is 12.34e-1, that is 1234
        // * 10^-3.
        const int exponent = static_cast<int>(gen() % 55) - 27 + fraction;
        std::string text = mantissa;
        text.insert(text.end() - fraction, '.');
        text += 'e';
        text += std::to_string(exponent);
        SCOPED_TRACE(text);
        const TTextValue r = TextToReal(text);
        EXPECT_EQ(r.ErrorPos, 0);
        // strtold takes its decimal point from the C locale in force, so the comparison needs one
        // that uses a point, as the start-up locale does.
        EXPECT_EQ(r.Value, std::strtold(text.c_str(), nullptr));
    }
}

// A number within a longer text (a formula's): where it ends.
struct LengthRow {
    const char *why;
    std::string_view text;
    // Characters from the start of the text, 0 when no number starts there. The exponent counts
    // only if a digit follows it, so 2e+x gives 1 and not 3. The rules are stricter than those of
    // TextToReal, which takes a sign, leading blanks, a lone point and e5 without an error.
    std::size_t length;
};

// clang-format off
constexpr LengthRow kLengthRows[] = {
    {"digits, then an operator",               "2.5*x",   3},
    {"a point with digits on one side",        "5.+1",    2},
    {"digits after the point only",            ".5",      2},
    {"an exponent with a sign and digits",     "2e-3+x",  4},
    {"capital E",                              "1E2",     3},
    {"an exponent letter without digits",      "2e",      1},
    {"an exponent sign without digits",        "2e+x",    1},
    {"a point alone is no number",             ".",       0},
    {"an exponent alone is no number",         "e5",      0},
    {"no sign: the formula's minus is its own", "-1",     0},
    {"no blank before it",                     " 1",      0},
    {"a second point ends it",                 "1.2.3",   3},
    {"a blank ends it",                        "12 3",    2},
    {"the whole text",                         "0.25e+10", 8},
    {"nothing",                                "",        0},
};

// clang-format on

TEST(NumberLength, WhereANumberInALongerTextEnds) {
    for (const LengthRow &row : kLengthRows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(NumberLength(row.text), row.length);
    }
}

} // namespace
