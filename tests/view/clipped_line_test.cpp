#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine_fixture.h"
#include "hidden_lines.h"

namespace {

using viewtest::Engine;

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

__extension__ typedef __int128 Wide;

// Smallest integer not below p / q, for q > 0.
Wide Ceil(Wide p, Wide q) { return p >= 0 ? (p + q - 1) / q : -((-p) / q); }

// Whether pixel (c, r) belongs to the whole line from p to q as the rasteriser draws it, from
// the closed form of its pixel set: from the left end, one pixel per step of the major axis, the
// minor offset the nearest integer to the exact one with halves rounded down.
bool OnLine(TScreenPoint p, TScreenPoint q, Wide c, Wide r) {
    if (q.x < p.x) {
        std::swap(p, q);
    }
    const Wide dx = Wide{q.x} - p.x;
    const Wide dy = Wide{q.y} - p.y;
    const Wide a = dy < 0 ? -dy : dy;
    const int s = dy < 0 ? -1 : 1;
    if (a <= dx && dx > 0) { // shallow: one pixel per column
        const Wide k = c - p.x;
        return k >= 0 && k <= dx && r == p.y + s * Ceil(2 * a * k - dx, 2 * dx);
    }
    if (a > dx) { // steep: one pixel per row
        const Wide j = s * (r - p.y);
        return j >= 0 && j <= a && c == p.x + Ceil(2 * dx * j - a, 2 * a);
    }
    return c == p.x && r == p.y;
}

// The expected picture of a line cut to a width x height bitmap, as Engine::Picture prints it.
std::string CutPicture(TScreenPoint p, TScreenPoint q, int width, int height) {
    std::string picture;
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            picture += OnLine(p, q, c, r) ? '#' : '.';
        }
        picture += '\n';
    }
    return picture;
}

constexpr int kWidth = 11;
constexpr int kHeight = 7;

struct Cut {
    const char *why;
    TScreenPoint from;
    TScreenPoint to;
};

// clang-format off
constexpr Cut kCuts[] = {
    {"vertical downwards, leaving at the bottom",   {4, 3},     {4, 40}},
    {"vertical upwards, from above the bitmap",     {6, -9},    {6, 9}},
    {"vertical, both ends outside",                 {2, kMin},  {2, kMax}},
    {"horizontal, leaving at the right",            {3, 2},     {30, 2}},
    {"horizontal given right to left, both outside",{kMax, 5},  {kMin, 5}},
    {"diagonal downwards from above the left",      {-3, -2},   {4, 5}},
    {"diagonal upwards through a corner",           {-3, 3},    {3, -3}},
    {"steep downwards, half outside",               {5, 2},     {9, 17}},
    {"steep upwards, half outside",                 {1, 6},     {4, -8}},
    {"shallow downwards, half outside",             {-7, 1},    {9, 5}},
    {"shallow upwards, given right to left",        {20, -2},   {2, 6}},
    {"tie on the first column inside",              {-1, 0},    {1, 1}},
    {"end on column Wi: all but that pixel",        {0, 0},     {kWidth, 3}},
    {"end on row Hi: all but that pixel",           {2, 0},     {4, kHeight}},
    {"grazes past a corner: nothing",               {-4, 3},    {3, -4}},
    {"wholly to the left: nothing",                 {-5, -5},   {-1, 20}},
    {"wholly below: nothing",                       {-50, 8},   {60, 30}},
    {"a single pixel off the bitmap: nothing",      {-1, -1},   {-1, -1}},
    {"corner to corner of the 32-bit range",        {kMin, kMin}, {kMax, kMax}},
    {"shallowest line across the whole range",      {kMin, 3},  {kMax, 4}},
    {"steepest line across the whole range",        {5, kMax},  {6, kMin}},
    {"tie at column 0, 2^31 - 1 columns from the left end", {kMin + 1, 3}, {kMax, 4}},
    {"tie at row 0, 2^31 - 1 rows from the left end",       {2, kMin + 1}, {3, kMax}},
    {"huge shallow line crossing the bitmap",       {kMin, -1000000000}, {kMax, 1000000007}},
    {"huge steep line crossing the bitmap",         {-700000000, kMax}, {700000009, kMin}},
};

// clang-format on

TEST(DrawClippedLine, WritesExactlyTheLinePixelsInside) {
    for (const Cut &cut : kCuts) {
        for (const auto &[from, to] : {
                 std::pair{cut.from, cut.to  },
                 std::pair{cut.to,   cut.from}
        }) {
            SCOPED_TRACE(testing::Message() << cut.why << ": (" << from.x << ", " << from.y
                                            << ") to (" << to.x << ", " << to.y << ")");
            Engine engine(kWidth, kHeight);
            engine.draw.ClipLines = true;
            engine.draw.DrawLine(from, to, 0x11, 0x22, 0x33);
            EXPECT_EQ(engine.Picture(), CutPicture(from, to, kWidth, kHeight));
        }
    }
}

