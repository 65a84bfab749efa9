// GIF animations read back through giflib's decoder: frames of few colours exactly, frames of
// many within the reduction's error and the same bytes every time, a table of its own for each
// frame, and the two-colour pictures' bytes as they were.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bitmap_pixels.h"
#include "gif_file.h"
#include "gif_reader.h"

namespace {

using namespace gif_reader;

void Put(tk::Bitmap &bitmap, int col, int row, Rgb c) {
    std::uint8_t *bgr = bitmap.ScanLine(row) + 3 * col;
    bgr[0] = static_cast<std::uint8_t>(c.b);
    bgr[1] = static_cast<std::uint8_t>(c.g);
    bgr[2] = static_cast<std::uint8_t>(c.r);
}

Rgb At(const tk::Bitmap &bitmap, int col, int row) {
    const std::uint8_t *bgr = bitmap.ConstScanLine(row) + 3 * col;
    return {bgr[2], bgr[1], bgr[0]};
}

// Colour c of a set: red c mod 256, green 7 c / 256 (so that consecutive colours are apart in
// two channels), blue 1; colour 0 is white when the set holds white.
Rgb SetColour(int c, bool withWhite) {
    if (withWhite && c == 0) {
        return {255, 255, 255};
    }
    return {c % 256, (7 * c / 256) % 256, 1};
}

// Pixel (col, row) is colour (col + width row) mod n: every colour appears when n <= the pixels.
tk::Bitmap ColouredBitmap(int width, int height, int colours, bool withWhite) {
    tk::Bitmap bitmap = MakeBitmap(width, height);
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            Put(bitmap, col, row, SetColour((col + width * row) % colours, withWhite));
        }
    }
    return bitmap;
}

std::string Encoded(const std::vector<const tk::Bitmap *> &frames, int delay = 9) {
    std::string bytes;
    const ByteSink sink = [&bytes](std::span<const std::uint8_t> piece) {
        bytes.append(reinterpret_cast<const char *>(piece.data()), piece.size());
    };
    GifAnimation gif(frames.front()->Width(), frames.front()->Height(), delay, sink);
    for (const tk::Bitmap *frame : frames) {
        gif.AddFrame(*frame);
    }
    gif.Finish();
    return bytes;
}

std::vector<Rgb> RgbPixels(const tk::Bitmap &bitmap) {
    std::vector<Rgb> pixels;
    for (int row = 0; row < bitmap.Height(); ++row) {
        for (int col = 0; col < bitmap.Width(); ++col) {
            pixels.push_back(At(bitmap, col, row));
        }
    }
    return pixels;
}

struct ExactRow {
    const char *why;
    int colours;
    bool withWhite;
    int tableSize;
};

constexpr ExactRow kExactRows[] = {
    {"white alone: two entries, the least a GIF holds", 1,   true,  2  },
    {"white and a line colour",                         2,   true,  2  },
    {"two colours, neither white",                      2,   false, 4  },
    {"three colours",                                   3,   true,  4  },
    {"five: eight entries",                             5,   true,  8  },
    {"129: all 256",                                    129, true,  256},
    {"256 with white",                                  256, true,  256},
    {"256 without white: white gives up its entry",     256, false, 256},
};

TEST(GifAnimation, AFrameOfAtMost256ColoursReadsBackExactly) {
    for (const ExactRow &row : kExactRows) {
        SCOPED_TRACE(row.why);
        const tk::Bitmap bitmap = ColouredBitmap(37, 11, row.colours, row.withWhite);
        const Decoded decoded = Decode(Encoded({&bitmap}));
        ASSERT_EQ(decoded.frames.size(), 1u);
        const DecodedFrame &frame = decoded.frames[0];
        EXPECT_FALSE(decoded.globalTable);
        EXPECT_EQ(frame.tableSize, row.tableSize);
        EXPECT_TRUE(frame.pixels == RgbPixels(bitmap));
        if (row.withWhite || row.colours < 256) {
            EXPECT_EQ(frame.table[0], (Rgb{255, 255, 255})) << "white first";
        }
    }
}

