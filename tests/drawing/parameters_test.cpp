// Reading the eleven fields, checking them, and deriving the upper window limit.

#include <cmath>
#include <string>
#include <string_view>

#include "drawing_fixture.h"
#include "fault.h"

namespace {

using P = TParameter;

// Follows the parameter texts along three paths. ReadParameters stores them one after another in
// the view, the Bound limits and the two angles, and faults at the first value that does not fit.
// CheckParameterTexts only judges whether each text is a number and throws for the first that is
// not. UpdateWindowLimits takes three window limits and the client size, stores the limits with
// the derived fourth in the view, and returns that fourth as text, or nothing when a text is
// invalid.
class Parameters : public HeadlessView {};

TEST_F(Parameters, DefaultsPassThroughTheirTypes) {
    Real6 alfa;
    Real6 beta;
    // Starts at -1 so that the 0 expected at the end proves ReadParameters wrote it.
    std::int32_t errorPos = -1;
    ReadParameters(kDefaultParameterTexts, view, alfa, beta, errorPos);
    // Window and function limits carry 40 significant bits; the distance keeps full precision.
    EXPECT_EQ(view.WinX1, Real6::FromExtended(-3.8L).ToDouble());
    // The leading 1 and 39 fraction bits make the 40. For -3.8 the bits cut off are less than half
    // a unit, so the magnitude shrinks; for 3.2 below they are more than half, so the last digit
    // goes up from 9 to a.
    EXPECT_EQ(view.WinX1, -0x1.e666666666p+1); // -3.7999999999992724
    EXPECT_EQ(view.WinX2, 0x1.999999999ap+1);  // 3.2000000000007276
    EXPECT_EQ(view.WinY1, -3.0);
    EXPECT_EQ(view.WinY2, 0x1.ab851eb852p+0); // 1.6700000000000728
    EXPECT_EQ(BoundX1, -2.5);
    EXPECT_EQ(BoundX2, 2.5);
    EXPECT_EQ(BoundY1, -2.5);
    EXPECT_EQ(BoundY2, 2.5);
    EXPECT_EQ(view.Dist, 7.0);
    EXPECT_EQ(alfa.ToDouble(), 30.0);
    EXPECT_EQ(beta.ToDouble(), 30.0);
    EXPECT_EQ(errorPos, 0);
}

TEST_F(Parameters, DistanceKeepsFullDoublePrecision) {
    Real6 alfa;
    Real6 beta;
    std::int32_t errorPos = 0;
    // The same text goes into two fields, so the differing results can only come from the types
    // they pass through: the distance is the double nearest 0.1, the window limit is 0.1 rounded
    // to 40 bits.
    ReadParameters(Texts({
                       {P::EditD,  "0.1"},
                       {P::EditX1, "0.1"}
    }),
                   view, alfa, beta, errorPos);
    EXPECT_EQ(view.Dist, 0.1);
    EXPECT_EQ(view.WinX1, 0.10000000000002274);
}

TEST_F(Parameters, EachFieldIsReadIntoItsOwnTarget) {
    Real6 alfa;
    Real6 beta;
    std::int32_t errorPos = 0;
    // Eleven different values, given by position, so two swapped fields would show. The order is
    // that of the parameters: four window limits, four function limits, distance, then the two
    // angles.
    ReadParameters({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}, view, alfa, beta,
                   errorPos);
    EXPECT_EQ(view.WinX1, 1.0);
    EXPECT_EQ(view.WinX2, 2.0);
    EXPECT_EQ(view.WinY1, 3.0);
    EXPECT_EQ(view.WinY2, 4.0);
    EXPECT_EQ(BoundX1, 5.0);
    EXPECT_EQ(BoundX2, 6.0);
    EXPECT_EQ(BoundY1, 7.0);
    EXPECT_EQ(BoundY2, 8.0);
    EXPECT_EQ(view.Dist, 9.0);
    EXPECT_EQ(alfa.ToDouble(), 10.0);
    EXPECT_EQ(beta.ToDouble(), 11.0);
}

struct OverflowRow {
    const char *why;
    P field;
    const char *text;
    bool faults;
};

// The field decides the range. Limits and angles pass through Real6, whose largest magnitude lies
// between 1e38 and 2e38 by these rows, while the distance may use the whole double range, up to
// about 1.8e308.
constexpr OverflowRow kOverflowRows[] = {
    {"1e38 fits a function limit",          P::EditBoundX2, "1e38",   false},
    {"1e39 is beyond the 40-bit real type", P::EditBoundX2, "1e39",   true },
    {"infinity in a window limit",          P::EditX1,      "1e5120", true },
    {"1e39 is an ordinary distance",        P::EditD,       "1e39",   false},
    {"beyond the double range",             P::EditD,       "1e309",  true },
    {"an angle goes through Real6 too",     P::EditBeta,    "-2e38",  true },
};

TEST_F(Parameters, OverflowStopsAtTheFieldAndKeepsEarlierTargetsNew) {
    for (const OverflowRow &row : kOverflowRows) {
        SCOPED_TRACE(row.why);
        // None of the defaults is -1, so a target still holding it was not written. They are set
        // again for each row because the row before may have stored new values.
        view.Dist = -1.0;
        BoundY2 = -1.0;
        view.WinX2 = -1.0;
        Real6 alfa;
        Real6 beta;
        std::int32_t errorPos = 0;
        const TParameterTexts texts = Texts({
            {row.field, row.text}
        });
        if (!row.faults) {
            EXPECT_NO_THROW(ReadParameters(texts, view, alfa, beta, errorPos));
            continue;
        }
        try {
            ReadParameters(texts, view, alfa, beta, errorPos);
            ADD_FAILURE() << "no fault";
        } catch (const FloatFault &fault) {
            EXPECT_EQ(fault.Kind(), FaultKind::Overflow);
        }
        // Targets read before the failing field are new, the ones after it old.
        const int failing = static_cast<int>(row.field);
        // Each line compares two truths: the target holds its new value exactly when its field
        // comes before the failing one. With EditBoundX2 failing, WinX2 is already
        // 3.2000000000007276, but BoundY2 and Dist are still -1. This needs the enumerators to be
        // in reading order.
        EXPECT_EQ(view.WinX2 == 3.2000000000007276, failing > static_cast<int>(P::EditX2));
        EXPECT_EQ(BoundY2 == 2.5, failing > static_cast<int>(P::EditBoundY2));
        EXPECT_EQ(view.Dist == 7.0, failing > static_cast<int>(P::EditD));
    }
}

struct TextRow {
    const char *why;
    const char *text;
    bool valid;
};

constexpr TextRow kTextRows[] = {
    {"plain decimal",                  "2.5",    true },
    {"blanks before the number",       "  -2.5", true },
    {"blank after the number",         "-2.5 ",  true },
    {"point alone is zero",            ".",      true },
    {"exponent",                       "3e1",    true },
    {"comma as decimal point",         "-3,8",   false},
    {"second point",                   "1.2.3",  false},
    {"empty text",                     "",       false},
    {"only blanks",                    "   ",    false},
    {"tab before the number",          "\t2",    false},
    {"sign alone",                     "-",      false},
    {"blank inside the number",        "- 2",    false},
    {"exponent letter without digits", "3e",     false},
    {"a word",                         "ten",    false},
};

TEST_F(Parameters, OnlyTextsThatAreWhollyANumberPass) {
    for (const TextRow &row : kTextRows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(IsNumberText(row.text), row.valid);
        // The other ten fields keep their valid defaults, so EditBoundY1 is the only field the
        // exception can name.
        const TParameterTexts texts = Texts({
            {P::EditBoundY1, row.text}
        });
        if (row.valid) {
            EXPECT_NO_THROW(CheckParameterTexts(texts));
            continue;
        }
        try {
            CheckParameterTexts(texts);
            ADD_FAILURE() << "accepted";
        } catch (const TInvalidNumber &invalid) {
            EXPECT_EQ(invalid.Field(), P::EditBoundY1);
            EXPECT_EQ(std::string(invalid.what()),
                      "\"" + std::string(row.text) + "\" is not a valid number");
        }
    }
}

TEST_F(Parameters, ANumberBeyondTheRangeIsStillANumberForTheCheck) {
    // Checking reads no value: the text that is no number is reported, not an overflow.
    try {
        // EditX1 is read before EditX2, so a check that converted values would meet the huge
        // number first and never get to name EditX2.
        CheckParameterTexts(Texts({
            {P::EditX1, "1e5000"},
            {P::EditX2, "x"     }
        }));
        ADD_FAILURE() << "accepted";
    } catch (const TInvalidNumber &invalid) {
        EXPECT_EQ(invalid.Field(), P::EditX2);
    }
    EXPECT_TRUE(IsNumberText("1e5000"));
    view.WinX1 = 11.0;
    // The invalid second limit gives an empty result instead of a fault, and it is noticed before
    // the first limit is stored, so WinX1 stays 11.
    EXPECT_FALSE(UpdateWindowLimits(view, "1e5000", "x", "-3", 750, 500).has_value());
    EXPECT_EQ(view.WinX1, 11.0);
}

TEST_F(Parameters, ANulByteDoesNotCutTheMessageShort) {
    // The zero byte is appended as a string of length 1, since a literal converted from a char
    // pointer would end at it.
    const TInvalidNumber invalid(P::EditX1, std::string("-3.3", 4) + std::string(1, '\0') + "x");
    // The zero byte appears as U+FFFD, three bytes in UTF-8. Left as it was, it would end the C
    // string that what() returns, and the x and the rest of the sentence would be lost.
    EXPECT_EQ(std::string(invalid.what()), "\"-3.3\xEF\xBF\xBDx\" is not a valid number");
}

TEST_F(Parameters, EveryFieldIsChecked) {
    for (const TField &row : kFields) {
        SCOPED_TRACE(row.edit);
        TParameterTexts texts = kDefaultParameterTexts;
        // Only one field is wrong in each pass, as texts starts again from the defaults; a field
        // left out of the check would end in "accepted".
        texts[row.field].assign(1, 'x');
        try {
            CheckParameterTexts(texts);
            ADD_FAILURE() << "accepted";
        } catch (const TInvalidNumber &invalid) {
            EXPECT_EQ(invalid.Field(), row.field);
        }
    }
}

// "ab" x 3 -> "ababab"
std::string Times(std::string_view text, int count) {
    std::string repeated;
    for (int i = 0; i < count; ++i) {
        repeated += text;
    }
    return repeated;
}

// A character is a well-formed UTF-8 sequence, or one byte of a sequence that is not (which only
// the renderer's command line can bring).
TEST_F(Parameters, ALongTextIsQuotedByItsStartAndAnEllipsis) {
    const std::string forty(40, 'x');
    // 82 bytes in all, so the 40 characters that are kept are the first 80 bytes.
    const std::string fortyOneE = Times("\xC3\xA9", 41); // each one character, two bytes

    // The quoted text is what should stand between the quotation marks. For the 14 copies of E0 9F
    // BF each byte counts as one character, 42 in all; the 40 kept are 13 whole copies and one
    // more E0. For 39 stray bytes and two euro signs, the first euro is the 40th character and
    // stays whole, and the second is dropped.
    struct Row {
        const char *why;
        std::string text;
        std::string quoted;
    };

    // Added after the 40 characters kept, not counted among them.
    const std::string ellipsis = "\xE2\x80\xA6";
    const std::string euro = "\xE2\x82\xAC";
    // U+0800, U+D7FF, U+10000 and U+10FFFF: the edges of the well-formed ranges, next to the
    // overlong forms, the surrogates and the code points beyond Unicode.
    const std::string edges = "\xE0\xA0\x80\xED\x9F\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF";
    // clang-format off
    const Row rows[] = {
        {"40 characters stay whole",             forty,                         forty},
        {"41 characters lose the last",          forty + "y",                   forty + ellipsis},
        {"a pasted page",                        std::string(30000, '7') + "x", std::string(40, '7') + ellipsis},
        {"counted in characters, not bytes",     fortyOneE,                     fortyOneE.substr(0, 80) + ellipsis},
        {"the edges of the valid ranges",        Times(edges, 11),              Times(edges, 10) + ellipsis},
        {"stray continuation bytes, one each",   Times("\x94", 30000),          Times("\x94", 40) + ellipsis},
        {"an overlong form, byte by byte",       Times("\xC0\xAF", 21),         Times("\xC0\xAF", 20) + ellipsis},
        {"overlong below U+0800, byte by byte",  Times("\xE0\x9F\xBF", 14),     Times("\xE0\x9F\xBF", 13) + "\xE0" + ellipsis},
        {"a surrogate, byte by byte",            Times("\xED\xA0\x80", 14),     Times("\xED\xA0\x80", 13) + "\xED" + ellipsis},
        {"beyond U+10FFFF, byte by byte",        Times("\xF4\x90\x80\x80", 11), Times("\xF4\x90\x80\x80", 10) + ellipsis},
        {"a truncated sequence, byte by byte",   "\xE2\x82" + std::string(39, 'x'), "\xE2\x82" + std::string(38, 'x') + ellipsis},
        {"a valid sequence is never cut",        Times("\x94", 39) + euro + euro, Times("\x94", 39) + euro + ellipsis},
    };
    // clang-format on
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        const TInvalidNumber invalid(P::EditX1, row.text);
        EXPECT_EQ(std::string(invalid.what()), "\"" + row.quoted + "\" is not a valid number");
    }
}

