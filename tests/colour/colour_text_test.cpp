/*
 * Checks the reading of a #rrggbb text into a colour, and the exact message when it cannot be
 * read. ReadColourText returns both outcomes in one value: a good text gives a colour and an empty
 * `problem`, a bad one gives no colour and a message quoting the text. One table of rows covers
 * each outcome.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "colour_text.h"

namespace {

struct Colour {
    const char *why;
    std::string_view text;
    TRgb colour;
};

// clang-format off
constexpr Colour kColours[] = {
    {"red",                      "#ff0000", {255, 0, 0}},
    {"upper case",               "#FDE725", {253, 231, 37}},
    {"mixed case",               "#fDe725", {253, 231, 37}},
    {"black",                    "#000000", {0, 0, 0}},
    {"each byte in its place",   "#123456", {0x12, 0x34, 0x56}},
    {"digit 9 and letters a, f", "#9af9AF", {0x9a, 0xf9, 0xaf}},
};

// clang-format on

TEST(ReadColourText, Colours) {
    for (const Colour &row : kColours) {
        SCOPED_TRACE(row.why);
        const TColourReading reading = ReadColourText(row.text);
        // ASSERT, because the next line dereferences the optional; on failure the reader's own
        // message is printed.
        ASSERT_TRUE(reading.colour.has_value()) << reading.problem;
        EXPECT_EQ(*reading.colour, row.colour);
        EXPECT_EQ(reading.problem, "");
    }
}

// The rows also fix which problem is named first: a missing '#', then a character that is no hex
// digit, then the count. "#123456 " has seven characters after '#', yet the blank is reported. The
// non-ASCII literals are split before 56 because a \x escape would otherwise take in those digits
// too.
struct Problem {
    const char *why;
    std::string_view text;
    const char *problem;
};

// clang-format off
const Problem kProblems[] = {
    {"no '#'",            "ff0000",    "\"ff0000\" needs a '#' before its six hex digits (as #rrggbb)"},
    {"empty",             "",          "\"\" needs a '#' before its six hex digits (as #rrggbb)"},
    {"a name",            "red",       "\"red\" needs a '#' before its six hex digits (as #rrggbb)"},
    {"three digits",      "#fff",      "\"#fff\" has 3 hex digits after '#', not 6 (as #rrggbb)"},
    {"'#' alone",         "#",         "\"#\" has 0 hex digits after '#', not 6 (as #rrggbb)"},
    {"eight digits",      "#ff000000", "\"#ff000000\" has 8 hex digits after '#', not 6 (as #rrggbb)"},
    {"bad digit",         "#12g456",   "\"#12g456\" has 'g' where a hex digit belongs (as #rrggbb)"},
    {"a blank after",     "#123456 ",  "\"#123456 \" has ' ' where a hex digit belongs (as #rrggbb)"},
    {"a second '#'",      "##12345",   "\"##12345\" has '#' where a hex digit belongs (as #rrggbb)"},
    {"a control byte",    "#12\n456",  "\"#12\\n456\" has '\\n' where a hex digit belongs (as #rrggbb)"},
    {"a letter beyond f", "#00000G",   "\"#00000G\" has 'G' where a hex digit belongs (as #rrggbb)"},
    {"non-ASCII",         "#12\xc3\xa9" "56", "\"#12\xc3\xa9" "56\" has a character that is not a hex digit (as #rrggbb)"},
};

// clang-format on

TEST(ReadColourText, ProblemsNameTheText) {
    for (const Problem &row : kProblems) {
        SCOPED_TRACE(row.why);
        const TColourReading reading = ReadColourText(row.text);
        EXPECT_FALSE(reading.colour.has_value());
        // Compared as a whole, so a change of wording in the reader needs the same change in the
        // table.
        EXPECT_EQ(reading.problem, row.problem);
    }
}

} // namespace
