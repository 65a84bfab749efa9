// Real6: byte layout, rounding to 40 bits (ties away from zero), the range limits, exact widening.

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "fault.h"
#include "real6.h"

namespace {

using Bytes = Real6::Bytes;

// Writes byte 0 first, so the strings in kByteRows read in storage order. Six pairs of digits,
// five blanks and the closing NUL take 18 of the 19 bytes of buf.
std::string Hex(const Bytes &b) {
    char buf[3 * 6 + 1];
    std::snprintf(buf, sizeof buf, "%02X %02X %02X %02X %02X %02X", b[0], b[1], b[2], b[3], b[4],
                  b[5]);
    return buf;
}

// Byte 0 is the exponent plus 129, bytes 1 to 5 hold the fraction from its low end up, and the top
// bit of byte 5 is the sign; the leading 1 of the significand is not stored. So -2.5 = -1.25 * 2^1
// has exponent byte 1 + 129 = 0x82, and its quarter is 0x20 in byte 5, which the sign bit turns
// into 0xA0.
struct ByteRow {
    const char *why;
    long double value;
    // nullptr asks only that the conversion does not fault; widened is then not looked at.
    const char *bytes; // from byte 0 on
    long double widened;
};

// With 39 stored bits the step above 1 is 2^-39, so 1 + 2^-40 is a tie, and the rows beside it
// move by 2^-63, the last bit of a 64-bit significand. At the bottom, rounding comes before the
// range check: 2^-128 - 2^-169 lies halfway between 2^-128 - 2^-168 and 2^-128, goes up to 2^-128
// and is kept, while the row just below it falls to +0.
const ByteRow kByteRows[] = {
    {"zero",                                  0.0L,                                 "00 00 00 00 00 00", 0.0L                 },
    {"negative zero becomes +0",              -0.0L,                                "00 00 00 00 00 00", 0.0L                 },
    {"one",                                   1.0L,                                 "81 00 00 00 00 00", 1.0L                 },
    {"minus one",                             -1.0L,                                "81 00 00 00 00 80", -1.0L                },
    {"minus 2.5",                             -2.5L,                                "82 00 00 00 00 A0", -2.5L                },
    {"0.1 rounds up",                         0.1L,                                 "7D CD CC CC CC 4C", 0xCCCCCCCCCDp-43L    },
    {"the double 0.1 gives the same",         0.1,                                  "7D CD CC CC CC 4C", 0xCCCCCCCCCDp-43L    },
    {"smallest magnitude 2^-128",             0x1p-128L,                            "01 00 00 00 00 00", 0x1p-128L            },
    {"smallest negative -2^-128",             -0x1p-128L,                           "01 00 00 00 00 80", -0x1p-128L           },
    {"largest 2^127 - 2^87",                  0x1p127L - 0x1p87L,                   "FF FF FF FF FF 7F", 0x1p127L - 0x1p87L   },
    {"most negative",                         -(0x1p127L - 0x1p87L),                "FF FF FF FF FF FF", -(0x1p127L - 0x1p87L)},
    {"just below the overflow tie",           0x1p127L - 0x1p86L - 0x1p63L,         "FF FF FF FF FF 7F",
     0x1p127L - 0x1p87L                                                                                                       },
    {"1.7e38 converts",                       1.7e38L,                              nullptr,             0.0L                 },
    {"tie goes away from zero",               1.0L + 0x1p-40L,                      "81 01 00 00 00 00", 1.0L + 0x1p-39L      },
    {"negative tie goes away from zero",      -(1.0L + 0x1p-40L),                   "81 01 00 00 00 80",
     -(1.0L + 0x1p-39L)                                                                                                       },
    {"just below a tie goes down",            1.0L + 0x1p-40L - 0x1p-63L,           "81 00 00 00 00 00", 1.0L                 },
    {"just above a tie goes up",              1.0L + 0x1p-40L + 0x1p-63L,           "81 01 00 00 00 00", 1.0L + 0x1p-39L      },
    {"carry into the exponent",               2.0L - 0x1p-41L,                      "82 00 00 00 00 00", 2.0L                 },
    {"2^-129 becomes +0",                     0x1p-129L,                            "00 00 00 00 00 00", 0.0L                 },
    {"-1e-40 becomes +0",                     -1e-40L,                              "00 00 00 00 00 00", 0.0L                 },
    {"tie below 2^-128 rounds up into range", 0x1p-128L - 0x1p-169L,                "01 00 00 00 00 00",
     0x1p-128L                                                                                                                },
    {"negative tie below 2^-128 too",         -(0x1p-128L - 0x1p-169L),             "01 00 00 00 00 80", -0x1p-128L           },
    {"just below that tie becomes +0",        0x1p-128L - 0x1p-169L - 0x1p-191L,    "00 00 00 00 00 00",
     0.0L                                                                                                                     },
    {"negative, just below that tie, +0",     -(0x1p-128L - 0x1p-169L - 0x1p-191L), "00 00 00 00 00 00",
     0.0L                                                                                                                     },
    {"extended subnormal becomes +0",         -LDBL_TRUE_MIN,                       "00 00 00 00 00 00", 0.0L                 },
};

TEST(Real6, BytesAndWidening) {
    for (const ByteRow &row : kByteRows) {
        SCOPED_TRACE(row.why);
        const Real6 r = Real6::FromExtended(row.value);
        if (row.bytes != nullptr) {
            EXPECT_EQ(Hex(r.GetBytes()), row.bytes);
            const long double back = r.ToExtended();
            EXPECT_EQ(back, row.widened);
            // EXPECT_EQ takes -0 and +0 as equal, so the sign of a zero needs its own check.
            EXPECT_FALSE(std::signbit(back) && back == 0.0L) << "never negative zero";
            // 40 significant bits fit into a double's 53, so this cast loses nothing and equality
            // can be exact.
            EXPECT_EQ(r.ToDouble(), static_cast<double>(row.widened));
        }
    }
}

// Only the exponent byte decides: the fraction bytes are filled in and 0x9A has the sign bit set,
// yet the value has to be +0.
TEST(Real6, ZeroExponentByteMeansZero) {
    const Real6 r = Real6::FromBytes({0x00, 0x12, 0x34, 0x56, 0x78, 0x9A});
    EXPECT_EQ(r.ToExtended(), 0.0L);
    EXPECT_FALSE(std::signbit(r.ToExtended()));
}

TEST(Real6, PointOneWidensToItsDecimal) {
    char buf[32];
    // 17 significant digits tell any two doubles apart. The tail comes from rounding 0.1 to 40
    // bits: the last bit is worth 2^-43 there and the value goes up by a fifth of it, about
    // 2.274e-14.
    std::snprintf(buf, sizeof buf, "%.17g", Real6::FromDouble(0.1).ToDouble());
    EXPECT_STREQ(buf, "0.10000000000002274");
}

struct FaultRow {
    const char *why;
    long double value;
    FaultKind kind;
};

// The largest value is 2^127 - 2^87, and 2^127 - 2^86 is the tie above it. Away from zero that is
// 2^127, whose exponent byte would be 127 + 129 = 256, one more than a byte holds.
// 1.7014118346039186e38 is the same boundary written as a decimal double.
const FaultRow kFaultRows[] = {
    {"2^127 - 2^86 rounds to 2^127", 0x1p127L - 0x1p86L,    FaultKind::Overflow        },
    {"negative boundary",            -(0x1p127L - 0x1p86L), FaultKind::Overflow        },
    {"1.7014118346039186e38",        1.7014118346039186e38, FaultKind::Overflow        },
    {"2^127",                        0x1p127L,              FaultKind::Overflow        },
    {"largest double",               DBL_MAX,               FaultKind::Overflow        },
    {"largest extended",             LDBL_MAX,              FaultKind::Overflow        },
    {"+infinity",                    HUGE_VALL,             FaultKind::Overflow        },
    {"-infinity",                    -HUGE_VALL,            FaultKind::Overflow        },
    {"NaN",                          NAN,                   FaultKind::InvalidOperation},
};

TEST(Real6, ConversionFaults) {
    for (const FaultRow &row : kFaultRows) {
        SCOPED_TRACE(row.why);
        try {
            (void)Real6::FromExtended(row.value);
            ADD_FAILURE() << "no fault";
        } catch (const FloatFault &fault) {
            EXPECT_EQ(fault.Kind(), row.kind);
        }
    }
    EXPECT_NO_THROW((void)Real6::FromDouble(1.7e38));
}

// Independent oracle: frexp, scale to 40 bits, roundl (halves away from zero).
long double Oracle(long double v) {
    // For v = 1 + 2^-40, f is 0.5 + 2^-41 and e is 1. Scaled by 2^40 that is 2^39 + 0.5, which
    // rounds to 2^39 + 1, and scaled back by 2^-39 it is 1 + 2^-39. The scaling only changes
    // exponents, so nothing is rounded twice.
    int e = 0;
    const long double f = std::frexp(v, &e); // v = f * 2^e, 0.5 <= |f| < 1
    const long double rounded = std::ldexp(std::round(std::ldexp(f, 40)), e - 40);
    // Compared after rounding, so that a value just under 2^-128 that rounds up to it is kept.
    return std::fabs(rounded) < 0x1p-128L ? 0.0L : rounded;
}

TEST(Real6, RandomDoublesRoundTrip) {
    std::mt19937_64 gen(20240601);
    // Reaches past both ends: exponents below -129 give zeros, and 127 gives magnitudes from 2^127
    // up, which fault.
    std::uniform_int_distribution<int> exponent(-140, 127);
    std::uniform_real_distribution<double> fraction(1.0, 2.0);
    for (int i = 0; i < 20000; ++i) {
        const double sign = (gen() & 1) ? -1.0 : 1.0;
        const double v = sign * std::ldexp(fraction(gen), exponent(gen));
        SCOPED_TRACE(v);
        Real6 r;
        try {
            r = Real6::FromDouble(v);
        } catch (const FloatFault &) {
            // A fault is right only from the tie above the largest value on, and RoundDouble has
            // to fault for the same input.
            EXPECT_GE(std::fabs(v), 0x1p127 - 0x1p86);
            EXPECT_THROW((void)Real6::RoundDouble(v), FloatFault);
            continue;
        }
        EXPECT_EQ(std::bit_cast<std::uint64_t>(Real6::RoundDouble(v)),
                  std::bit_cast<std::uint64_t>(r.ToDouble()));
        const long double back = r.ToExtended();
        EXPECT_EQ(back, Oracle(v));
        if (back != 0.0L) {
            // Half of the last kept bit is 2^-40 for values in [1, 2) and scales with the
            // exponent, so the error is at most 2^-40 of the magnitude.
            EXPECT_LE(std::fabs(back - v), std::fabs(v) * 0x1p-40L);
        } else {
            EXPECT_LT(std::fabs(v), 0x1p-128);
        }
        // A widened value has no more than 40 significant bits, so a second conversion has nothing
        // to round.
        EXPECT_EQ(Real6::FromExtended(back), r) << "converting the widened value again";
        EXPECT_EQ(Real6::FromDouble(r.ToDouble()), r);
    }
}

// RoundDouble against the conversion through the six bytes, bit for bit, where the rounding is
// decided: ties, carries into the exponent, the smallest and largest magnitudes, zeros,
// subnormals, and the values that fault (the same fault).
TEST(Real6, RoundDoubleIsTheRoundTrip) {
    const double tie = 1.0 + 0x1p-40; // exactly half of the last kept bit
    const double belowTie = 1.0 + 0x1p-40 - 0x1p-52;
    const double allOnes = 2.0 - 0x1p-52; // rounds up into the next binade
    const double smallest = 0x1p-128;
    // The nearest double below 2^-128. It and roundsToSmallest lie less than 2^-169 under that
    // bound, so rounding to 40 bits lifts both to 2^-128.
    const double justBelowSmallest = 0x1p-128 * (1.0 - 0x1p-53);
    const double roundsToSmallest = 0x1p-128 * (1.0 - 0x1p-42);
    const double largest = 0x1p127 - 0x1p87;
    const double values[] = {0.0,
                             -0.0,
                             1.0,
                             -1.0,
                             tie,
                             -tie,
                             belowTie,
                             allOnes,
                             -allOnes,
                             smallest,
                             -smallest,
                             justBelowSmallest,
                             -justBelowSmallest,
                             roundsToSmallest,
                             largest,
                             -largest,
                             Real6::kOverflowFrom,
                             -Real6::kOverflowFrom,
                             DBL_MAX,
                             0x1p-1074,
                             DBL_MIN,
                             HUGE_VAL,
                             -HUGE_VAL,
                             NAN,
                             0.1,
                             -2.5};
    for (const double v : values) {
        SCOPED_TRACE(v);
        // Stays empty when the conversion through the bytes does not fault. That conversion runs
        // first, so the result or fault to expect is known before RoundDouble is called.
        std::optional<FaultKind> expected;
        double oracle = 0.0;
        try {
            oracle = Real6::FromDouble(v).ToDouble();
        } catch (const FloatFault &fault) {
            expected = fault.Kind();
        }
        try {
            const double rounded = Real6::RoundDouble(v);
            EXPECT_FALSE(expected) << "no fault";
            EXPECT_EQ(std::bit_cast<std::uint64_t>(rounded), std::bit_cast<std::uint64_t>(oracle));
        } catch (const FloatFault &fault) {
            // ASSERT leaves the test here, because the next line reads *expected, which is
            // undefined for an empty optional.
            ASSERT_TRUE(expected) << "a fault the round trip does not have";
            EXPECT_EQ(fault.Kind(), *expected);
        }
    }
}

} // namespace
