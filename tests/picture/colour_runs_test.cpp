// The runs of one colour along a row, checked against the row written as letters (one letter a
// colour), whose runs are the runs of equal letters.

#include <cstdint>
#include <gtest/gtest.h>
#include <string_view>
#include <vector>

#include "colour_runs.h"

namespace {

struct TRun {
    std::uint32_t colour;
    int col;
    int count;
    bool operator==(const TRun &) const = default;
};

// Blue, green, red of each letter: 'g' differs from 'w' in the green byte alone, 'b' in the blue
// byte alone, 'r' in the red and green bytes.
std::uint32_t ColourOf(char letter) {
    switch (letter) {
    case 'g':
        return 0xFFFEFF;
    case 'b':
        return 0xFFFFFE;
    case 'r':
        return 0xFF0000 | 0x0000FF;
    default:
        return 0xFFFFFF;
    }
}

TEST(ForEachRun, RunsAreTheRunsOfEqualPixels) {
    struct Row {
        const char *why;
        std::string_view pixels;
    };

    const Row rows[] = {
        {"an empty row",                                 ""                                     },
        {"one pixel",                                    "w"                                    },
        {"one run longer than several words, odd width", "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww"  },
        {"the last pixel differs",                       "wwwwwwwwwwwwwwwwwwwwwwr"              },
        {"the first pixel differs",                      "rwwwwwwwwwwwwwwwwwwwwww"              },
        {"one pixel differs in its green byte alone",    "wwwwwgwwwwwwwwwwwwww"                 },
        {"one pixel differs in its blue byte alone",     "wwwwwwwwwwbwwwwwwwwwwww"              },
        {"single pixels alternating",                    "rwrwrwrwg"                            },
        {"runs ending in and across words",              "wwwrrrrrrrrrrrrrrrrrrrrrrrrwwwbbbbbgg"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        std::vector<std::uint8_t> bgr;
        std::vector<TRun> expected;
        for (std::size_t i = 0; i < row.pixels.size(); ++i) {
            const std::uint32_t c = ColourOf(row.pixels[i]);
            bgr.insert(bgr.end(), {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
                                   static_cast<std::uint8_t>(c >> 16)});
            if (i == 0 || row.pixels[i] != row.pixels[i - 1]) {
                expected.push_back({c, static_cast<int>(i), 0});
            }
            ++expected.back().count;
        }
        std::vector<TRun> runs;
        ForEachRun(bgr.data(), static_cast<int>(row.pixels.size()),
                   [&](std::uint32_t colour, int col, int count) {
                       runs.push_back({colour, col, count});
                   });
        EXPECT_EQ(runs, expected);
    }
}

} // namespace
