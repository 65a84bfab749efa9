// The checked extended operations: which operand pairs fault and how, and the rounding rules
// (to double: nearest, ties to even; to a 32-bit integer: nearest, ties to even; Sin and Cos of
// 2^63 and more: 0; Rad(x) = (pi * x) * (1/180), pi first, both constants with a 64-bit
// significand).

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>

#include <gtest/gtest.h>

#include "extended.h"
#include "fault.h"

namespace {

using ext::Extended;

// An infinity as an operand is legal input: the table expects it to pass through without a fault
// unless the operation itself is invalid, as in inf - inf.
constexpr Extended kInf = HUGE_VALL;

// Lets a table row name its operation; Apply turns the name into the call.
enum class Op { Add, Sub, Mul, Div, Sqrt, ToDouble };

// One operation on one or two operands, with either the fault it must raise or the value it must
// give.
struct Row {
    const char *why;
    Op op;
    Extended a;
    Extended b;
    std::optional<FaultKind> fault; // nullopt: no fault, the result is `value`
    // Compared just when no fault is expected; the faulting rows hold 0 as a filler. Its sign
    // matters even for zero.
    Extended value;
};

// The values need a long double with a 64-bit significand and a wider exponent than double: 1e400L
// would otherwise be infinity already. DBL_MAX is 2^1024 - 2^971, so adding 2^970 lands halfway to
// 2^1024; the even neighbour is 2^1024, which overflows, while adding 2^969 falls back to DBL_MAX.
// Among the subnormals, 3 x 2^-1075 lies halfway between one and two units of 2^-1074 and goes to
// two, the even one.
const Row kRows[] = {
    {"1 / 0",                                            Op::Div,      1.0L,               0.0L,     FaultKind::DivisionByZero,   0              },
    {"-1 / -0",                                          Op::Div,      -1.0L,              -0.0L,    FaultKind::DivisionByZero,   0              },
    {"0 / 0",                                            Op::Div,      0.0L,               0.0L,     FaultKind::InvalidOperation, 0              },
    {"inf / inf",                                        Op::Div,      kInf,               -kInf,    FaultKind::InvalidOperation, 0              },
    {"largest / 0.5",                                    Op::Div,      LDBL_MAX,           0.5L,     FaultKind::Overflow,         0              },
    {"inf / 0 is inf",                                   Op::Div,      kInf,               0.0L,     std::nullopt,                kInf           },
    {"1 / inf is 0",                                     Op::Div,      1.0L,               kInf,     std::nullopt,                0.0L           },
    {"underflow is silent",                              Op::Div,      LDBL_TRUE_MIN,      4.0L,     std::nullopt,                0.0L           },
    {"inf - inf",                                        Op::Sub,      kInf,               kInf,     FaultKind::InvalidOperation, 0              },
    {"inf + -inf",                                       Op::Add,      kInf,               -kInf,    FaultKind::InvalidOperation, 0              },
    {"largest + largest",                                Op::Add,      LDBL_MAX,           LDBL_MAX, FaultKind::Overflow,         0              },
    {"-largest - largest",                               Op::Sub,      -LDBL_MAX,          LDBL_MAX, FaultKind::Overflow,         0              },
    {"inf + 1 is inf",                                   Op::Add,      kInf,               1.0L,     std::nullopt,                kInf           },
    {"largest * 2",                                      Op::Mul,      LDBL_MAX,           2.0L,     FaultKind::Overflow,         0              },
    {"0 * inf",                                          Op::Mul,      0.0L,               kInf,     FaultKind::InvalidOperation, 0              },
    {"inf * -2 is -inf",                                 Op::Mul,      kInf,               -2.0L,    std::nullopt,                -kInf          },
    {"smallest normal squared is 0",                     Op::Mul,      LDBL_MIN,           LDBL_MIN, std::nullopt,                0.0L           },
    {"sqrt(-1)",                                         Op::Sqrt,     -1.0L,              0,        FaultKind::InvalidOperation, 0              },
    {"sqrt(-inf)",                                       Op::Sqrt,     -kInf,              0,        FaultKind::InvalidOperation, 0              },
    {"sqrt(4)",                                          Op::Sqrt,     4.0L,               0,        std::nullopt,                2.0L           },
    {"sqrt(-0) is -0",                                   Op::Sqrt,     -0.0L,              0,        std::nullopt,                -0.0L          },
 // Extended to double: nearest, ties to even; overflow faults, underflow is silent.
    {"1e400 to double",                                  Op::ToDouble, 1e400L,             0,        FaultKind::Overflow,         0              },
    {"-1e400 to double",                                 Op::ToDouble, -1e400L,            0,        FaultKind::Overflow,         0              },
    {"largest double + half ulp: tie to even overflows", Op::ToDouble, DBL_MAX + 0x1p970L, 0,
     FaultKind::Overflow,                                                                                                         0              },
    {"largest double + less than half ulp",              Op::ToDouble, DBL_MAX + 0x1p969L, 0,        std::nullopt,
     DBL_MAX                                                                                                                                     },
    {"1e-400 to double is 0",                            Op::ToDouble, 1e-400L,            0,        std::nullopt,                0.0L           },
    {"infinity stays infinity",                          Op::ToDouble, -kInf,              0,        std::nullopt,                -kInf          },
    {"tie to even, down",                                Op::ToDouble, 1.0L + 0x1p-53L,    0,        std::nullopt,                1.0L           },
    {"tie to even, up",                                  Op::ToDouble, 1.0L + 0x3p-53L,    0,        std::nullopt,                1.0L + 0x1p-51L},
    {"subnormal tie to even",                            Op::ToDouble, 0x3p-1075L,         0,        std::nullopt,                0x1p-1073L     },
    {"half the smallest subnormal: 0",                   Op::ToDouble, 0x1p-1075L,         0,        std::nullopt,                0.0L           },
};

// Runs the row's operation and lets a FloatFault pass through to the test.
Extended Apply(const Row &row) {
    switch (row.op) {
    case Op::Add:
        return ext::Add(row.a, row.b);
    case Op::Sub:
        return ext::Sub(row.a, row.b);
    case Op::Mul:
        return ext::Mul(row.a, row.b);
    case Op::Div:
        return ext::Div(row.a, row.b);
    case Op::Sqrt:
        return ext::Sqrt(row.a);
    case Op::ToDouble:
        return ext::ToDouble(row.a);
    }
    // Each enumerator returns inside the switch, so this line is reached only for a value outside
    // the enumeration. An operation added to Op needs its own case, or its rows would be compared
    // with this 0.
    return 0;
}

// A row can fail in two ways, by a result where a fault is due or by a fault where a result is
// due, so each branch first checks that it is the expected one.
TEST(Extended, FaultsAndResults) {
    for (const Row &row : kRows) {
        SCOPED_TRACE(row.why);
        try {
            const Extended r = Apply(row);
            // Reached only if the call did not throw. The message reads the optional just when the
            // assertion fails, which is when it holds a value.
            ASSERT_FALSE(row.fault.has_value()) << "expected " << FaultMessage(*row.fault);
            EXPECT_EQ(r, row.value);
            // Needed beside the comparison because 0.0 == -0.0. Without it, a sqrt(-0) that gave
            // +0 would pass.
            EXPECT_EQ(std::signbit(r), std::signbit(row.value));
        } catch (const FloatFault &fault) {
            // Must stop the test here: the next line dereferences the optional, which is empty for
            // a row that expects a value.
            ASSERT_TRUE(row.fault.has_value()) << "unexpected " << fault.what();
            EXPECT_EQ(fault.Kind(), *row.fault);
        }
    }
}

// One value to round and the integer expected, or no integer if the rounded value does not fit.
struct IntRow {
    const char *why;
    Extended x;
    std::optional<std::int32_t> result; // nullopt: invalid operation
};

// The range is judged after rounding, which makes the two ends differ. 2^31 - 0.5 is a tie between
// the odd 2147483647 and the even 2^31, goes to 2^31 and no longer fits. -2^31 - 0.5 is a tie as
// well, but its even neighbour is -2^31, which does fit.
const IntRow kIntRows[] = {
    {"half to even, down",          2.5L,            2           },
    {"half to even, up",            3.5L,            4           },
    {"negative half to even",       -2.5L,           -2          },
    {"-0.5 to 0",                   -0.5L,           0           },
    {"0.5 to 0",                    0.5L,            0           },
    {"not a half",                  2.5000000001L,   3           },
    {"2^31 - 0.6",                  0x1p31L - 0.6L,  2147483647  },
    {"2^31 - 0.5 rounds to 2^31",   0x1p31L - 0.5L,  std::nullopt},
    {"2^31",                        0x1p31L,         std::nullopt},
    {"-2^31 fits",                  -0x1p31L,        INT32_MIN   },
    {"-2^31 - 0.5 rounds to -2^31", -0x1p31L - 0.5L, INT32_MIN   },
    {"-2^31 - 0.6",                 -0x1p31L - 0.6L, std::nullopt},
    {"infinity",                    kInf,            std::nullopt},
    {"NaN",                         NAN,             std::nullopt},
};

TEST(Extended, RoundToInt32) {
    for (const IntRow &row : kIntRows) {
        SCOPED_TRACE(row.why);
        try {
            const std::int32_t r = ext::RoundToInt32(row.x);
            // A returned number where a fault was due, such as a value clipped to the largest
            // integer, fails here.
            ASSERT_TRUE(row.result.has_value()) << "expected an invalid operation";
            EXPECT_EQ(r, *row.result);
        } catch (const FloatFault &fault) {
            ASSERT_FALSE(row.result.has_value()) << "unexpected fault";
            // Too large, infinite and NaN all give the same kind of fault; a result out of range
            // is not reported as an overflow.
            EXPECT_EQ(fault.Kind(), FaultKind::InvalidOperation);
        }
    }
}

TEST(Extended, SinCosOfHugeArgumentsAreZero) {
    // The limit itself belongs to the huge values, in both signs, and infinity is treated like
    // them instead of raising a fault. The cosine is 0 as well, not 1.
    for (const Extended x : {0x1p63L, -0x1p63L, 0x1p100L, LDBL_MAX, kInf, -kInf}) {
        SCOPED_TRACE(static_cast<double>(x));
        EXPECT_EQ(ext::Sin(x), 0.0L);
        EXPECT_EQ(ext::Cos(x), 0.0L);
    }
    const Extended below = 0x1p63L - 0x1p0L; // the largest extended below 2^63
    // Just below the limit the functions still compute: a cosine of 0 here would mean that the
    // cut-off starts too early.
    EXPECT_NE(ext::Cos(below), 0.0L);
    EXPECT_LE(std::fabs(ext::Sin(below)), 1.0L);
    // NaN is not caught by the rule for huge values and raises no fault: it comes back as NaN.
    EXPECT_TRUE(std::isnan(ext::Sin(static_cast<Extended>(NAN))));
}

TEST(Extended, SinCosAccurate) {
    // Zero is compared exactly, without a tolerance, since both results can be represented.
    EXPECT_EQ(ext::Sin(0.0L), 0.0L);
    EXPECT_EQ(ext::Cos(0.0L), 1.0L);
    // sin(pi rounded to extended) = -(rounding error of pi), about -5.0166e-20.
    const Extended expected = -0xece675d1fc8f8cbbp-128L;
    // For an argument pi + e with a tiny e, the sine is -e, so the result consists entirely of the
    // digits of pi that the constant could not hold. A sine that reduces its argument with a short
    // pi would lose them. The tolerance is two units in the last place of the expected value.
    EXPECT_LE(std::fabs(ext::Sin(ext::kPi) - expected), 0x1p-127L);
}

TEST(Extended, RadIsPiTimesDegreesTimesOneOver180) {
    // All 64 bits of the significand are written out, because the results of Rad below depend on
    // the last one.
    EXPECT_EQ(ext::kPi, 0xc90fdaa22168c235p-62L) << "nearest extended to pi";
    EXPECT_EQ(ext::kOneOver180, 1.0L / 180.0L);
    // (pi * 180) * (1/180) rounds twice and lands one unit in the last place below pi.
    EXPECT_EQ(ext::Rad(180.0L), 0xc90fdaa22168c234p-62L);
    // The same result in another form: the expected value is the direct neighbour of kPi towards
    // zero. Computing x / 180 * pi or using a double constant could end on a different neighbour.
    EXPECT_EQ(ext::Rad(180.0L), std::nextafter(ext::kPi, 0.0L));
    // Half of Rad(180) has the same significand with the exponent one lower, so the double
    // rounding leaves the same last bit.
    EXPECT_EQ(ext::Rad(90.0L), 0xc90fdaa22168c234p-63L);
    EXPECT_EQ(ext::Rad(30.0L), 0x860a91c16b9b2c23p-64L);
    // pi * 1 is exact, so here just the product with 1/180 is rounded.
    EXPECT_EQ(ext::Rad(1.0L), 0x8efa351294e9c8aep-69L);
}

// Pins the exact wording for each kind. EXPECT_STREQ compares the characters, not the pointers
// that what() returns.
TEST(FloatFault, Messages) {
    EXPECT_STREQ(FloatFault(FaultKind::InvalidOperation).what(),
                 "Invalid floating point operation");
    EXPECT_STREQ(FloatFault(FaultKind::DivisionByZero).what(), "Floating point division by zero");
    EXPECT_STREQ(FloatFault(FaultKind::Overflow).what(), "Floating point overflow");
}

} // namespace
