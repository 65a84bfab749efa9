// A formula typed for the surface: its values, its faults, its syntax errors, and the built-in
// function's formula drawing the built-in function's pixels.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>

#include "../drawing/drawing_fixture.h"
#include "Formula.h"
#include "Frame.h"
#include "SurfaceFunction.h"
#include "Sweep.h"
#include "borrowed_surface.h"
#include "sweep_values.h"

namespace {

// Compiles the text anew on each call and evaluates it once. Nothing is caught here: a syntax
// error (TFormulaError) or a fault of the sample (FloatFault) leaves as an exception and fails the
// calling test, so it suits only formulas that must give a value.
double ZOf(const char *text, double x, double y) {
    TFormula formula(text);
    return formula.Z(Real6::FromDouble(x), Real6::FromDouble(y)).ToDouble();
}

// The value rounded to Real6 as a sample's result is.
double AsReal6(long double value) { return Real6::FromExtended(value).ToDouble(); }

// One formula at one point. The `why` text names the row in a failure message through
// SCOPED_TRACE. An `expected` of exactly 0 is compared without a tolerance, every other value with
// a relative one.
struct ValueRow {
    const char *why;
    const char *text;
    double x, y;
    long double expected; // worked out by hand or in extended precision here, not by muParser
};

// clang-format off
const ValueRow kValueRows[] = {
    {"saddle",                         "x^2-y^2",          3, 1,     8},
    {"unary minus below the power",    "-x^2",             3, 0,     -9},
    {"power right to left",            "2^3^2",            0, 0,     512},
    {"parentheses",                    "(x+1)*(y-2)",      2, 5,     9},
    {"division",                       "x/y",              1, 4,     0.25},
    {"unary plus and minus in a row",  "x--y",             3, 2,     5},
    {"numbers as the fields read them", "0.5e1+.25+3.",    0, 0,     8.25},
    {"exponent needs digits: 2*e",     "2*e",              0, 0,     2 * 2.718281828459045235360L},
    {"pi",                             "pi",               0, 0,     3.141592653589793238463L},
    {"ln is natural",                  "ln(e^2)",          0, 0,     2},
    {"log is base 10",                 "log(1000)",        0, 0,     3},
    {"sqrt and abs",                   "sqrt(abs(x))",     -16, 0,   4},
    {"sin of pi/6",                    "sin(pi/6)",        0, 0,     0.5},
    {"cos and tan",                    "cos(0)+tan(0)",    0, 0,     1},
    {"inverse functions",              "asin(1)+acos(1)+atan(1)", 0, 0, 1.5707963267948966192L + 0.7853981633974483096L},
    {"hyperbolic",                     "cosh(x)-sinh(x)-exp(-x)+tanh(0)", 1, 0, 0},
    {"blanks between tokens",          " x * 2 + y ",      1.5, 1,   4},
    {"paraboloid at a Real6 point",    "x^2+y^2",          0.1, 0.2, 0.1L * 0.1L + 0.2L * 0.2L},
    {"** is the power",                "x**2",             3, 0,     9},
    {"** right to left",               "2**3**2",          0, 0,     512},
    {"** and ^ mixed, right to left",  "2^3**2+2**3^2",    0, 0,     1024},
    {"unary minus below **",           "-x**2",            3, 0,     -9},
    {"** above * and a signed exponent", "2*x**-1",        4, 0,     0.5},
    {"** with blanks around it",       "x ** 0.5",         2.25, 0,  1.5},
    {"x**3 is x^3 to the bit",         "x**3-x^3",         1.1, 0,   0},
    {"atan2 as the C library's",       "atan2(1, 2)",      0, 0,     std::atan2(1.0, 2.0)},
    {"atan2 takes y first",            "atan2(y, x)",      -1, 1,    3 * 0.7853981633974483096L},
    {"min",                            "min(x, y)",        2, -5,    -5},
    {"max",                            "max(x, y)",        2, -5,    2},
    {"floor goes down, ceil up",       "floor(-1.5)*10+ceil(-1.5)", 0, 0, -21},
    {"floor of an integer",            "floor(x)+ceil(x)", 3, 0,     6},
    {"sgn of a negative",              "sgn(x)",           -1e-30, 0, -1},
    {"sgn of a positive",              "sgn(x)",           1e30, 0,  1},
    {"sgn of zero",                    "sgn(x)",           0, 0,     0},
    {"hypot",                          "hypot(x, y)",      3, -4,    5},
    {"hypot does not overflow inside", "hypot(1e200, 1e200)/1e200", 0, 0, 1.4142135623730950488L},
    {"mod has the sign of a",          "mod(-7, 3)",       0, 0,     -1},
    {"mod ignores the sign of b",      "mod(7, -3)",       0, 0,     1},
    {"mod of fractions",               "mod(x, 2)",        7.5, 0,   1.5},
    {"mod as the C library's",         "mod(-5.3, 1.2)",   0, 0,     std::fmod(-5.3, 1.2)},
    {"functions nest",                 "max(min(x, 1), atan2(0, -1))", 5, 0, 3.141592653589793238463L},
};

// clang-format on

TEST(Formula, ValuesOfTheLanguage) {
    for (const ValueRow &row : kValueRows) {
        SCOPED_TRACE(row.why);
        // x and y pass through Real6 first, as the sweep hands them over.
        const double x = Real6::FromDouble(row.x).ToDouble();
        // ZOf converts x and y to Real6 once more; for a value that already went through Real6,
        // that second conversion has nothing left to round.
        const double y = Real6::FromDouble(row.y).ToDouble();
        const double z = ZOf(row.text, x, y);
        // A relative tolerance shrinks to nothing at 0, so these rows ask for the exact value. The
        // comparison takes -0.0 for 0.0 as well, so the sign of a zero is not checked.
        if (row.expected == 0) {
            EXPECT_EQ(z, 0.0);
        } else {
            // Real6 holds 40 significant bits, so 2^-38 of the value is two to four units in the
            // last place. At 0.5 that allows about 1.8e-12. The room is needed because x and y are
            // rounded too: for x^2+y^2 at 0.1 and 0.2, rounding the inputs can cost 2^-39, and
            // rounding the result and the expected value 2^-40 each.
            EXPECT_NEAR(z, AsReal6(row.expected), std::fabs(AsReal6(row.expected)) * 0x1p-38);
        }
    }
}

// One sample and the fault it must raise; nullopt means that Z must return a value. Two tests read
// the table: one asks Z for the kind of fault, the other asks Sample for a hole in the same
// places, so a new row is checked both ways.
struct FaultRow {
    const char *why;
    const char *text;
    double x, y;
    std::optional<FaultKind> fault;
};

// clang-format off
const FaultRow kFaultRows[] = {
    {"1/0 at a sample",                    "1/x",        0, 1,    FaultKind::DivisionByZero},
    {"1/0 folded into a constant",         "x+1/0",      1, 1,    FaultKind::DivisionByZero},
    {"ln(0) is minus infinity",            "ln(x)",      0, 0,    FaultKind::DivisionByZero},
    {"sqrt(-1)",                           "sqrt(-1)",   0, 0,    FaultKind::InvalidOperation},
    {"0/0",                                "x/y",        0, 0,    FaultKind::InvalidOperation},
    {"asin beyond 1",                      "asin(x)",    2, 0,    FaultKind::InvalidOperation},
    {"exp(1000)",                          "exp(1000)",  0, 0,    FaultKind::Overflow},
    {"finite but beyond Real6",            "x*1e30",     1e10, 0, FaultKind::Overflow},
    {"just below the Real6 limit fits",    "2^126",      0, 0,    std::nullopt},
    {"a number beyond double",             "1e400+x",    0, 0,    FaultKind::Overflow},
    {"division by zero reported first",    "1/x-1/x",    0, 0,    FaultKind::DivisionByZero},
    {"overflow before invalid",            "exp(1000)*x", 0, 0,   FaultKind::Overflow},
    {"an overflow inside a finite result", "exp(-exp(1000))", 0, 0, std::nullopt},
    {"underflow is no fault",              "exp(-1000)", 0, 0,    std::nullopt},
    {"mod by zero",                        "mod(x, y)",  1, 0,    FaultKind::InvalidOperation},
    {"sgn keeps a value that is none",     "sgn(sqrt(x))", -1, 0, FaultKind::InvalidOperation},
    {"atan2 of the origin is 0",           "atan2(y, x)", 0, 0,   std::nullopt},
    {"hypot beyond Real6",                 "hypot(2e38, x)", 1e38, 0, FaultKind::Overflow},
    {"min takes the number beside a NaN, as fmin", "min(sqrt(x), 1)", -1, 0, std::nullopt},
    {"** overflows as ^",                  "10**x",      400, 0,  FaultKind::Overflow},
    {"half an ulp below 2^127 overflows",  "2^127-2^86", 0, 0,    FaultKind::Overflow},
    {"just below that rounds to the top",  "2^127-2^86-2^74", 0, 0, std::nullopt},
};

// clang-format on

TEST(Formula, FaultsOfASample) {
    for (const FaultRow &row : kFaultRows) {
        SCOPED_TRACE(row.why);
        // The formula is compiled outside the try block: every text in the table must compile,
        // even one such as x+1/0 whose constant part can never give a value. Only the evaluation
        // may fault.
        TFormula formula(row.text);
        for (int time = 0; time < 2; ++time) { // the same fault for the same sample
            // Declared inside the loop so that the second evaluation starts from no fault.
            // Otherwise a fault kept from the first one would hide that the second did not raise
            // it.
            std::optional<FaultKind> fault;
            try {
                // The value is dropped, since only the exception matters here. An exception of
                // another type is not caught below and fails the test.
                formula.Z(Real6::FromDouble(row.x), Real6::FromDouble(row.y));
            } catch (const FloatFault &error) {
                fault = error.Kind();
            }
            // Two optionals are compared, so an unexpected fault and a missing one both fail.
            // Where several faults meet in one sample the row fixes which is told: 1/x-1/x at 0 is
            // infinity minus infinity, an invalid operation, yet the division by zero that came
            // first must be reported.
            EXPECT_EQ(fault, row.fault);
        }
    }
}

// The names as the "Unknown name" message lists them, written out here.
const std::string kNames = "x, y, pi, e, sin, cos, tan, asin, acos, atan, sinh, cosh, tanh, exp, "
                           "ln, log, sqrt, abs, atan2, min, max, floor, ceil, sgn, hypot, mod";

// Z tells of a fault by throwing, Sample by returning NaN. This holds the two to the same set of
// points, so a drawing that leaves out NaN samples leaves out just those at which Z would throw.
TEST(Formula, ASampleIsAHoleExactlyWhereZFaults) {
    for (const FaultRow &row : kFaultRows) {
        SCOPED_TRACE(row.why);
        TFormula formula(row.text);
        const Real6 x = Real6::FromDouble(row.x);
        const Real6 y = Real6::FromDouble(row.y);
        const double z = formula.Sample(x, y);
        if (row.fault) {
            EXPECT_TRUE(std::isnan(z)) << z;
        } else {
            // Comparing the 64 bits is stricter than comparing doubles: it tells -0.0 from 0.0 and
            // allows no rounding difference between the two ways to evaluate. Z cannot be expected
            // to throw here, as this branch is for rows without a fault.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(z),
                      std::bit_cast<std::uint64_t>(formula.Z(x, y).ToDouble()));
        }
    }
}