// The worked examples in its header, and that the colour is stored blue first.
TEST(DrawClippedLine, ContractExamples) {
    Engine engine(4, 3);
    engine.draw.DrawClippedLine({-2, 1}, {5, 1}, 0x11, 0x22, 0x33);
    EXPECT_EQ(engine.Picture(), viewtest::Rows({"....", "####", "...."}));
    const std::uint8_t *pixel = engine.Surface().ConstScanLine(1);
    EXPECT_EQ(pixel[0], 0x33);
    EXPECT_EQ(pixel[1], 0x22);
    EXPECT_EQ(pixel[2], 0x11);
    engine.draw.ClearImage(kWhite, kWhite, kWhite);
    engine.draw.DrawClippedLine({-1, -1}, {5, 5}, 0, 0, 0);
    EXPECT_EQ(engine.Picture(), viewtest::Rows({"#...", ".#..", "..#."}));
    engine.draw.ClearImage(kWhite, kWhite, kWhite);
    const auto before = engine.Bytes();
    engine.draw.DrawClippedLine({-4, 3}, {3, -4}, 0, 0, 0);
    EXPECT_EQ(engine.Bytes(), before);
}

// Against the plain rasteriser on a larger bitmap: the small one is a window into it, so the
// cut line must be the plain line's pixels that fall in the window, byte for byte.
TEST(DrawClippedLine, RandomLinesAreThePlainLineSeenThroughAWindow) {
    constexpr int kBig = 120;
    constexpr int kLeft = 45; // the small bitmap's column 0 in the large one
    constexpr int kTop = 50;
    constexpr int kSmallWidth = 23;
    constexpr int kSmallHeight = 17;
    Engine big(kBig, kBig);
    Engine small(kSmallWidth, kSmallHeight);
    small.draw.ClipLines = true;
    std::mt19937 random(20270103);
    std::uniform_int_distribution<int> coordinate(0, kBig - 1);
    for (int i = 0; i < 2000; ++i) {
        TScreenPoint p{coordinate(random), coordinate(random)};
        TScreenPoint q{coordinate(random), coordinate(random)};
        switch (i % 5) { // vertical, horizontal and diagonal lines among them
        case 1:
            q.x = p.x;
            break;
        case 2:
            q.y = p.y;
            break;
        case 3: {
            const int step = std::min(std::abs(q.x - p.x), q.y > p.y ? kBig - 1 - p.y : p.y);
            q = {q.x < p.x ? p.x - step : p.x + step, q.y > p.y ? p.y + step : p.y - step};
            break;
        }
        default:
            break;
        }
        SCOPED_TRACE(testing::Message()
                     << "(" << p.x << ", " << p.y << ") to (" << q.x << ", " << q.y << ")");
        big.draw.ClearImage(kWhite, kWhite, kWhite);
        small.draw.ClearImage(kWhite, kWhite, kWhite);
        big.draw.DrawLine(p, q, 0x11, 0x22, 0x33);
        small.draw.DrawLine({p.x - kLeft, p.y - kTop}, {q.x - kLeft, q.y - kTop}, 0x11, 0x22, 0x33);
        for (int row = 0; row < kSmallHeight; ++row) {
            const std::uint8_t *seen = big.Surface().ConstScanLine(row + kTop) + 3 * kLeft;
            const std::uint8_t *cut = small.Surface().ConstScanLine(row);
            ASSERT_TRUE(std::equal(cut, cut + 3 * kSmallWidth, seen)) << "row " << row;
        }
    }
}

// With the option off, as by default, a line with an end outside is still dropped whole.
TEST(DrawClippedLine, OffByDefault) {
    Engine engine(kWidth, kHeight);
    const auto before = engine.Bytes();
    engine.draw.DrawLine({3, 2}, {30, 2}, 0, 0, 0);
    EXPECT_EQ(engine.Bytes(), before);
}

// A recorded cut line is its drawn part, first pixel to last, in the order the ends were given;
// a line wholly outside is not recorded.
TEST(DrawClippedLine, RecordsThePartDrawn) {
    Engine engine(kWidth, kHeight);
    engine.draw.ClipLines = true;
    engine.draw.Segments = std::make_unique<TSegmentRecord>();
    engine.draw.DrawLine({20, 2}, {3, 2}, 1, 2, 3);
    engine.draw.DrawLine({-3, -2}, {4, 5}, 1, 2, 3);
    engine.draw.DrawLine({-4, 3}, {3, -4}, 1, 2, 3);
    const std::vector<TSegment> expected = {
        {{10, 2}, {3, 2}, 1, 2, 3, {10.0, 2.0}, {3.0, 2.0}},
        {{0, 1},  {4, 5}, 1, 2, 3, {0.0, 1.0},  {4.0, 5.0}},
    };
    EXPECT_EQ(engine.draw.Segments->Segments(), expected);
}

