// RealToText: worked examples and the rules behind them (sign bit, the 18-digit
// expansion, only the first dropped digit decides, carries, infinities, padding).

#include <cfloat>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "TextConversion.h"

namespace {

// The sign comes from the sign bit and not from the rounded digits: -0.004 keeps its minus
// although only zeros are left, and so does -0.0. The infinities and NaN have no decimals but are
// padded like numbers: +Inf fills a width of 4 by itself, while Nan gets one blank.
struct Row {
    const char *why;
    // Literals without the L suffix are doubles, widened without change: 2.675 stands for the
    // double just below it, which is why its row ends in 7 and not 8.
    long double value;
    // The least length, filled with blanks on the left; a longer text stays whole.
    int width;
    // Brought into 0 to 18: the rows with -3 and 40 give what 0 and 18 would.
    int decimals;
    const char *text;
};

// First the value becomes 18 significant digits, or 17 decimals when it is below 10; only then is
// it cut to the decimals asked for, by the first dropped digit alone. For 0.995 the double is
// 0.99499999999999999556; at 17 decimals it rounds to 0.99500000000000000, the third decimal is 5,
// and the text is 1.00. For 9.995 the double is 9.99499999999999922, the third decimal stays 4,
// and the text is 9.99. An exact half in the first step goes to the even digit, but a 5 in the
// second goes up.
const Row kRows[] = {
  // Width 4, Decimals 2, as SetY2 calls it.
    {"the default WinY2",                                                        1.6666666666666667,       4, 2,  "1.67"                     },
    {"integer",                                                                  5.0L,                     4, 2,  "5.00"                     },
    {"negative",                                                                 -2.5L,                    4, 2,  "-2.50"                    },
    {"longer than the width: never cut",                                         12345.678,                4, 2,  "12345.68"                 },
    {"a 5 in the third decimal rounds up",                                       0.125L,                   4, 2,  "0.13"                     },
    {"the double nearest 2.675 lies below",                                      2.675,                    4, 2,  "2.67"                     },
    {"sign bit with a rounded magnitude of 0",                                   -0.004L,                  4, 2,  "-0.00"                    },
    {"negative zero",                                                            -0.0L,                    4, 2,  "-0.00"                    },
    {"zero",                                                                     0.0L,                     4, 2,  "0.00"                     },
    {"carry into a new digit",                                                   9.999L,                   4, 2,  "10.00"                    },
    {"EditX1 -4, EditX2 4, EditY1 -3",                                           2.3333333333333335,       4, 2,  "2.33"                     },
    {"view 1000 x 500",                                                          0.5L,                     4, 2,  "0.50"                     },
    {"+infinity",                                                                HUGE_VALL,                4, 2,  "+Inf"                     },
    {"-infinity",                                                                -HUGE_VALL,               4, 2,  "-Inf"                     },
    {"NaN, padded like any text",                                                NAN,                      4, 2,  " Nan"                     },
 // Only the third decimal of the 18-digit expansion decides.
    {"the double below 0.995: its expansion ends ...99999.55, rounds to ...500", 0.995,                    4, 2,
     "1.00"                                                                                                                                  },
    {"the double below 9.995",                                                   9.995,                    4, 2,  "9.99"                     },
    {"the double above 0.005",                                                   0.005,                    4, 2,  "0.01"                     },
    {"below the half",                                                           0.0049999999L,            4, 2,  "0.00"                     },
    {"4 then 9s: no double rounding",                                            0.0149999L,               4, 2,  "0.01"                     },
    {"tiny positive",                                                            1e-300L,                  4, 2,  "0.00"                     },
    {"tiny negative",                                                            -1e-300L,                 4, 2,  "-0.00"                    },
 // Magnitudes of 10 and more: 18 significant digits.
    {"ten",                                                                      10.0L,                    4, 2,  "10.00"                    },
    {"the double above 99.995: carry",                                           99.995,                   4, 2,  "100.00"                   },
    {"the double below 99.985",                                                  99.985,                   4, 2,  "99.98"                    },
    {"1e20 in full",                                                             1e20L,                    4, 2,  "100000000000000000000.00" },
    {"negative 1e20",                                                            -1e20L,                   4, 2,  "-100000000000000000000.00"},
    {"beyond 18 digits come zeros",                                              123456789012345678901.0L, 4, 2,  "123456789012345679000.00" },
 // Other widths and decimals.
    {"padding",                                                                  5.0L,                     8, 2,  "    5.00"                 },
    {"padding a negative",                                                       -5.0L,                    8, 1,  "    -5.0"                 },
    {"padding infinity",                                                         HUGE_VALL,                6, 2,  "  +Inf"                   },
    {"no decimals: no point",                                                    5.0L,                     0, 0,  "5"                        },
    {"no decimals, 5 rounds up",                                                 2.5L,                     0, 0,  "3"                        },
    {"no decimals, below 1",                                                     0.5L,                     0, 0,  "1"                        },
    {"negative decimals taken as 0",                                             1.5L,                     0, -3, "2"                        },
    {"one decimal",                                                              0.25L,                    0, 1,  "0.3"                      },
    {"17 decimals: all of the expansion",                                        0.1,                      0, 17, "0.10000000000000001"      },
    {"18 decimals: an exact zero added",                                         0.1,                      0, 18, "0.100000000000000010"     },
    {"more than 18 decimals taken as 18",                                        0.1,                      0, 40, "0.100000000000000010"     },
    {"x.5 at 10^17: to even (down)",                                             0x1p-18L,                 0, 18, "0.000003814697265620"     },
    {"x.5 at 10^17: to even (up)",                                               0x3p-18L,                 0, 18, "0.000011444091796880"     },
};

TEST(RealToText, Examples) {
    for (const Row &row : kRows) {
        SCOPED_TRACE(row.why);
        // Compared in full, so a missing blank in front or a lost minus before zeros fails the
        // row.
        EXPECT_EQ(RealToText(row.value, row.width, row.decimals), row.text);
    }
}

TEST(RealToText, LargestDoubleInFull) {
    // The exact digits begin 179769313486231570 8, so the 18th goes from 0 to 1. The 291 zeros
    // then fill the rest of the 309 places before the point, whatever digits the double has there.
    const std::string text = RealToText(DBL_MAX, 4, 2);
    // 1.79769313486231571e308: 18 significant digits, then zeros, 309 digits before the point.
    EXPECT_EQ(text, "179769313486231571" + std::string(291, '0') + ".00");
    // Both texts are far longer than the width of 4, so there is no padding and the minus is the
    // only difference.
    EXPECT_EQ(RealToText(-DBL_MAX, 4, 2), "-" + text);
    const std::string extended = RealToText(LDBL_MAX, 4, 2);
    // LDBL_MAX is about 1.19e4932, so 4933 digits stand before the point; the 3 more are the point
    // and two decimals. A buffer sized for the 309 digits of a double would not hold this.
    EXPECT_EQ(extended.size(), 4933u + 3u);
    // The exact digits go on with 502 after 118973149535723176, so the 18th digit goes up to 7.
    EXPECT_EQ(extended.substr(0, 18), "118973149535723177");
}

TEST(RealToText, WidthIsClampedTo255) {
    // 251 blanks and the four characters of 1.00.
    EXPECT_EQ(RealToText(1.0L, 100000, 2).size(), 255u);
    // A negative width means no padding; it is not turned into a left-aligned field, as a negative
    // width passed to printf through * would be.
    EXPECT_EQ(RealToText(1.0L, -7, 2), "1.00");
}

} // namespace