// Positions count from 1, and an error at the end of the text lies one past it: "(x+1" has four
// characters and its missing parenthesis is at 5. Position 0 stands for an error told without a
// place, such as an empty or too long text. The messages are built from kNames when the table is
// initialized, so kNames must stay defined above the table.
struct SyntaxRow {
    const char *why;
    std::string text;
    std::string message;
    int position;
};

// clang-format off
const SyntaxRow kSyntaxRows[] = {
    {"empty", "", "The formula is empty", 0},
    {"unknown variable", "x+z", "Unknown name \"z\" at character 3 (the names are " + kNames + ")", 3},
    {"unknown function", "foo(x)", "Unknown name \"foo\" at character 1 (the names are " + kNames + ")", 1},
    {"unbalanced parenthesis", "(x+1", "Missing \")\" at character 5 for the \"(\" at character 1", 5},
    {"unbalanced at the end", "sin(x", "Missing \")\" at character 6 for the \"(\" at character 4", 6},
    {"the inner parenthesis closed, the outer not", "atan2(1, (x+2)",
     "Missing \")\" at character 15 for the \"(\" at character 6", 15},
    {"two left open: the one a \")\" would close", "(x*(y+1",
     "Missing \")\" at character 8 for the \"(\" at character 4", 8},
    {"closing parenthesis alone", "x+1)", "Unexpected parenthesis \")\" at character 4", 4},
    {"an opening parenthesis after a value", "x(2)",
     "Unexpected parenthesis \"(\" at character 2: an operator must stand before it", 2},
    {"an opening parenthesis after parentheses", "(x) (y)",
     "Unexpected parenthesis \"(\" at character 5: an operator must stand before it", 5},
    {"empty parentheses", "()", "Nothing between the parentheses at character 2", 2},
    {"an operator before a closing parenthesis", "(x+)",
     "Missing value before the \")\" at character 4", 4},
    {"two operators in a row", "x*/2", "Unexpected operator \"/\" at character 3", 3},
    {"** after an operator", "x+**2", "Unexpected operator \"**\" at character 3", 3},
    {"a third star", "x***2", "Unexpected operator \"*\" at character 4", 4},
    {"an operator at the start", "^x", "Unexpected operator \"^\" at character 1", 1},
    {"nothing after the power", "x**", "Unexpected end of formula at character 4", 4},
    {"nothing after an operator", "x^2-", "Unexpected end of formula at character 5", 5},
    {"nothing after a sign", "x+-", "Unexpected end of formula at character 4", 4},
    {"a sign alone", "-", "Unexpected end of formula at character 2", 2},
    {"a value after a value", "2x", "Unexpected variable \"x\" at character 2", 2},
    {"a number after a number", "2 3",
     "Unexpected value \"3\" at character 3: an operator must stand before it", 3},
    {"a constant after a number", "2 pi",
     "Unexpected value \"pi\" at character 3: an operator must stand before it", 3},
    {"a function after a value", "sin(x)cos(y)",
     "Unexpected function \"cos\" at character 7: an operator must stand before it", 7},
    {"a function after a number", "1 sin(x)",
     "Unexpected function \"sin\" at character 3: an operator must stand before it", 3},
    {"a comma at the top", "1,5",
     "A comma outside a function's parentheses: the formula must give one value", 0},
    {"a comma in parentheses of no function", "(x,y)",
     "\",\" at character 3 is outside a function's arguments", 3},
    {"a comma in parentheses inside a function's", "sin((1,2))",
     "\",\" at character 7 is outside a function's arguments", 7},
    {"a comma first", ",x", "\",\" at character 1 is outside a function's arguments", 1},
    {"a missing first argument", "atan2(,1)", "Missing argument before the \",\" at character 7", 7},
    {"a missing last argument", "atan2(1,)", "Missing argument before the \")\" at character 9", 9},
    {"too many arguments", "sin(1,2)",
     "Too many parameters for function \"sin\" at character 8: it is written sin(x)", 8},
    {"too many arguments for two", "atan2(1, 2, 3)",
     "Too many parameters for function \"atan2\" at character 14: it is written atan2(y, x)", 14},
    {"too few arguments for two", "mod(x)", "Too few parameters for function \"mod\" at character 6", 6},
    {"non-ASCII letter", "x+\xC3\xA9",
     "Character 3 cannot stand in a formula: it may hold only letters, digits, blanks, "
     "+ - * / ^ ( ) , and .",
     3},
    {"bytes that are not UTF-8", "x\xFF\xFE",
     "Character 2 cannot stand in a formula: it may hold only letters, digits, blanks, "
     "+ - * / ^ ( ) , and .",
     2},
    {"a tab", "x\ty",
     "Character 2 cannot stand in a formula: it may hold only letters, digits, blanks, "
     "+ - * / ^ ( ) , and .",
     2},
    {"an assignment is no formula", "x=1",
     "Character 2 cannot stand in a formula: it may hold only letters, digits, blanks, "
     "+ - * / ^ ( ) , and .",
     2},
    {"a function without its argument", "2*sin",
     "The function \"sin\" at character 3 needs its argument in parentheses: sin(x)", 3},
    {"a function without its two arguments", "hypot 3",
     "The function \"hypot\" at character 1 needs its arguments in parentheses: hypot(a, b)", 1},
    {"a function without enough arguments", "1+sin()",
     "Too few parameters for function \"sin\" at character 7", 7},
    {"a point alone", "x+.", "Unknown name \".\" at character 3 (the names are " + kNames + ")", 3},
    {"100 000 characters", std::string(100000, 'x'),
     "The formula is longer than 1000 characters", 0},
    {"a long unknown name is shortened", std::string(900, 'q'),
     "Unknown name \"" + std::string(40, 'q') + "\u2026\" at character 1 (the names are " + kNames + ")",
     1},
};