// The mesh of a ridge along y, z = 1.5 exp(-4 x^2), over -2.5..2.5 in both x and y, both
// families of curves, drawn from the default eye into a window zoomed in about three times, so
// that most lines leave the picture; returns the lit pixels as a picture, and what the view
// recorded into `record` if given.
std::string ZoomedRidge(bool clip, bool hiddenLines, std::vector<TSegment> *record = nullptr) {
    constexpr int kSide = 41;
    std::vector<TPoint3D> samples;
    for (int i = 0; i < kSide; ++i) {
        for (int j = 0; j < kSide; ++j) {
            const double x = -2.5 + 5.0 * i / (kSide - 1);
            const double y = -2.5 + 5.0 * j / (kSide - 1);
            samples.push_back({x, y, 1.5 * std::exp(-4.0 * x * x)});
        }
    }
    Engine engine(kViewWidth, kViewHeight);
    engine.draw.SetScale(-1.2, 1.2, -0.6, 1.0);
    engine.draw.SetProjection(engine.draw.ProjCenter, 30, 30, 7);
    engine.draw.ClipLines = clip;
    if (record != nullptr) {
        engine.draw.Segments = std::make_unique<TSegmentRecord>();
    }
    THiddenLines hidden;
    hidden.Build(HiddenViewSetupOf(engine.draw), samples, kSide, kSide);
    for (int family = 0; family < 2; ++family) {
        for (int c = 0; c < kSide; ++c) {
            TPointArray curve{};
            for (int k = 0; k < kSide; ++k) {
                const int i = family == 0 ? c : k;
                const int j = family == 0 ? k : c;
                curve[static_cast<std::size_t>(k)] =
                    samples[static_cast<std::size_t>(i * kSide + j)];
            }
            if (hiddenLines) {
                engine.draw.DrawPolyline(curve, kSide, 0, 0, 0, hidden);
            } else {
                engine.draw.DrawPolyline(curve, kSide, 0, 0, 0);
            }
        }
    }
    if (record != nullptr) {
        *record = engine.draw.Segments->Segments();
    }
    return engine.Picture();
}

// With hidden lines, a line cut to the picture loses the pixels the ridge hides, as a line
// wholly inside does: the cut picture with hidden lines is the cut picture without them less
// some pixels, and among the pixels that only cut lines draw some are lost and some kept.
TEST(DrawClippedLine, HiddenLinesHideCutLinesToo) {
    const std::string plain = ZoomedRidge(true, false);
    const std::string hidden = ZoomedRidge(true, true);
    const std::string uncut = ZoomedRidge(false, false);
    int lostOfCut = 0; // drawn only by cut lines, hidden
    int keptOfCut = 0; // drawn only by cut lines, visible
    for (std::size_t k = 0; k < plain.size(); ++k) {
        ASSERT_FALSE(hidden[k] == '#' && plain[k] != '#') << "pixel " << k << " gained";
        if (plain[k] == '#' && uncut[k] != '#') {
            ++(hidden[k] == '#' ? keptOfCut : lostOfCut);
        }
    }
    EXPECT_GT(lostOfCut, 100);
    EXPECT_GT(keptOfCut, 100);
}

// The record of cut lines with hidden lines holds their visible pieces: each piece's end pixels
// lie on the picture and are lit, and the cut lines add pieces to those of the lines inside,
// which are recorded as without cutting, in the same order.
TEST(DrawClippedLine, HiddenCutLinesRecordTheirVisiblePieces) {
    std::vector<TSegment> cut;
    std::vector<TSegment> uncut;
    const std::string picture = ZoomedRidge(true, true, &cut);
    ZoomedRidge(false, true, &uncut);
    const auto lit = [&](TScreenPoint p) {
        return p.x >= 0 && p.x < kViewWidth && p.y >= 0 && p.y < kViewHeight &&
               picture[static_cast<std::size_t>(p.y * (kViewWidth + 1) + p.x)] == '#';
    };
    for (const TSegment &piece : cut) {
        ASSERT_TRUE(lit(piece.from) && lit(piece.to))
            << piece.from.x << "," << piece.from.y << " -> " << piece.to.x << "," << piece.to.y;
    }
    std::size_t found = 0;
    for (const TSegment &piece : cut) {
        found += found < uncut.size() && piece == uncut[found] ? 1 : 0;
    }
    EXPECT_EQ(found, uncut.size());
    EXPECT_GT(cut.size(), uncut.size() + 50);
}

} // namespace
