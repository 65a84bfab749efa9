/*
 * Checks how TDraw3D turns plane coordinates into pixels. SetScale derives scales and offsets from
 * a window and the size of the image, ScreenX and ScreenY apply them and round, and ScreenEndOf
 * keeps the unrounded position beside the pixel. DrawProjectedLine takes such ends and records
 * them in Segments while drawing between the pixels. The mapping tests set scales and offsets
 * directly, so that rounding and range limits are tested apart from SetScale. The accepted picture
 * sizes are checked last.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine_fixture.h"

namespace {

using viewtest::Engine;
using viewtest::ExpectFault;

// The limits may come in either order. x1 belongs to the left edge and y2 to the top one, since
// rows count downwards.
struct Window {
    double x1, x2, y1, y2;
};

// The window is 7 units wide and 4.67 high, so on 750 x 500 pixels the two scales differ slightly:
// 107.14 and 107.07.
constexpr Window kDefaultWindow{-3.8, 3.2, -3.0, 1.67};

struct ScaleRow {
    const char *why;
    int width, height;
    Window window;
    // The offsets are the pixel position of the origin: -x1 * scaleX and y2 * scaleY. The default
    // window gives 3.8 * 107.14 = 407.14 and 1.67 * 107.07 = 178.80.
    double scaleX, scaleY, offsetX, offsetY;
};

// clang-format off
const ScaleRow kScaleRows[] = {
    {"default window on 750 x 500: 750 / 7 and 500 / 4.67", 750, 500, kDefaultWindow,
     0x1.ac92492492492p+6, 0x1.ac43f96bfdcebp+6, 0x1.9724924924924p+8, 0x1.659a09de034a0p+7},
    {"X2 - X1 kept extended: 750 / 0.12 is exactly 6250", 750, 500, {-0.1, 0.02, -3.0, 1.67},
     0x1.86ap+12, 0x1.ac43f96bfdcebp+6, 0x1.388p+9, 0x1.659a09de034a0p+7},
    {"reversed limits mirror: negative scales", 750, 500, {3.2, -3.8, 1.67, -3.0},
     -0x1.ac92492492492p+6, -0x1.ac43f96bfdcebp+6, 0x1.56db6db6db6dcp+8, 0x1.4132fb10fe5b0p+8},
    {"bounds come from the image control", 8, 6, {0.0, 8.0, 0.0, 6.0},
     1.0, 1.0, 0.0, 6.0},
    // Offsets from the scales as stored: the unrounded quotients would give the next double up
    // for OffsetX and OffsetY here.
    {"offsets from the stored scales", 750, 500, {-1.3, 3.1, -2.7, 2.9},
     0x1.54e8ba2e8ba2ep+7, 0x1.6524924924924p+6, 0x1.bb2e8ba2e8ba2p+7, 0x1.02edb6db6db6dp+8},
};

// clang-format on

TEST(SetScale, CoefficientsRoundedOnceFromExtended) {
    for (const ScaleRow &row : kScaleRows) {
        SCOPED_TRACE(row.why);
        Engine engine(row.width, row.height);
        TDraw3D &draw = engine.draw;
        draw.SetScale(row.window.x1, row.window.x2, row.window.y1, row.window.y2);
        // Exact equality is needed, because a rounding step in the wrong place changes only the
        // last bits of these values.
        EXPECT_EQ(draw.ScaleX, row.scaleX);
        EXPECT_EQ(draw.ScaleY, row.scaleY);
        EXPECT_EQ(draw.OffsetX, row.offsetX);
        EXPECT_EQ(draw.OffsetY, row.offsetY);
    }
}

TEST(SetScale, DefaultWindowEdgesAndOrigin) {
    Engine engine(750, 500);
    TDraw3D &draw = engine.draw;
    draw.SetScale(kDefaultWindow.x1, kDefaultWindow.x2, kDefaultWindow.y1, kDefaultWindow.y2);
    EXPECT_EQ(draw.ScreenX(0.0), 407); // 407.14
    // Going to the nearest row matters here: cutting off the fraction would give 178.
    EXPECT_EQ(draw.ScreenY(0.0), 179); // 178.80
    // Left and top edges on the first column and row, right and bottom one past the last.
    EXPECT_EQ(draw.ScreenX(kDefaultWindow.x1), 0);
    EXPECT_EQ(draw.ScreenX(kDefaultWindow.x2), 750);
    EXPECT_EQ(draw.ScreenY(kDefaultWindow.y2), 0);
    EXPECT_EQ(draw.ScreenY(kDefaultWindow.y1), 500);
}

struct FailedScale {
    const char *why;
    Window window;
    // ScaleX is stored before the height of the window is divided by, so a zero height leaves a
    // new ScaleX beside three old values.
    bool scaleXStored;
};

// clang-format off
constexpr FailedScale kFailedScales[] = {
    {"X1 = X2: nothing stored",          {1.5, 1.5, -3.0, 1.67}, false},
    {"Y1 = Y2: only ScaleX stored",      {-3.8, 3.2, 0.25, 0.25}, true},
    {"both zero-sized: X faults first",  {2.0, 2.0, 2.0, 2.0},   false},
};

// clang-format on

TEST(SetScale, ZeroSizedWindowDividesByZeroLeavingEarlierValues) {
    constexpr double kOld = 0x1.8p-3;
    for (const FailedScale &row : kFailedScales) {
        SCOPED_TRACE(row.why);
        Engine engine(750, 500);
        TDraw3D &draw = engine.draw;
        // All four start at 0.1875, which no row produces, so an untouched member can be told from
        // a stored one.
        draw.ScaleX = draw.ScaleY = draw.OffsetX = draw.OffsetY = kOld;
        ExpectFault(FaultKind::DivisionByZero, [&] {
            draw.SetScale(row.window.x1, row.window.x2, row.window.y1, row.window.y2);
        });
        // The row that stores ScaleX has the X limits of the default window, so the value is 750 /
        // 7. OffsetX stays old even then, which shows that the offsets are written only after both
        // scales.
        EXPECT_EQ(draw.ScaleX, row.scaleXStored ? 0x1.ac92492492492p+6 : kOld);
        EXPECT_EQ(draw.ScaleY, kOld);
        EXPECT_EQ(draw.OffsetX, kOld);
        EXPECT_EQ(draw.OffsetY, kOld);
    }
}

enum class Axis { X, Y };

struct Mapping {
    const char *why;
    Axis axis;
    // The scale and offset of the tested axis are given directly, so a row can place a position
    // exactly on or next to a rounding limit.
    double scale, offset, coordinate;
    std::int32_t pixel;
};

constexpr double kThird = 0x1.5555555555555p-2; // the double nearest to 1/3

// clang-format off
constexpr Mapping kMappings[] = {
    {"2.5 goes to the even 2",                     Axis::X, 1.0, 0.0, 2.5,  2},
    {"3.5 goes to the even 4",                     Axis::X, 1.0, 0.0, 3.5,  4},
    {"-2.5 goes to the even -2",                   Axis::X, 1.0, 0.0, -2.5, -2},
    {"v runs against the row: 0 - (-2.5) gives 2", Axis::Y, 1.0, 0.0, -2.5, 2},
    // 3 * third = 1 - 2^-54 and 1.5 - 2^-54 are exact in extended; rounding either to double
    // would make a tie at 1.5 and give 2.
    {"product and sum stay extended (column)",    Axis::X, 3.0, 0.5, kThird,  1},
    {"product and difference stay extended (row)", Axis::Y, 3.0, 0.5, -kThird, 1},
    {"2^31 - 0.6 still fits",                      Axis::X, 1.0, 0x1p31 - 0.6, 0.0, 0x7fffffff},
    {"-2^31 - 0.5 goes to the even -2^31",         Axis::Y, 1.0, 0.0, 0x1p31 + 0.5,
     std::numeric_limits<std::int32_t>::min()},
};

// clang-format on

void SetAxis(TDraw3D &draw, Axis axis, double scale, double offset) {
    (axis == Axis::X ? draw.ScaleX : draw.ScaleY) = scale;
    (axis == Axis::X ? draw.OffsetX : draw.OffsetY) = offset;
}

// A column is offset + scale * coordinate and a row is offset - scale * coordinate. That is why
// the row case of the kThird pair negates the coordinate to reach the same 1.5 - 2^-54.
std::int32_t Map(const TDraw3D &draw, Axis axis, double coordinate) {
    return axis == Axis::X ? draw.ScreenX(coordinate) : draw.ScreenY(coordinate);
}

TEST(ScreenXY, NearestIntegerHalvesToEven) {
    for (const Mapping &row : kMappings) {
        SCOPED_TRACE(row.why);
        Engine engine(8, 6);
        // Only the tested axis is set, and Map reads only that one.
        SetAxis(engine.draw, row.axis, row.scale, row.offset);
        // At the upper end, 2^31 - 0.6 is 2147483647.4 and goes down to 2147483647, the largest
        // 32-bit value.
        EXPECT_EQ(Map(engine.draw, row.axis, row.coordinate), row.pixel);
    }
}

constexpr double kInf = std::numeric_limits<double>::infinity();

// clang-format off
constexpr Mapping kOutOfRange[] = {
    {"2^31 - 0.5 rounds to 2^31",      Axis::X, 1.0, 0x1p31 - 0.5, 0.0,    0},
    {"below -2^31 after rounding",     Axis::X, 1.0, 0.0, -0x1p31 - 0.6,    0},
    {"far below the window",           Axis::Y, 107.0, 179.0, -1e9,        0},
    {"infinite coordinate",            Axis::Y, 1.0, 0.0, kInf,            0},
    {"not a number",                   Axis::X, 1.0, 0.0, std::nan(""),    0},
};

// clang-format on

TEST(ScreenXY, OutsideThe32BitRangeIsAnInvalidOperation) {
    for (const Mapping &row : kOutOfRange) {
        SCOPED_TRACE(row.why);
        Engine engine(8, 6);
        SetAxis(engine.draw, row.axis, row.scale, row.offset);
        // The range applies to the rounded value: 2147483647.5 lies halfway, goes to the even
        // 2147483648 and is one too large. In the far row, 179 + 107e9 is past the limit by a wide
        // margin.
        ExpectFault(FaultKind::InvalidOperation,
                    [&] { Map(engine.draw, row.axis, row.coordinate); });
    }
}

// The position before rounding is kept beside the pixel; on a window of one unit a pixel (rows
// counted down from v = 6) both are plain to see.
TEST(ScreenEndOf, ThePixelAndThePositionItWasRoundedFrom) {
    struct Row {
        const char *why;
        TPlanePoint uv;
        TScreenPoint pixel;
        // Positions count rows downwards like pixels do, so v = 2.5 in a window six units high is
        // the position 3.5.
        TScreenPosition exact;
    };

    const Row rows[] = {
        {"a quarter past a pixel",         {2.25, 2.5},  {2, 4},   {2.25, 3.5}     },
        {"halves go to the even pixel",    {2.5, 0.5},   {2, 6},   {2.5, 5.5}      },
        {"off the bitmap: both as well",   {-3.75, 9.0}, {-4, -3}, {-3.75, -3.0}   },
        {"a fraction a double holds only", {0.1, 5.9},   {0, 0},   {0.1, 6.0 - 5.9}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        Engine engine(8, 6);
        // Eight units on eight columns and six on six rows make both scales 1, with offsets 0 and
        // 6. The column position is then u and the row position 6 - v.
        engine.draw.SetScale(0.0, 8.0, 0.0, 6.0);
        const TScreenEnd end = engine.draw.ScreenEndOf(row.uv);
        EXPECT_EQ(end.pixel, row.pixel);
        // The last row spells its expectation as 6.0 - 5.9 because that difference is not exactly
        // the double 0.1, and the comparison allows no tolerance.
        EXPECT_EQ(end.exact, row.exact);
        EXPECT_EQ(end.pixel.x, engine.draw.ScreenX(row.uv.u)) << "the pixel ScreenX gives";
        EXPECT_EQ(end.pixel.y, engine.draw.ScreenY(row.uv.v)) << "the pixel ScreenY gives";
    }
}

TEST(ScreenEndOf, FaultsAsScreenXAndScreenYDo) {
    Engine engine(8, 6);
    SetAxis(engine.draw, Axis::X, 1.0, 0.0);
    SetAxis(engine.draw, Axis::Y, 1.0, 0.0);
    // Each call has one coordinate out of range and the other at 0, so the column and the row are
    // shown to fault independently.
    ExpectFault(FaultKind::InvalidOperation, [&] { engine.draw.ScreenEndOf({0x1p31, 0.0}); });
    ExpectFault(FaultKind::InvalidOperation, [&] { engine.draw.ScreenEndOf({0.0, kInf}); });
}

// A projected line is recorded with its ends' positions; a line given as pixels with the pixels.
TEST(DrawProjectedLine, RecordsTheEndsBeforeRounding) {
    Engine engine(8, 6);
    // The record has to be in place before the first line is drawn, or that line would be missing
    // from it.
    engine.draw.Segments = std::make_unique<TSegmentRecord>();
    engine.draw.DrawProjectedLine(
        {
            {1,    2  },
            {1.25, 2.5}
    },
        {{5, 3}, {4.75, 3.25}}, 255, 0, 0);
    // Pixel column 8 is one past the last column of a bitmap 8 wide, although the position 7.75 it
    // was rounded from is still below 8. The other end is inside, yet the whole line is dropped.
    engine.draw.DrawProjectedLine(
        {
            {1,    2  },
            {1.25, 2.5}
    },
        {{8, 3}, {7.75, 3.25}}, 255, 0, 0);
    // Given only pixels, this line is recorded with the same numbers as its positions, (0.0, 0.0)
    // and (3.0, 0.0).
    engine.draw.DrawLine({0, 0}, {3, 0}, 0, 0, 255);
    const std::vector<TSegment> expected = {
        {{1, 2}, {5, 3}, 255, 0, 0,   {1.25, 2.5}, {4.75, 3.25}},
        {{0, 0}, {3, 0}, 0,   0, 255, {0.0, 0.0},  {3.0, 0.0}  },
    };
    EXPECT_EQ(engine.draw.Segments->Segments(), expected) << "the line off the bitmap is dropped";
    // The second engine draws the two kept lines from pixels alone. Equal pictures show that the
    // positions have no effect on the drawing and that the dropped line left no pixel.
    Engine pixels(8, 6);
    pixels.draw.DrawLine({1, 2}, {5, 3}, 255, 0, 0);
    pixels.draw.DrawLine({0, 0}, {3, 0}, 0, 0, 255);
    EXPECT_EQ(engine.Picture(), pixels.Picture()) << "the pixels are the ends' pixels";
}

TEST(PictureSize, SixteenTo8192PixelsASide) {
    struct Row {
        const char *why;
        TPixelSize size;
        bool fits;
        // Each side is limited on its own: 15 x 500 becomes 16 x 500, with the height untouched.
        TPixelSize fitted; // the nearest size that fits
    };

    const Row rows[] = {
        {"the start-up size",       {750, 500},   true,  {750, 500}  },
        {"the smallest",            {16, 16},     true,  {16, 16}    },
        {"the widest",              {8192, 16},   true,  {8192, 16}  },
        {"one pixel too narrow",    {15, 500},    false, {16, 500}   },
        {"one pixel too high",      {750, 8193},  false, {750, 8192} },
        {"a window with no client", {0, -5},      false, {16, 16}    },
        {"both sides beyond",       {9000, 9000}, false, {8192, 8192}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        // The two functions have to agree on the limits: a size in this table fits exactly when
        // fitting returns it unchanged, including the end values 16 and 8192.
        EXPECT_EQ(PictureSizeFits(row.size), row.fits);
        EXPECT_EQ(FittedPictureSize(row.size), row.fitted);
    }
}

} // namespace
