/*
 * Draws lines with DrawLine on the fixture's engine and compares the pixels, the raw bytes and the
 * span of changed rows with what they must be. Small cases are checked against pictures written
 * out by hand, lines with an end outside the raster against an unchanged bitmap, and random lines
 * against a closed formula that never steps along the line. Clearing also marks rows as changed,
 * so wherever the span is checked it has to be taken once after clearing and before the line is
 * drawn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <string_view>
#include <utility>

#include "engine_fixture.h"

namespace {

using viewtest::Engine;

// Valid columns are 0 to 7 and valid rows 0 to 5. The pictures below are written out for exactly
// this size, so changing either number means redrawing them.
constexpr int kWidth = 8;
constexpr int kHeight = 6;

// One line and the raster it must leave: a string per row, row 0 first, with '#' for a pixel of
// the line and '.' for background.
struct WorkedLine {
    const char *why;
    TScreenPoint from;
    TScreenPoint to;
    std::array<const char *, kHeight> picture;
};

// clang-format off
const WorkedLine kWorkedLines[] = {
    {"shallow downwards, the row advances when e > 0", {0, 0}, {5, 2},
     {"##......", "..##....", "....##..", "........", "........", "........"}},
    {"the same line given right to left", {5, 2}, {0, 0},
     {"##......", "..##....", "....##..", "........", "........", "........"}},
    {"tie at the start: column 1 keeps row 0", {0, 0}, {2, 1},
     {"##......", "..#.....", "........", "........", "........", "........"}},
    {"tie given right to left: same pixels", {2, 1}, {0, 0},
     {"##......", "..#.....", "........", "........", "........", "........"}},
    {"tie at column 2 keeps row 0", {0, 0}, {4, 1},
     {"###.....", "...##...", "........", "........", "........", "........"}},
    {"steep upwards, tie at row 2 keeps column 0", {0, 4}, {1, 0},
     {".#......", ".#......", "#.......", "#.......", "#.......", "........"}},
    {"steep downwards", {1, 0}, {3, 5},
     {".#......", ".#......", "..#.....", "..#.....", "...#....", "...#...."}},
    {"shallow upwards", {0, 5}, {7, 2},
     {"........", "........", "......##", "....##..", "..##....", "##......"}},
    {"vertical upwards", {2, 5}, {2, 1},
     {"........", "..#.....", "..#.....", "..#.....", "..#.....", "..#....."}},
    {"vertical downwards", {6, 0}, {6, 3},
     {"......#.", "......#.", "......#.", "......#.", "........", "........"}},
    {"single pixel", {3, 3}, {3, 3},
     {"........", "........", "........", "...#....", "........", "........"}},
    {"horizontal, given right to left: one row for the run", {6, 2}, {1, 2},
     {"........", "........", ".######.", "........", "........", "........"}},
    {"diagonal upwards, given right to left", {5, 1}, {1, 5},
     {"........", ".....#..", "....#...", "...#....", "..#.....", ".#......"}},
    {"diagonal downwards", {2, 0}, {6, 4},
     {"..#.....", "...#....", "....#...", ".....#..", "......#.", "........"}},
    {"corner to corner: last column and row are inside", {0, 0}, {7, 5},
     {"#.......", ".##.....", "...#....", "....#...", ".....##.", ".......#"}},
};

// clang-format on

// The rows a window must repaint after a line: those it drew into, first to last; none when it
// drew nothing.
void ExpectChangedRows(Engine &engine, int first, int last) {
    const tk::Bitmap::RowSpan changed = engine.Surface().TakeChangedRows();
    // A last row before the first stands for "no rows"; the rejected lines pass 0 and -1.
    if (last < first) {
        EXPECT_TRUE(changed.Empty()) << "rows " << changed.first << " to " << changed.last;
        return;
    }
    EXPECT_EQ(changed.first, first);
    EXPECT_EQ(changed.last, last);
}

TEST(DrawLine, WorkedExamplesPixelsAndChangedRows) {
    for (const WorkedLine &line : kWorkedLines) {
        SCOPED_TRACE(line.why);
        // A new engine for each line keeps earlier pixels and changed rows out of the comparison.
        Engine engine(kWidth, kHeight);
        engine.Surface().TakeChangedRows(); // those the clearing changed
        engine.draw.DrawLine(line.from, line.to, 255, 0, 0);
        EXPECT_EQ(engine.Picture(),
                  viewtest::Rows({line.picture[0], line.picture[1], line.picture[2],
                                  line.picture[3], line.picture[4], line.picture[5]}));
        // The rows of the picture that hold a pixel of the line.
        int first = kHeight;
        // Together with first = kHeight this is an empty span, so a picture without any '#' would
        // ask for no changed rows.
        int last = -1;
        for (int row = 0; row < kHeight; ++row) {
            if (std::string_view(line.picture[static_cast<std::size_t>(row)]).find('#') !=
                std::string_view::npos) {
                first = std::min(first, row);
                last = row;
            }
        }
        ExpectChangedRows(engine, first, last);
        // Red is stored blue first.
        const std::uint8_t *pixel = engine.Surface().ConstScanLine(line.to.y) + 3 * line.to.x;
        EXPECT_EQ(pixel[0], 0);
        EXPECT_EQ(pixel[1], 0);
        EXPECT_EQ(pixel[2], 255);
    }
}

// A line with at least one end outside the raster. Columns and rows count from 0, so kWidth and
// kHeight are themselves the first values outside.
struct Rejected {
    const char *why;
    TScreenPoint from;
    TScreenPoint to;
};

// With an end at kMin, even the distance to column 0 does not fit in 32 bits, so this case
// exercises coordinates whose differences overflow.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// clang-format off
constexpr Rejected kRejected[] = {
    {"first end on column Wi",           {kWidth, 2},  {1, 1}},
    {"second end on column Wi",          {1, 1},       {kWidth, 2}},
    {"first end on row Hi",              {3, kHeight}, {3, 0}},
    {"second end on row Hi",             {0, 0},       {7, kHeight}},
    {"negative column",                  {-1, 0},      {3, 3}},
    {"negative row",                     {2, 2},       {5, -1}},
    {"extreme coordinates",              {kMin, kMax}, {0, 0}},
    {"both ends outside, crossing the raster", {-5, -5}, {20, 20}},
};

// clang-format on

TEST(DrawLine, EndOffTheRasterDropsTheWholeLine) {
    for (const Rejected &line : kRejected) {
        SCOPED_TRACE(line.why);
        Engine engine(kWidth, kHeight);
        const auto before = engine.Bytes();
        engine.Surface().TakeChangedRows(); // those the clearing changed
        engine.draw.DrawLine(line.from, line.to, 1, 2, 3);
        // The whole buffer is compared, so a line drawn only as far as the border would fail too,
        // as with the case that crosses the raster between two outside ends.
        EXPECT_EQ(engine.Bytes(), before);
        ExpectChangedRows(engine, 0, -1);
    }
}

// The picture changes size between two lines: each line is checked against the size it has then.
TEST(DrawLine, BoundsAreReadFromThePictureOnEveryCall) {
    Engine engine(kWidth, kHeight);
    engine.draw.SetImageSize(4, kHeight);
    engine.draw.ClearImage(kWhite, kWhite, kWhite);
    // Column 5 lies outside a picture 4 wide, so nothing is drawn, not even columns 0 to 3. The
    // same call at width 8 below lights six pixels.
    engine.draw.DrawLine({0, 0}, {5, 0}, 0, 0, 0);
    EXPECT_EQ(engine.Picture(), viewtest::Rows({"....", "....", "....", "....", "....", "...."}));
    engine.draw.SetImageSize(kWidth, kHeight);
    engine.draw.ClearImage(kWhite, kWhite, kWhite);
    engine.draw.DrawLine({0, 0}, {5, 0}, 0, 0, 0);
    EXPECT_EQ(engine.Picture(), viewtest::Rows({"######..", "........", "........", "........",
                                                "........", "........"}));
}

TEST(DrawLine, FullSurfaceDiagonalEndsOnTheBottomRightPixel) {
    constexpr int kSurfaceWidth = 750;
    constexpr int kSurfaceHeight = 500;
    Engine engine(kSurfaceWidth, kSurfaceHeight);
    engine.draw.DrawLine({0, 0}, {kSurfaceWidth - 1, kSurfaceHeight - 1}, 0, 0, 0);
    const std::string picture = engine.Picture();
    // The line spans 749 columns but only 499 rows, so it has one pixel per column: 750 in all,
    // both ends included.
    EXPECT_EQ(std::count(picture.begin(), picture.end(), '#'), kSurfaceWidth);
    const std::uint8_t *last =
        engine.Surface().ConstScanLine(kSurfaceHeight - 1) + 3 * (kSurfaceWidth - 1);
    EXPECT_EQ(last[0], 0);
}

// --- Random sweep against the closed-form pixel sets -------------------------------------------

using PixelSet = std::set<std::pair<int, int>>; // (column, row)

// Smallest integer not below p / q, for q > 0.
int CeilDiv(int p, int q) { return p >= 0 ? (p + q - 1) / q : -(-p / q); }

// The pixels of a line without running it: from the left endpoint, one pixel per step of the
// major axis, the minor offset the nearest integer to the exact one with halves rounded down.
PixelSet ClosedForm(TScreenPoint p, TScreenPoint q) {
    // Halves round towards the left endpoint's row or column, so starting from the left makes both
    // directions of a line give the same set.
    if (q.x < p.x) {
        std::swap(p, q);
    }
    const int dx = q.x - p.x;
    const int a = std::abs(q.y - p.y);
    const int s = q.y < p.y ? -1 : 1;
    PixelSet pixels;
    // The test for dx > 0 keeps a single point away from a division by zero; it falls through to
    // the last branch.
    if (a <= dx && dx > 0) {
        for (int k = 0; k <= dx; ++k) {
            // Subtracting dx before rounding up is what sends halves down. For (0, 0) to (4, 1), k
            // = 2 gives CeilDiv(0, 8) = 0, so the tie stays on row 0, and k = 3 gives CeilDiv(2,
            // 8) = 1.
            pixels.insert({p.x + k, p.y + s * CeilDiv(2 * a * k - dx, 2 * dx)});
        }
    } else if (a > dx) {
        for (int j = 0; j <= a; ++j) {
            // The same formula with the axes exchanged; s applies to the row only, since columns
            // never decrease from the left endpoint.
            pixels.insert({p.x + CeilDiv(2 * dx * j - a, 2 * a), p.y + s * j});
        }
    } else {
        pixels.insert({p.x, p.y});
    }
    return pixels;
}

// Three different values, so that exchanged channels show up.
constexpr std::uint8_t kR = 0x11;
constexpr std::uint8_t kG = 0x22;
constexpr std::uint8_t kB = 0x33;

// The lit pixels, checking that each byte is either untouched white, the line colour stored
// blue first, or untouched row padding.
PixelSet LitPixels(Engine &engine) {
    const tk::Bitmap &bitmap = engine.Surface();
    PixelSet pixels;
    for (int row = 0; row < bitmap.Height(); ++row) {
        const std::uint8_t *line = bitmap.ConstScanLine(row);
        for (int column = 0; column < bitmap.Width(); ++column) {
            const std::uint8_t *pixel = line + 3 * column;
            // A pixel counts as untouched only if all three bytes are white; one written in part
            // goes on to the checks below and fails there.
            if (pixel[0] == kWhite && pixel[1] == kWhite && pixel[2] == kWhite) {
                continue;
            }
            // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used
            // in a function that returns one.
            EXPECT_EQ(pixel[0], kB);
            EXPECT_EQ(pixel[1], kG);
            EXPECT_EQ(pixel[2], kR);
            pixels.insert({column, row});
        }
        for (std::size_t pad = 3 * static_cast<std::size_t>(bitmap.Width());
             pad < bitmap.BytesPerLine(); ++pad) {
            EXPECT_EQ(line[pad], 0);
        }
    }
    return pixels;
}

TEST(DrawLine, RandomLinesMatchTheClosedFormInBothDirections) {
    constexpr int kSweepWidth = 41; // 123 bytes a row: one byte of padding
    constexpr int kSweepHeight = 30;
    Engine engine(kSweepWidth, kSweepHeight);
    // The fixed seed repeats the same lines on each run with a given standard library; the
    // distributions may yield other values with another one.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> column(0, kSweepWidth - 1);
    std::uniform_int_distribution<int> row(0, kSweepHeight - 1);
    for (int i = 0; i < 3000; ++i) {
        TScreenPoint p{column(random), row(random)};
        TScreenPoint q{column(random), row(random)};
        switch (i % 4) { // a quarter each of vertical, horizontal and diagonal lines
        case 1:
            q.x = p.x;
            break;
        case 2:
            q.y = p.y;
            break;
        case 3: {
            // The step is limited by the rows left below p, and by q's column so that the new end
            // stays inside. For p = (10, 25) and q = (2, 3) it is min(8, 4) = 4, which moves q to
            // (6, 29).
            const int step = std::min(std::abs(q.x - p.x), kSweepHeight - 1 - p.y);
            q = {q.x < p.x ? p.x - step : p.x + step, p.y + step};
            break;
        }
        default:
            break;
        }
        SCOPED_TRACE(testing::Message()
                     << "(" << p.x << ", " << p.y << ") to (" << q.x << ", " << q.y << ")");
        const PixelSet expected = ClosedForm(p, q);
        // Checks the formula itself before it judges the engine: one pixel per step of the longer
        // axis, plus the starting one.
        ASSERT_EQ(expected.size(),
                  static_cast<std::size_t>(std::max(std::abs(q.x - p.x), std::abs(q.y - p.y))) + 1);
        // Both directions must match the same set. This also covers diagonals running upwards,
        // since the ones built above run downwards from p.
        for (const auto &[from, to] : {
                 std::pair{p, q},
                 std::pair{q, p}
        }) {
            engine.draw.ClearImage(kWhite, kWhite, kWhite);
            engine.Surface().TakeChangedRows(); // those the clearing changed
            engine.draw.DrawLine(from, to, kR, kG, kB);
            // Both ends are lit, so the changed rows reach exactly from the smaller row to the
            // larger, whichever end came first.
            ExpectChangedRows(engine, std::min(p.y, q.y), std::max(p.y, q.y));
            ASSERT_EQ(LitPixels(engine), expected);
        }
    }
}

} // namespace