// 256 colours without white: white gives up entry 0 when the 256th colour comes, and the colours
// seen just before it keep their own colours after the move.
TEST(GifAnimation, WhiteGivesUpItsEntryAndTheColoursBeforeMoveWithIt) {
    tk::Bitmap bitmap = MakeBitmap(260, 1);
    for (int col = 0; col < 256; ++col) {
        Put(bitmap, col, 0, SetColour(col, false));
    }
    for (int col = 256; col < 260; ++col) { // the two colours before the 256th, and again
        Put(bitmap, col, 0, SetColour(254 + col % 2, false));
    }
    const Decoded decoded = Decode(Encoded({&bitmap}));
    ASSERT_EQ(decoded.frames.size(), 1u);
    EXPECT_EQ(decoded.frames[0].tableSize, 256);
    EXPECT_TRUE(decoded.frames[0].pixels == RgbPixels(bitmap));
}

// More than 256 colours: the same bytes every time, every pixel within the reduction's error
// of its own colour, and the frame's four most frequent colours off the reduction's cube kept.
TEST(GifAnimation, AFrameOfMoreColoursIsReducedWithinItsErrorTheSameWayEachTime) {
    // A frame as the renderer draws it: white, anti-aliased greys, a smooth ramp of colours.
    tk::Bitmap ramp = MakeBitmap(160, 120);
    for (int row = 0; row < 120; ++row) {
        for (int col = 0; col < 160; ++col) {
            Put(ramp, col, row, {col * 255 / 159, row * 2, (col + row) % 256});
        }
    }
    // Four colours off the cube, each on more pixels than any colour of the ramp.
    const std::vector<Rgb> frequent = {
        {1,   2,   3  },
        {250, 240, 230},
        {100, 101, 102},
        {17,  200, 90 }
    };
    for (int i = 0; i < 4; ++i) {
        for (int col = 0; col < 160; ++col) {
            Put(ramp, col, 10 + 20 * i, frequent[static_cast<std::size_t>(i)]);
        }
    }
    tk::Bitmap noise = MakeBitmap(64, 48);
    std::mt19937 random(7);
    for (int row = 0; row < 48; ++row) {
        for (int col = 0; col < 64; ++col) {
            Put(noise, col, row,
                {static_cast<int>(random() % 256), static_cast<int>(random() % 256),
                 static_cast<int>(random() % 256)});
        }
    }
    const tk::Bitmap just257 = ColouredBitmap(37, 11, 257, true);

    struct Row {
        const char *why;
        const tk::Bitmap *bitmap;
        std::vector<Rgb> kept;
    };

    const Row rows[] = {
        {"257 colours, one too many", &just257, {}      },
        {"a ramp with four frequent", &ramp,    frequent},
        {"random bytes",              &noise,   {}      },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        const std::string bytes = Encoded({row.bitmap});
        EXPECT_EQ(Encoded({row.bitmap}), bytes) << "the same bytes twice";
        const Decoded decoded = Decode(bytes);
        ASSERT_EQ(decoded.frames.size(), 1u);
        EXPECT_EQ(decoded.frames[0].tableSize, 256);
        const std::vector<Rgb> want = RgbPixels(*row.bitmap);
        const std::vector<Rgb> &got = decoded.frames[0].pixels;
        ASSERT_EQ(got.size(), want.size());
        int worst[3] = {0, 0, 0};
        const std::set<Rgb> kept(row.kept.begin(), row.kept.end());
        for (std::size_t p = 0; p < want.size(); ++p) {
            worst[0] = std::max(worst[0], std::abs(got[p].r - want[p].r));
            worst[1] = std::max(worst[1], std::abs(got[p].g - want[p].g));
            worst[2] = std::max(worst[2], std::abs(got[p].b - want[p].b));
            if (kept.count(want[p]) != 0) {
                ASSERT_EQ(got[p], want[p]) << "a frequent colour kept exactly, pixel " << p;
            }
        }
        EXPECT_LE(worst[0], kReducedRedBlueError);
        EXPECT_LE(worst[1], kReducedGreenError);
        EXPECT_LE(worst[2], kReducedRedBlueError);
    }
}

