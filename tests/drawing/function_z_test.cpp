// FunctionZ: its table of values to 12 significant digits, exact symmetry, exact 1 at the
// origin and +0 (never -0) where the result is too small for Real6.

#include <cmath>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "SurfaceFunction.h"

namespace {

// Pins FunctionZ from four sides, and F is the shortcut for the checks that need only a double: it
// rounds both arguments to Real6, evaluates, and widens the result. The tests for tiny results and
// for symmetry call FunctionZ directly instead, because they compare the Real6 results themselves.
double F(double x, double y) {
    return FunctionZ(Real6::FromDouble(x), Real6::FromDouble(y)).ToDouble();
}

// One digit before the point and eleven after it make the 12. The longest finite result, such as
// -1.00000000000e-300, takes 19 characters, so 40 leave ample room.
std::string TwelveDigits(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.11e", v);
    return buf;
}

struct Row {
    const char *why;
    double x, y;
    const char *value; // 12 significant digits, as printed by "%.11e"
};

const Row kRows[] = {
    {"corner",                        2.5,  2.5,  "3.65302434678e-06" },
    {"corner, x negative",            -2.5, 2.5,  "3.65302434678e-06" },
    {"corner, y negative",            2.5,  -2.5, "3.65302434678e-06" },
    {"corner, both negative",         -2.5, -2.5, "3.65302434678e-06" },
    {"edge x",                        2.5,  0.0,  "1.91347156800e-03" },
    {"edge y",                        0.0,  2.5,  "1.92620381516e-03" },
    {"first ring along x",            1.0,  0.0,  "-2.40462049969e-01"},
    {"first ring along y",            0.0,  1.0,  "-1.53091865674e-01"},
    {"diagonal",                      1.0,  1.0,  "1.29944917699e-01" },
    {"half diagonal",                 0.5,  0.5,  "4.29042815937e-02" },
    {"mixed signs",                   -1.0, 0.5,  "-6.03940076949e-02"},
    {"just above the smallest Real6", 0.0,  9.4,  "2.97071418964e-39" },
};

TEST(FunctionZ, TableOfValuesToTwelveDigits) {
    for (const Row &row : kRows) {
        SCOPED_TRACE(row.why);
        // Compared as text, so a difference in sign, exponent or any printed digit fails, while
        // digits past the twelfth count only through rounding.
        EXPECT_EQ(TwelveDigits(F(row.x, row.y)), row.value);
    }
}

TEST(FunctionZ, OneAtTheOrigin) {
    EXPECT_EQ(F(0.0, 0.0), 1.0);
    EXPECT_EQ(F(-0.0, -0.0), 1.0);
}

TEST(FunctionZ, TooSmallGivesPositiveZero) {
    const struct {
        const char *why;
        double x, y;
    } rows[] = {
        {"r about -1.95e-44",      10.0,   0.0   },
        {"r about -6.13e-40",      9.5,    0.0   },
        {"far out",                1e10,   0.0   },
        {"far out, negative",      -1e10,  -3.0  },
        {"largest Real6 argument", 1.7e38, 1.7e38},
    };

    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        const Real6 z = FunctionZ(Real6::FromDouble(row.x), Real6::FromDouble(row.y));
        EXPECT_EQ(z, Real6{}) << "all six bytes 0";
        EXPECT_EQ(z.ToDouble(), 0.0);
        // -0.0 == 0.0 holds for doubles, so the comparison above cannot tell the two zeros apart;
        // the sign bit can.
        EXPECT_FALSE(std::signbit(z.ToDouble()));
    }
}

TEST(FunctionZ, SymmetricExactly) {
    for (int i = 0; i <= 50; ++i) {
        for (int j = 0; j <= 50; ++j) {
            // x runs from -2.5 to 2.5 and y from -3.0 to 3.5.
            const Real6 x = Real6::FromDouble(-2.5 + 0.1 * i);
            const Real6 y = Real6::FromDouble(-3.0 + 0.13 * j);
            // Negated after the rounding to Real6, so that mx mirrors the very x that FunctionZ
            // receives.
            const Real6 mx = Real6::FromDouble(-x.ToDouble());
            const Real6 my = Real6::FromDouble(-y.ToDouble());
            const Real6 z = FunctionZ(x, y);
            EXPECT_EQ(FunctionZ(mx, y), z);
            EXPECT_EQ(FunctionZ(x, my), z);
            EXPECT_EQ(FunctionZ(mx, my), z);
            EXPECT_LE(std::fabs(z.ToDouble()), 1.0);
        }
    }
}

} // namespace
