// A two-colour row packed sixteen pixels at a time, checked against the same row packed pixel
// by pixel: each pixel's bit set for the second colour, the first pixel in the highest bit.

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <vector>

#include "two_colour_row.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kRed = 0xFF0000;

// The row's bytes as one pixel at a time packs them, or nullopt when a pixel is neither colour.
std::optional<std::vector<std::uint8_t>> PackedPixelByPixel(const std::vector<std::uint32_t> &row,
                                                            std::uint32_t first,
                                                            std::uint32_t second) {
    std::vector<std::uint8_t> packed((row.size() + 7) / 8);
    for (std::size_t col = 0; col < row.size(); ++col) {
        if (row[col] == first) {
            continue;
        }
        if (row[col] != second) {
            return std::nullopt;
        }
        packed[col / 8] |= static_cast<std::uint8_t>(0x80U >> (col % 8));
    }
    return packed;
}

// Every pixel the first colour but every nth (or, for 0, a seeded third of them) the drawn one,
// and perhaps one pixel of another colour.
TEST(PackTwoColourRow, EachPixelsBitAsPackedOneByOne) {
    struct Row {
        const char *why;
        int width;
        std::uint32_t first;
        std::uint32_t second;
        std::uint32_t drawn;
        int everyNth;
        int otherAt; // -1: none
        std::uint32_t other;
    };

    constexpr std::uint32_t kBlack = 0x000000;
    constexpr std::uint32_t kBlue = 0x0000FF;
    const Row rows[] = {
        {"an empty row",                  0,   kWhite, kRed,     kRed,     1, -1,  0       },
        {"fewer pixels than a group",     13,  kWhite, kRed,     kRed,     3, -1,  0       },
        {"one group exactly",             16,  kWhite, kRed,     kRed,     2, -1,  0       },
        {"groups and a tail, random",     750, kWhite, kRed,     kRed,     0, -1,  0       },
        {"every pixel the second colour", 47,  kWhite, kRed,     kRed,     1, -1,  0       },
        {"colours one byte apart",        40,  kWhite, 0xFFFEFF, 0xFFFEFF, 0, -1,  0       },
        {"one colour given as both",      33,  kRed,   kRed,     kRed,     0, -1,  0       },
        {"another where one was given",   33,  kRed,   kRed,     kWhite,   5, -1,  0       },
        {"a third colour in a group",     750, kWhite, kRed,     kRed,     0, 100, kBlue   },
        {"a third colour first",          64,  kWhite, kRed,     kRed,     7, 0,   kBlue   },
        {"a third colour in the tail",    750, kWhite, kRed,     kRed,     0, 749, kBlue   },
 // Each byte of the pixel white's or black's, the pixel neither.
        {"black but for its red byte",    48,  kWhite, kBlack,   kBlack,   0, 20,  0xFF0000},
        {"black but for its green byte",  48,  kWhite, kBlack,   kBlack,   0, 20,  0x00FF00},
        {"black but for its blue byte",   48,  kWhite, kBlack,   kBlack,   0, 20,  0x0000FF},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        std::mt19937 random(7);
        std::vector<std::uint32_t> colours;
        for (int col = 0; col < row.width; ++col) {
            const bool drawn = row.everyNth == 0 ? random() % 3 == 0 : col % row.everyNth == 0;
            colours.push_back(drawn ? row.drawn : row.first);
        }
        if (row.otherAt >= 0) {
            colours[static_cast<std::size_t>(row.otherAt)] = row.other;
        }
        // The row as the bitmap holds it: B, G, R a pixel, padded to four bytes.
        std::vector<std::uint8_t> bgr((3 * colours.size() + 3) / 4 * 4);
        for (std::size_t col = 0; col < colours.size(); ++col) {
            for (std::size_t b = 0; b < 3; ++b) {
                bgr[3 * col + b] = static_cast<std::uint8_t>(colours[col] >> (8 * b));
            }
        }
        const auto expected = PackedPixelByPixel(colours, row.first, row.second);
        std::vector<std::uint8_t> packed((colours.size() + 7) / 8);
        ASSERT_EQ(PackTwoColourRow(bgr.data(), row.width, row.first, row.second, packed.data()),
                  expected.has_value());
        if (expected) {
            EXPECT_EQ(packed, *expected);
        }
    }
}

} // namespace
