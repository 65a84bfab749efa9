// Colour texts as #rrggbb: each channel from its two hex digits, anything else refused.

#include "hex_colour.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace {

// Passes texts to HexColour and compares the optional colour it returns, so a refusal is an
// ordinary row with nullopt and not an exception. In an accepted text each pair of digits is one
// channel: #1f77b4 gives 0x1f = 31, 0x77 = 119 and 0xb4 = 180. Several refused texts, such as
// "#+f77b4" and "#1f 7b4", have the right seven characters, so a check of the length and the hash
// alone would let them through.
TEST(HexColour, ReadsSixHexDigitsAfterAHash) {
    struct Row {
        const char *why;
        std::string_view text;
        std::optional<TLineColour> colour;
    };

    const Row rows[] = {
        {"lower case",                     "#1f77b4",  TLineColour{31, 119, 180} },
        {"upper case",                     "#FFFFFF",  TLineColour{255, 255, 255}},
        {"mixed case, each channel apart", "#0aB0c0",  TLineColour{10, 176, 192} },
        {"black",                          "#000000",  TLineColour{0, 0, 0}      },
        {"no hash",                        "1f77b4",   std::nullopt              },
        {"three digits",                   "#fff",     std::nullopt              },
        {"seven digits",                   "#1f77b4a", std::nullopt              },
        {"a letter past f",                "#1f77bg",  std::nullopt              },
        {"a sign where a digit belongs",   "#+f77b4",  std::nullopt              },
        {"a minus where a digit belongs",  "#-f77b4",  std::nullopt              },
        {"a blank after it",               "#1f77b4 ", std::nullopt              },
        {"a blank inside",                 "#1f 7b4",  std::nullopt              },
        {"a name",                         "blue",     std::nullopt              },
        {"empty",                          "",         std::nullopt              },
        {"a hash alone",                   "#",        std::nullopt              },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        // Comparing optionals checks presence and value together: nullopt equals only nullopt, so
        // black is not mistaken for a refusal.
        EXPECT_EQ(HexColour(row.text), row.colour);
    }
}

} // namespace
