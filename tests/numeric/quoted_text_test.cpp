// Texts as messages show them: one line, a readable width, no sequence cut in two; a file name
// keeps its end.

#include <gtest/gtest.h>
#include <string>

#include "quoted_text.h"

namespace {

// One character in three bytes. It comes on top of the 40 characters kept: the row with 41
// characters expects 40 of them and this mark, not 39. It has to stand above kRows, whose strings
// are built from it at start-up in the order of definition.
const std::string kEllipsis = "\xE2\x80\xA6";

std::string Times(int count, const std::string &piece) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += piece;
    }
    return text;
}

struct Row {
    const char *why;
    // std::string rather than a C string, because one row holds a NUL byte, which counts as text
    // only when the length is given, as the 4 there is.
    std::string text;
    std::string quoted; // Quoted(text)
    std::string name;   // QuotedName(text)
};

// clang-format off
const Row kRows[] = {
    {"plain text as it is", "-3,8", "\"-3,8\"", "\"-3,8\""},
    {"empty", "", "\"\"", "\"\""},
    {"newline, tab and CR by name", "1\n2\t3\r", "\"1\\n2\\t3\\r\"", "\"1\\n2\\t3\\r\""},
    {"other control bytes in hex, DEL too", std::string("\x01\x1f\x7f\0", 4),
     "\"\\x01\\x1f\\x7f\\x00\"", "\"\\x01\\x1f\\x7f\\x00\""},
    {"a backslash and a quote stay", "a\\\"b", "\"a\\\"b\"", "\"a\\\"b\""},
    {"40 characters whole", Times(40, "x"), "\"" + Times(40, "x") + "\"",
     "\"" + Times(40, "x") + "\""},
    {"41: a text by its start, a name by its end", "a" + Times(39, "x") + "z",
     "\"a" + Times(39, "x") + kEllipsis + "\"", "\"" + kEllipsis + Times(39, "x") + "z\""},
    {"two-byte characters counted as one", "a" + Times(40, "\xC3\xA9"),
     "\"a" + Times(39, "\xC3\xA9") + kEllipsis + "\"", "\"" + kEllipsis + Times(40, "\xC3\xA9") + "\""},
    {"an ill-formed byte is one character", "a" + Times(30000, "\x94"),
     "\"a" + Times(39, "\x94") + kEllipsis + "\"", "\"" + kEllipsis + Times(40, "\x94") + "\""},
    {"shortened first, then escaped: 50 newlines", Times(50, "\n"),
     "\"" + Times(40, "\\n") + kEllipsis + "\"", "\"" + kEllipsis + Times(40, "\\n") + "\""},
};

// clang-format on

TEST(QuotedText, OneLineAndShortened) {
    for (const Row &row : kRows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(Quoted(row.text), row.quoted);
        EXPECT_EQ(QuotedName(row.text), row.name);
        // ShownText is the same shortened and escaped text without the quotes around it, so adding
        // them here must give what Quoted gives.
        EXPECT_EQ("\"" + ShownText(row.text) + "\"", row.quoted);
    }
}

} // namespace