// clang-format on

TEST(Formula, SyntaxErrorsSayWhatAndWhere) {
    for (const SyntaxRow &row : kSyntaxRows) {
        SCOPED_TRACE(row.why);
        try {
            // The constructor does the whole syntax check, so nothing has to be evaluated for the
            // error to appear.
            TFormula formula(row.text);
            // Reached only if the constructor did not throw. The failure is recorded without
            // ending the test, so the remaining rows are still tried.
            ADD_FAILURE() << "compiled";
        } catch (const TFormulaError &error) {
            // The row's message is a std::string, so this compares the characters and not two
            // pointers. The whole wording is fixed, including the number inside it, which must
            // agree with the position checked next.
            EXPECT_EQ(error.what(), row.message);
            EXPECT_EQ(error.Position(), row.position);
        }
    }
}

// Takes its length from the constant kMaxFormulaLength, while the test after it writes the limit
// out as a number; a changed constant therefore shows up there and not here.
TEST(Formula, TheLongestFormulaIsTaken) {
    std::string text = "x";
    // The text grows by two from a length of 1, so it stays odd. With a limit of 1000 it stops at
    // 999 characters, which hold 500 x's.
    while (text.size() + 2 <= kMaxFormulaLength) {
        text += "+x";
    }
    // With x = 1 the sum is the number of terms, so a term lost or cut off in a long text would
    // change the result: 999 characters must give 500.
    EXPECT_EQ(ZOf(text.c_str(), 1, 0), static_cast<double>((text.size() + 1) / 2));
}