// The error bound is reached: a channel half way between two levels of the cube (25 above 0 for
// red and blue, whose levels are 51 apart; 21 above 0 for green, 0 and 43) is 25 or 21 off.
TEST(GifAnimation, TheStatedErrorIsTheReductionsWorst) {
    tk::Bitmap bitmap = ColouredBitmap(37, 11, 300, true);
    // Four colours more frequent than the one tried, to take the exact entries.
    for (int col = 0; col < 37; ++col) {
        Put(bitmap, col, 1 + col % 4, {2, 3, 4 + col % 4});
    }
    Put(bitmap, 0, 0, {25, 21, 25});
    const Decoded decoded = Decode(Encoded({&bitmap}));
    ASSERT_EQ(decoded.frames.size(), 1u);
    EXPECT_EQ(decoded.frames[0].pixels[0], (Rgb{0, 0, 0}));
    EXPECT_EQ(25, kReducedRedBlueError);
    EXPECT_EQ(21, kReducedGreenError);
}

TEST(GifAnimation, FramesOfOneAnimationEachHaveTheirOwnTable) {
    const tk::Bitmap two = ColouredBitmap(37, 11, 2, true);
    const tk::Bitmap three = ColouredBitmap(37, 11, 3, true);
    const tk::Bitmap many = ColouredBitmap(37, 11, 300, true);
    const tk::Bitmap other = ColouredBitmap(37, 11, 2, false);
    const Decoded decoded = Decode(Encoded({&two, &three, &many, &other, &two}));
    ASSERT_EQ(decoded.frames.size(), 5u);
    const std::vector<int> sizes = {2, 4, 256, 4, 2};
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        EXPECT_EQ(decoded.frames[i].tableSize, sizes[i]) << "frame " << i;
    }
    EXPECT_TRUE(decoded.frames[0].pixels == RgbPixels(two));
    EXPECT_TRUE(decoded.frames[1].pixels == RgbPixels(three));
    EXPECT_TRUE(decoded.frames[3].pixels == RgbPixels(other)) << "after a reduced frame";
    EXPECT_TRUE(decoded.frames[4].pixels == RgbPixels(two));
}

TEST(GifAnimation, AFrameOfAnotherSizeIsRefused) {
    std::string bytes;
    const ByteSink sink = [&bytes](std::span<const std::uint8_t> piece) {
        bytes.append(reinterpret_cast<const char *>(piece.data()), piece.size());
    };
    GifAnimation gif(10, 10, 9, sink);
    const std::size_t header = bytes.size();
    EXPECT_THROW(gif.AddFrame(MakeBitmap(10, 11)), std::invalid_argument);
    EXPECT_EQ(gif.Frames(), 0);
    EXPECT_EQ(bytes.size(), header) << "nothing written";
}

// The frames of a two-colour animation: a pattern of one colour on white, white alone, one
// colour alone, the pattern again.
tk::Bitmap TwoColourFrame(int kind) {
    tk::Bitmap bitmap = MakeBitmap(40, 24);
    for (int row = 0; row < 24; ++row) {
        for (int col = 0; col < 40; ++col) {
            const bool lit = kind == 2 || (kind == 0 && (col * col + 3 * row) % 7 == 0);
            Put(bitmap, col, row,
                !lit        ? Rgb{255, 255, 255}
                : kind == 0 ? Rgb{200, 30, 90}
                            : Rgb{0, 0, 255});
        }
    }
    return bitmap;
}

// The file was written by the encoder of two-colour frames before it took more colours; the
// pictures of white and one colour keep those bytes.
TEST(GifAnimation, TwoColourFramesKeepTheirBytes) {
    std::ifstream in(std::filesystem::path(SURFACE3D_TEST_DATA) / "two_colour_frames.gif",
                     std::ios::binary);
    ASSERT_TRUE(in) << "the fixture";
    const std::string expected{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
    const tk::Bitmap pattern = TwoColourFrame(0);
    const tk::Bitmap white = TwoColourFrame(1);
    const tk::Bitmap full = TwoColourFrame(2);
    EXPECT_TRUE(Encoded({&pattern, &white, &full, &pattern}, 7) == expected);
}

} // namespace