TEST_F(Parameters, TheFirstInvalidFieldInReadingOrderIsReported) {
    try {
        // The later field is listed first, so the order of this list cannot be what decides.
        CheckParameterTexts(Texts({
            {P::EditBeta, "x"   },
            {P::EditY1,   "-3,0"}
        }));
        ADD_FAILURE() << "accepted";
    } catch (const TInvalidNumber &invalid) {
        EXPECT_EQ(invalid.Field(), P::EditY1);
    }
}

struct Y2Row {
    const char *why;
    const char *x1;
    const char *x2;
    const char *y1;
    int width;
    int height;
    const char *text;
};

// The upper limit is y1 + (x2 - x1) * height / width, which gives both axes the same scale. For
// the defaults that is -3 + 7 * 500 / 750 = 1.67; at 1000 x 500 it is -3 + 3.5 = 0.50. Reversed x
// limits make the difference negative: -3 - 4.67 = -7.67.
constexpr Y2Row kY2Rows[] = {
    {"defaults",                      "-3.8", "3.2",    "-3",  750,  500, "1.67" },
    {"wider window",                  "-4",   "4",      "-3",  750,  500, "2.33" },
    {"view enlarged to 1000 x 500",   "-3.8", "3.2",    "-3",  1000, 500, "0.50" },
    {"equal x limits give y1",        "2",    "2",      "-3",  750,  500, "-3.00"},
    {"reversed x limits go below y1", "3.2",  "-3.8",   "-3",  750,  500, "-7.67"},
    {"client height 0",               "-3.8", "3.2",    "-3",  750,  0,   "-3.00"},
    {"blanks around the numbers",     " -4 ", "4 ",     " -3", 750,  500, "2.33" },
    {"infinite result",               "-3.8", "1e5120", "-3",  750,  500, "+Inf" },
};