// The limit on both sides: a sum of x's "x+x+...+x" padded with a blank to the length.
TEST(Formula, ATextOfAThousandCharactersIsTakenOneMoreIsNot) {
    struct Row {
        const char *why;
        std::size_t length;
        bool taken;
    };

    const Row rows[] = {
        {"exactly a thousand", 1000, true },
        {"one more",           1001, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        std::string text = "x";
        // For a length of 1000 this stops at 999 characters and one blank is still to be added.
        // For 1001 it fills the length exactly, so that text is refused for a term too many and
        // not for a trailing blank.
        while (text.size() + 2 <= row.length) {
            text += "+x";
        }
        const double terms = static_cast<double>((text.size() + 1) / 2);
        // The loop above never goes beyond row.length, so this can only add blanks and never cuts
        // a term away.
        text.resize(row.length, ' ');
        ASSERT_EQ(text.size(), row.length);
        if (row.taken) {
            EXPECT_EQ(ZOf(text.c_str(), 1, 0), terms);
            continue;
        }
        try {
            TFormula formula(text);
            ADD_FAILURE() << "compiled";
        } catch (const TFormulaError &error) {
            // what() returns a C string here, so the characters are compared with EXPECT_STREQ;
            // EXPECT_EQ on two C strings would compare their addresses.
            EXPECT_STREQ(error.what(), "The formula is longer than 1000 characters");
            EXPECT_EQ(error.Position(), 0);
        }
    }
}

// Random Real6 values over the whole range of magnitudes (2^-128 .. 2^126), either sign.
double RandomSample(std::mt19937_64 &random) {
    // The exponent is drawn evenly, and so every power of two gets the same share of samples.
    // Drawing the value itself evenly up to 2^127 would give almost nothing but huge numbers: half
    // of them would lie above 2^126.
    std::uniform_real_distribution<double> mantissa(1.0, 2.0);
    std::uniform_int_distribution<int> exponent(-128, 126);
    const double value = std::ldexp(mantissa(random), exponent(random));
    // The sign comes from a further draw. The value goes through Real6 and back, so the caller
    // gets a number that Real6 can hold.
    return Real6::FromDouble(random() % 2 == 0 ? value : -value).ToDouble();
}

TEST(Formula, BuiltInFormulaGivesTheBuiltInValuesBitForBit) {
    TFormula formula(kBuiltInFormula);
    // A fixed seed repeats the same points on every run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937_64 random(24);
    std::uniform_real_distribution<double> near(-4.0, 4.0);
    for (int k = 0; k < 200000; ++k) {
        // Half near the origin, where the surface is drawn; half anywhere, huge arguments
        // included (there cos is cut to 0 by the built-in function and exp is already 0).
        const bool wide = k % 2 == 1;
        const Real6 x = Real6::FromDouble(wide ? RandomSample(random) : near(random));
        const Real6 y = Real6::FromDouble(wide ? RandomSample(random) : near(random));
        // An ASSERT, so that the first differing point ends the test instead of filling the log
        // with up to 200000 messages. The point is printed to be tried alone.
        ASSERT_EQ(formula.Z(x, y), FunctionZ(x, y)) << x.ToDouble() << ", " << y.ToDouble();
    }
    // Exact powers of two, which the random draws can hardly hit, tried on one axis at a time
    // while the other coordinate is a default Real6.
    for (const double huge : {0x1p31, 0x1p32, 0x1p63, 0x1p100, 0x1p126}) {
        const Real6 x = Real6::FromDouble(huge);
        EXPECT_EQ(formula.Z(x, Real6()), FunctionZ(x, Real6()));
        EXPECT_EQ(formula.Z(Real6(), x), FunctionZ(Real6(), x));
    }
}

// Whole drawings of the built-in function and of its formula.
class FormulaDrawing : public HeadlessView {
  protected:
    // The picture and how the run ended ("" or the fault's message).
    std::pair<std::vector<std::uint8_t>, std::string> Draw(const TParameterTexts &texts,
                                                           TSurfaceFunction *function) {
        // All runs of a test share the fixture's one view, so it is prepared anew before each of
        // them.
        PrepareView(view);
        std::string fault;
        try {
            // A null function stands for the built-in one; the tests use that run as the reference
            // for the formula's.
            RunDrawing(texts, view, limits, {}, BorrowedSurface(function));
        } catch (const FloatFault &error) {
            // The fault is kept as part of the result instead of failing the test. Two runs are
            // then equal only if they end in the same way and leave the same pixels up to that
            // point.
            fault = error.what();
        }
        // The pixels are returned by value, so the next run on the same view does not change a
        // picture kept for comparison.
        return {Pixels(), fault};
    }
};

TEST_F(FormulaDrawing, BuiltInFormulaDrawsTheBuiltInPixels) {
    TFormula formula(kBuiltInFormula);
    const auto builtIn = Draw(kDefaultParameterTexts, nullptr);
    EXPECT_EQ(Draw(kDefaultParameterTexts, &formula), builtIn);
    // Without this the comparison above could hold between two drawings that both broke off with
    // the same fault.
    EXPECT_EQ(builtIn.second, "");

    std::mt19937_64 random(2024);
    const auto text = [&random](double low, double high) {
        char buffer[32];
        // Three significant digits, as the parameters are handed over as texts: -123.456 becomes
        // "-123", and bounds of the far runs come out in exponent form, such as "-5.68e+11".
        std::snprintf(buffer, sizeof buffer, "%.3g",
                      std::uniform_real_distribution<double>(low, high)(random));
        return std::string(buffer);
    };
    for (int k = 0; k < 300; ++k) {
        TParameterTexts texts = kDefaultParameterTexts;
        texts[TParameter::EditAlfa] = text(-360, 360);
        texts[TParameter::EditBeta] = text(-90, 90);
        texts[TParameter::EditD] = text(0.5, 30);
        // Every tenth run, 30 of the 300, takes bounds up to 1e12. The lower bounds are drawn
        // below 0 and the upper ones above it, so they are in order and the range takes in the
        // origin.
        const double reach = k % 10 == 0 ? 1e12 : 4; // some far beyond the surface's bump
        texts[TParameter::EditBoundX1] = text(-reach, 0);
        texts[TParameter::EditBoundX2] = text(0, reach);
        texts[TParameter::EditBoundY1] = text(-reach, 0);
        texts[TParameter::EditBoundY2] = text(0, reach);
        SCOPED_TRACE(k);
        const auto expected = Draw(texts, nullptr);
        // Compares the pixels together with the fault's message, so random parameters that make
        // the built-in drawing fault are no trouble: the formula's must then fault alike.
        ASSERT_EQ(Draw(texts, &formula), expected);
    }
}

// z = sqrt(1 - x^2 - y^2) where that is defined and 0 beyond: the hemisphere with a brim, the
// test's own, defined everywhere.
class BrimmedHemisphere : public TSurfaceFunction {
  public:
    // Inside the unit circle this is the formula's own value; beyond it the clamped 0 keeps the
    // square root defined. At x = y = 0.5 it gives sqrt(0.5), about 0.707, and at the corner x = y
    // = 1 it gives 0 where the formula has a hole.
    Real6 Z(Real6 x, Real6 y) override { return Real6::FromDouble(std::sqrt(Cap(x, y))); }

    static double Cap(Real6 x, Real6 y) {
        const double xd = x.ToDouble();
        const double yd = y.ToDouble();
        // The order of the subtractions follows sqrt(1-x^2-y^2) from left to right. Close to the
        // circle, as at 0.6 and 0.8, rounding decides the sign, so another grouping could put a
        // point on the other side of the edge.
        return std::max(0.0, (1.0 - xd * xd) - yd * yd);
    }
};

TEST_F(FormulaDrawing, AHemisphereLeavesOutExactlyTheSegmentsWithAnUndefinedEnd) {
    TParameterTexts texts = kDefaultParameterTexts;
    for (const TParameter field : {TParameter::EditBoundX1, TParameter::EditBoundY1}) {
        texts[field] = "-1";
    }
    for (const TParameter field : {TParameter::EditBoundX2, TParameter::EditBoundY2}) {
        texts[field] = "1";
    }
    // The grid, and where 1 - x^2 - y^2 < 0 for x and y as the function sees them (through
    // Real6), as the test works them out.
    const std::vector<double> xs = SweepValues(-1, 1, kDefaultSteps);
    const std::vector<double> ys = xs;
    // Says whether grid point (i, j) has a value. It must keep the same Real6 rounding and the
    // same order of subtractions as Cap, or points on the edge would be sorted differently from
    // the drawing.
    const auto defined = [&](std::size_t i, std::size_t j) {
        const double x = Real6::FromDouble(xs[i]).ToDouble();
        const double y = Real6::FromDouble(ys[j]).ToDouble();
        return (1.0 - x * x) - y * y >= 0.0;
    };
    std::int64_t undefined = 0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        for (std::size_t j = 0; j < ys.size(); ++j) {
            undefined += defined(i, j) ? 0 : 1;
        }
    }

    // Every segment of the brimmed surface, in drawing order; those of the hemisphere are the
    // ones whose two ends are defined.
    BrimmedHemisphere brimmed;
    // A second drawing object, so that the segments of the brimmed surface are recorded apart from
    // those the fixture's view records later.
    TDraw3D whole;
    PrepareView(whole);
    whole.Segments = std::make_unique<TSegmentRecord>();
    ASSERT_FALSE(DrawFrame(texts, BorrowedSurface(&brimmed), {}, whole));
    const std::vector<TSegment> &all = whole.Segments->Segments();
    // The loops below index this list by counting, so it has to be complete: one segment missing
    // would shift all after it. A grid of 50 by 50 has 50 curves of 49 segments each way, 4900 in
    // all. The test must end here on a mismatch, as all[k] could otherwise run past the end.
    ASSERT_EQ(all.size(), 2 * xs.size() * (ys.size() - 1)) << "every segment on the bitmap";
    std::vector<TSegment> expected;
    // One index runs through both groups of curves. It advances for skipped segments too, since it
    // counts places in the full list and not the segments kept.
    std::size_t k = 0;
    for (std::size_t i = 0; i < xs.size(); ++i) { // curves of constant x
        for (std::size_t j = 0; j + 1 < ys.size(); ++j, ++k) {
            // Segment k runs from (i, j) to (i, j + 1); one undefined end is enough to drop it.
            if (defined(i, j) && defined(i, j + 1)) {
                expected.push_back(all[k]);
            }
        }
    }
    // The second group swaps the loops: j now picks the curve and i moves along it. This must stay
    // after the constant x curves, to match the order in which the segments were recorded.
    for (std::size_t j = 0; j < ys.size(); ++j) { // curves of constant y
        for (std::size_t i = 0; i + 1 < xs.size(); ++i, ++k) {
            if (defined(i, j) && defined(i + 1, j)) {
                expected.push_back(all[k]);
            }
        }
    }

    TFormula hemisphere("sqrt(1-x^2-y^2)");
    view.Segments = std::make_unique<TSegmentRecord>();
    TSampleCount samples;
    ASSERT_FALSE(DrawFrame(texts, BorrowedSurface(&hemisphere), {}, view, samples));
    // Compares the segments themselves and their order, not just how many there are. The defined
    // ones must also lie where the brimmed surface put them, so a hole must not move its
    // neighbours.
    EXPECT_EQ(view.Segments->Segments(), expected);
    // 2500 is 50 times 50: each grid point counts once, although a curve of constant x and one of
    // constant y both pass through it.
    EXPECT_EQ(samples.samples, 2500);
    EXPECT_EQ(samples.undefined, undefined);
    // Makes sure that the test had holes to check. The corners guarantee some: at x = y = -1 the
    // root is taken of 1 - 1 - 1 = -1.
    EXPECT_GT(undefined, 0);
}

TEST_F(FormulaDrawing, AnUndefinedSampleIsAHoleNotAFault) {
    // sqrt(-x) is undefined once the sweep passes x = 0: the curves of constant x before it are
    // drawn and the drawing goes on.
    TFormula formula("sqrt(-x)");
    const auto [pixels, fault] = Draw(kDefaultParameterTexts, &formula);
    // Draw turns a FloatFault into a message, so an empty one shows that the run went past the
    // undefined samples to its end.
    EXPECT_EQ(fault, "");
    // The empty message alone would also fit a drawing that left everything out, so at least one
    // byte of the picture must differ from white.
    EXPECT_TRUE(
        std::any_of(pixels.begin(), pixels.end(), [](std::uint8_t b) { return b != kWhite; }));
}

} // namespace