TEST_F(Parameters, DeriveY2KeepsTheViewsProportions) {
    for (const Y2Row &row : kY2Rows) {
        SCOPED_TRACE(row.why);
        // The returned text is rounded to two decimals; the view keeps the unrounded value.
        const auto text = UpdateWindowLimits(view, row.x1, row.x2, row.y1, row.width, row.height);
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(*text, row.text);
    }
}

TEST_F(Parameters, DeriveY2OfTheDefaultsIsTwoThirdsOfTheWidth) {
    ASSERT_TRUE(UpdateWindowLimits(view, "-3.8", "3.2", "-3", 750, 500));
    // The plain double nearest -3.8, not the value rounded to 40 bits that ReadParameters stores
    // for the same text.
    EXPECT_EQ(view.WinX1, -3.8);
    EXPECT_EQ(view.WinY2, 1.6666666666666667);
}

TEST_F(Parameters, DeriveY2WithATextThatIsNotANumberChangesNothing) {
    view.WinX1 = 11.0;
    view.WinY2 = 12.0;
    EXPECT_FALSE(UpdateWindowLimits(view, "-3,8", "3.2", "-3", 750, 500).has_value());
    // Here the last text is the bad one, so the first two limits must not have been stored before
    // it was checked.
    EXPECT_FALSE(UpdateWindowLimits(view, "-3.8", "3.2", "", 750, 500).has_value());
    EXPECT_EQ(view.WinX1, 11.0);
    EXPECT_EQ(view.WinY2, 12.0);
}

struct Y2FaultRow {
    const char *why;
    const char *x1;
    const char *x2;
    int height;
    FaultKind kind;
};

// An infinite operand is no fault by itself, as the +Inf row of kY2Rows shows; a finite value too
// large for a double is, and so is an operation without a defined result. In the last row both
// limits fit, but -3 + 2.7e308 * 500 / 750 is about 1.8e308, just above the largest double.
constexpr Y2FaultRow kY2FaultRows[] = {
    {"limit beyond the double range", "-1e309", "3.2",     500, FaultKind::Overflow        },
    {"infinity minus infinity",       "1e5120", "1e5120",  500, FaultKind::InvalidOperation},
    {"infinity times a height of 0",  "-3.8",   "1e5120",  0,   FaultKind::InvalidOperation},
    {"derived limit beyond range",    "-1e308", "1.7e308", 500, FaultKind::Overflow        },
};

TEST_F(Parameters, DeriveY2Faults) {
    for (const Y2FaultRow &row : kY2FaultRows) {
        SCOPED_TRACE(row.why);
        try {
            UpdateWindowLimits(view, row.x1, row.x2, "-3", 750, row.height);
            ADD_FAILURE() << "no fault";
        } catch (const FloatFault &fault) {
            EXPECT_EQ(fault.Kind(), row.kind);
        }
    }
}

} // namespace
