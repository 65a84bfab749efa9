#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine_fixture.h"

namespace {

using viewtest::Engine;
using viewtest::ExpectFault;

// --- CentralProject -----------------------------------------------------------------------------

struct Projected {
    const char *why;
    TPoint3D eye, normal, p, q;
    std::optional<FaultKind> fault = std::nullopt; // none: the projection succeeds
};

// With this eye and kAlongX as the normal, the eye plane is x = 10 and the picture plane, which
// passes through the origin, is x = 0. The factor is t = -(n . S) / (n . (P - S)): for P = (5, 1,
// 1) that is -10 / -5 = 2, and Q = (P - S) t + S = (0, 2, 2).
constexpr TPoint3D kEye{10, 0, 0};
constexpr TPoint3D kAlongX{1, 0, 0};
// As the eye, the origin makes n . S zero. A point off the plane x = 0 then gets t = 0, but a
// point on it gets 0 / 0, which has to be reported as an invalid operation and not as a division
// by zero.
constexpr TPoint3D kOrigin{0, 0, 0};

// clang-format off
constexpr Projected kProjected[] = {
    {"between eye plane and picture plane: t = 2", kEye, kAlongX, {5, 1, 1},  {0, 2, 2}},
    {"on the picture plane: t = 1, Q = P",         kEye, kAlongX, {0, 3, -4}, {0, 3, -4}},
    {"behind the eye: t = -2, through S",          kEye, kAlongX, {15, 1, 1}, {0, -2, -2}},
    {"eye at the origin: everything to the origin", kOrigin, kAlongX, {5, 1, 1}, {0, 0, 0}},
    {"point on the eye plane",                     kEye, kAlongX, {10, 3, 4}, {}, FaultKind::DivisionByZero},
    {"the eye itself",                             kEye, kAlongX, {10, 0, 0}, {}, FaultKind::DivisionByZero},
    {"eye at the origin, point on its plane: 0 / 0", kOrigin, kAlongX, {0, 1, 1}, {}, FaultKind::InvalidOperation},
};

// clang-format on

TEST(CentralProject, LineThroughTheEyeMeetsThePicturePlane) {
    for (const Projected &row : kProjected) {
        SCOPED_TRACE(row.why);
        TDraw3D draw;
        draw.ProjCenter = row.eye;
        draw.PlaneNormal = row.normal;
        // Starts away from every expected result, so a call that leaves q untouched cannot pass,
        // not even in the row that expects (0, 0, 0).
        TPoint3D q{9, 9, 9};
        if (row.fault) {
            // What q holds after a fault is not checked, and the row's own q is left empty for
            // that reason.
            ExpectFault(*row.fault, [&] { draw.CentralProject(row.p, q); });
            continue;
        }
        draw.CentralProject(row.p, q);
        EXPECT_EQ(q.x, row.q.x);
        EXPECT_EQ(q.y, row.q.y);
        EXPECT_EQ(q.z, row.q.z);
    }
}

// --- PlaneCoords --------------------------------------------------------------------------------

struct PlaneRow {
    const char *why;
    TPoint3D q;
    double u, v;
};

// clang-format off
constexpr PlaneRow kPlaneRows[] = {
    {"e_u along y, e_v along z", {0, 2, 2},  2, 2},
    {"x does not count",         {7, -1, 3}, -1, 3},
};

// clang-format on

TEST(PlaneCoords, CoordinatesAlongTheMatrixColumns) {
    for (const PlaneRow &row : kPlaneRows) {
        SCOPED_TRACE(row.why);
        TDraw3D draw;
        // One row for each of x, y and z, with the u factor first and the v factor second. Here u
        // = y and v = z, so (7, -1, 3) gives (-1, 3) and the 7 has no effect.
        draw.ProjMatrix = {
            {{0, 0}, {1, 0}, {0, 1}}
        };
        TPlanePoint uv;
        draw.PlaneCoords(row.q, uv);
        EXPECT_EQ(uv.u, row.u);
        EXPECT_EQ(uv.v, row.v);
    }
}

// --- Exact rounding of the chain
// ------------------------------------------------------------------

// The default view with its values written in directly. The expected bits come from evaluating
// each step exactly, rounding every operation to a 64-bit significand and every stored value
// (K, t, Q, u, v) to double; n . (P - S) is not stored.
void SetDefaultViewBits(TDraw3D &draw) {
    // The eye is 7 times the normal, as in the default view (5.25 = 7 * 0.75, 3.5 = 7 * 0.5).
    // Writing the bits in directly keeps the rounding of angles, sines and cosines out of the
    // test.
    draw.ProjCenter = {5.25, 0x1.83fab8b4d4315p+1, 3.5};
    draw.PlaneNormal = {0.75, 0x1.bb67ae8584caap-2, 0.5};
    // The two entries near 0.866 differ in their last bit (...caa for y in u, ...cab for z in v).
    // Folding them into one constant would change the input that the expected bits were worked out
    // for.
    draw.ProjMatrix = {
        {{-0.5, -0x1.bb67ae8584caap-2}, {0x1.bb67ae8584caap-1, -0.25}, {0, 0x1.bb67ae8584cabp-1}}
    };
}

// The last row is the most sensitive one: on paper a point on the z axis has u = 0, because the x
// and y products cancel. The rounded Q leaves about 1.8e-17 instead, so a different rounding of an
// intermediate step can show up here as another residue.
struct ExactRow {
    const char *why;
    TPoint3D p, q;
    double u, v;
};

// clang-format off
constexpr ExactRow kExactRows[] = {
    {"n . (P - S) extended, sums extended", {2.5, 2.5, 0},
     {0x1.f3c56eabc5b73p-2, 0x1.0e43e6ef9b32cp+1, -0x1.47c37fd90945cp+1},
     0x1.95a4485c2fb02p+0, -0x1.7a7808e48f3bdp+1},
    {"plain point", {-2.5, 2.5, 0},
     {-0x1.b63bd7dc1c061p+0, 0x1.46e9cc994da47p+1, 0x1.6c7b1f389391fp-2},
     0x1.88ac73f50993dp+1, 0x1.a4ddc8b17f95bp-2},
    {"u is a rounding residue, not 0", {0, 0, 1},
     {-0x1.9d89d89d89d85p-2, -0x1.dd83597c18d9ep-3, 0x1.9d89d89d89d8bp-1},
     0x1.52p-56, 0x1.dd83597c18da4p-1},
};

// clang-format on

TEST(CentralProject, EveryStoredValueRoundedOnce) {
    for (const ExactRow &row : kExactRows) {
        SCOPED_TRACE(row.why);
        TDraw3D draw;
        SetDefaultViewBits(draw);
        TPoint3D q;
        draw.CentralProject(row.p, q);
        // EXPECT_EQ on doubles allows no tolerance, which is the point of this test; a near
        // comparison would hide a second rounding.
        EXPECT_EQ(q.x, row.q.x);
        EXPECT_EQ(q.y, row.q.y);
        EXPECT_EQ(q.z, row.q.z);
        TPlanePoint uv;
        // Takes the q just computed, not row.q, so an error in the projection also shows up in u
        // and v.
        draw.PlaneCoords(q, uv);
        EXPECT_EQ(uv.u, row.u);
        EXPECT_EQ(uv.v, row.v);
    }
}

// --- The whole chain with the default set-up
// ------------------------------------------------------

// 750 x 500, window -3.8 .. 3.2 across and -3 .. 1.67 up, Alfa 30, Beta 30, Dist 7.
struct DefaultView : Engine {
    explicit DefaultView(double dist = 7) : Engine(750, 500) {
        // The Engine base is constructed first, so the surface already has its 750 x 500 pixels
        // when the scale is set.
        draw.SetScale(-3.8, 3.2, -3.0, 1.67);
        draw.SetProjection(draw.ProjCenter, 30, 30, dist);
    }
};

struct ChainRow {
    const char *why;
    TPoint3D p;
    // Rounded to six decimals. For the unit height, n . P = 0.5 and n . S = 7, so t = -7 / (0.5 -
    // 7) = 1.076923.
    double t, u, v;
    TScreenPoint pixel;
};

// clang-format off
constexpr ChainRow kChain[] = {
    {"unit height above the origin",  {0, 0, 1},       1.076923, 0.000000, 0.932643,  {407, 79}},
    {"the origin",                    {0, 0, 0},       1,        0,        0,         {407, 179}},
    {"far corner of the grid",        {-2.5, -2.5, 0}, 0.702985, -0.643276, 1.200370, {338, 50}},
    {"near corner of the grid",       {2.5, 2.5, 0},   1.731615, 1.584538, -2.956788, {577, 495}},
    {"right corner of the grid",      {-2.5, 2.5, 0},  0.898303, 3.067763, 0.411002,  {736, 135}},
    {"left corner: off the bitmap",   {2.5, -2.5, 0},  1.127662, -3.851039, -0.515941, {-5, 234}},
};

// clang-format on

TEST(DrawSegment, DefaultChainFromPointToPixel) {
    constexpr double kSixDecimals = 5e-7;
    DefaultView view;
    TDraw3D &draw = view.draw;
    for (const ChainRow &row : kChain) {
        SCOPED_TRACE(row.why);
        TPoint3D q;
        draw.CentralProject(row.p, q);
        // Q = (P - S) t + S; z differs from the eye's for every row.
        EXPECT_NEAR((q.z - draw.ProjCenter.z) / (row.p.z - draw.ProjCenter.z), row.t, kSixDecimals);
        TPlanePoint uv;
        draw.PlaneCoords(q, uv);
        EXPECT_NEAR(uv.u, row.u, kSixDecimals);
        EXPECT_NEAR(uv.v, row.v, kSixDecimals);
        EXPECT_EQ(draw.ScreenX(uv.u), row.pixel.x);
        EXPECT_EQ(draw.ScreenY(uv.v), row.pixel.y);
        EXPECT_EQ(draw.PixelOfPoint(row.p), row.pixel);
    }
}

// Names for ends instead of coordinates, because the eye is known only once a view has been built;
// PointAt looks them up in that view.
enum class End { Origin, Eye, Far };

TPoint3D PointAt(End end, const TDraw3D &draw) {
    const TPoint3D &s = draw.ProjCenter;
    switch (end) {
    case End::Eye:
        return s;
    case End::Far: // nearly on the eye plane: u of about 4e9, far beyond a 32-bit column
        // The offset is almost at right angles to the normal: -0.75 * 50 + 0.4330127 * 86.60254
        // leaves about -1.6e-7. Dividing -7 by that gives t of about 4e7, finite, so the
        // projection itself succeeds and the fault comes only from the mapping to a column.
        return {s.x - 50, s.y + 86.60254, s.z};
    case End::Origin:
        break;
    }
    return {0, 0, 0};
}

struct FailedSegment {
    const char *why;
    // The order matters in the last row. Mapping Far would raise an invalid operation, so getting
    // the eye's division by zero instead shows that the second end is projected before the first
    // is mapped.
    End first, second;
    FaultKind fault;
};

// clang-format off
constexpr FailedSegment kFailedSegments[] = {
    {"eye as the first end",                            End::Eye,    End::Origin, FaultKind::DivisionByZero},
    {"eye as the second end",                           End::Origin, End::Eye,    FaultKind::DivisionByZero},
    {"far end alone: its column leaves 32 bits",        End::Far,    End::Origin, FaultKind::InvalidOperation},
    {"both ends are projected before either is mapped", End::Far,    End::Eye,    FaultKind::DivisionByZero},
};

// clang-format on

TEST(DrawSegment, FirstFaultInStepOrderDrawsNothing) {
    for (const FailedSegment &row : kFailedSegments) {
        SCOPED_TRACE(row.why);
        DefaultView view;
        // Taken after the view is built and cleared, so any byte that differs later was written by
        // the failing call.
        const auto before = view.Bytes();
        ExpectFault(row.fault, [&] {
            view.draw.DrawSegment(PointAt(row.first, view.draw), PointAt(row.second, view.draw),
                                  255, 0, 0);
        });
        EXPECT_EQ(view.Bytes(), before);
    }
}

// The pixel of a point, or the fault that ends it, step by step.
struct PixelOrFault {
    std::optional<TScreenPoint> pixel;
    std::optional<FaultKind> fault;

    bool operator==(const PixelOrFault &) const = default;
};

template <class Steps> PixelOrFault Outcome(Steps &&steps) {
    try {
        return {steps(), std::nullopt};
    } catch (const FloatFault &fault) {
        return {std::nullopt, fault.Kind()};
    }
}

// PixelOfPoint is the four steps in one: the same pixel or the same fault, finite or not.
TEST(PixelOfPoint, TheChainsPixelOrItsFault) {
    const double inf = std::numeric_limits<double>::infinity();
    DefaultView view;
    const TDraw3D &draw = view.draw;
    const TPoint3D points[] = {
        {0,       0,     1},
        {2.5,     -2.5,  0},
        PointAt(End::Eye, draw), PointAt(End::Far, draw),
        {inf,     0,     0},
        {0,       -inf,  3},
        {1e300,   1e300, 0},
        {-1e-300, 0,     2},
    };
    for (const TPoint3D &p : points) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y << ", " << p.z);
        const PixelOrFault chain = Outcome([&] {
            TPoint3D q;
            draw.CentralProject(p, q);
            TPlanePoint uv;
            draw.PlaneCoords(q, uv);
            return TScreenPoint{draw.ScreenX(uv.u), draw.ScreenY(uv.v)};
        });
        EXPECT_EQ(Outcome([&] { return draw.PixelOfPoint(p); }), chain);
    }
}

// --- DrawPolyline -------------------------------------------------------------------------------

// Reading this point would end in an invalid operation (infinite, it is no hole, which NaN marks).
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr TPoint3D kUnread{kInf, kInf, kInf};

using Segment = std::pair<TScreenPoint, TScreenPoint>;

struct PolylineRow {
    const char *why;
    // 7 is the default view. 0 puts the eye at the origin, where t is 0 for any point with n . P
    // other than 0; the three points of that row are chosen so, as otherwise they would give 0 /
    // 0.
    double dist;
    std::vector<TPoint3D> points;
    // Kept apart from points.size(), so that a row can hold more entries than the call is told to
    // use.
    std::uint16_t n;
    std::vector<Segment> drawn; // as DrawLine would join them
};

const PolylineRow kPolylines[] = {
    {"no point",                                                          7, {kUnread},                                               0, {}                                                 },
    {"one point",                                                         7, {{0, 0, 0}, kUnread},                                    1, {}                                                 },
    {"two points: one segment; entries from N on unread",
     7,                                                                      {{0, 0, 1}, {0, 0, 0}, kUnread},
     2,                                                                                                                                  {{{407, 79}, {407, 179}}}                          },
    {"three points on the bitmap",
     7,                                                                      {{-2.5, -2.5, 0}, {2.5, 2.5, 0}, {-2.5, 2.5, 0}},
     3,                                                                                                                                  {{{338, 50}, {577, 495}}, {{577, 495}, {736, 135}}}},
    {"middle point off the bitmap drops both segments",
     7,                                                                      {{0, 0, 0}, {2.5, -2.5, 0}, {0, 0, 1}},
     3,                                                                                                                                  {}                                                 },
    {"last of four off the bitmap: the first two segments stay",
     7,                                                                      {{0, 0, 1}, {0, 0, 0}, {-2.5, -2.5, 0}, {2.5, -2.5, 0}},
     4,                                                                                                                                  {{{407, 79}, {407, 179}}, {{407, 179}, {338, 50}}} },
    {"two points on one pixel",                                           7, {{0, 0, 0}, {0, 0, 0}},                                  2, {{{407, 179}, {407, 179}}}                         },
    {"eye at the origin: every segment collapses to the pixel of (0, 0)",
     0,                                                                      {{1, 2, 3}, {-1, 0.5, 2}, {2, -2, -1}},
     3,                                                                                                                                  {{{407, 179}, {407, 179}}}                         },
};

TEST(DrawPolyline, SegmentsBetweenConsecutivePoints) {
    for (const PolylineRow &row : kPolylines) {
        SCOPED_TRACE(row.why);
        DefaultView view(row.dist);
        TPointArray points{};
        std::copy(row.points.begin(), row.points.end(), points.begin());
        view.draw.DrawPolyline(points, row.n, 255, 0, 0);

        // Needs no projection, since DrawLine takes pixels. Drawing the expected segments with
        // DrawLine leaves the choice of pixels along a line to that method's own tests; only which
        // segments are drawn is compared here.
        Engine expected(750, 500);
        for (const auto &[from, to] : row.drawn) {
            expected.draw.DrawLine(from, to, 255, 0, 0);
        }
        EXPECT_EQ(view.Bytes(), expected.Bytes());
    }
}

// A projection that puts the point (c, r, 0) on pixel (c, r): eye above the x-y plane, u = x,
// v = y and rows counted with v.
void SetIdentityView(TDraw3D &draw) {
    // For a point with z = 0, n . S = 10 and n . (P - S) = -10, so t = 1 and Q = P.
    draw.ProjCenter = {0, 0, 10};
    draw.PlaneNormal = {0, 0, 1};
    draw.ProjMatrix = {
        {{1, 0}, {0, 1}, {0, 0}}
    };
    draw.ScaleX = 1;
    draw.OffsetX = 0;
    // Negative so that rows grow with v; with the default scale they go the other way, from row
    // 179 at v = 0 to row 79 at v = 0.93.
    draw.ScaleY = -1;
    draw.OffsetY = 0;
}

constexpr int kSide = 30; // 900 pixels: room for all 801 points

// Point i of a path that fills the surface row by row, turning at each side: every segment joins
// two neighbouring pixels.
TScreenPoint Serpentine(int i) {
    // Point 29 is (29, 0) and point 30 is (29, 1), straight below it; point 60 is (0, 2). No pixel
    // is visited twice, so the number of lit pixels equals the number of points used.
    const int row = i / kSide;
    const int step = i % kSide;
    return {row % 2 == 0 ? step : kSide - 1 - step, row};
}

struct CountRow {
    const char *why;
    // 65535 is the largest value the type holds, so no count that can be passed goes beyond the
    // last row.
    std::uint16_t n;
    int lit;
};

// clang-format off
constexpr CountRow kCounts[] = {
    {"full buffer: 800 segments",            801,   801},
    {"one short of full",                    800,   800},
    {"one past the capacity: first 801 only", 802,  801},
    {"largest count",                        65535, 801},
};

// clang-format on

TEST(DrawPolyline, CountIsCappedAtTheBufferCapacity) {
    TPointArray points{};
    for (int i = 0; i < kPointCapacity; ++i) {
        const TScreenPoint pixel = Serpentine(i);
        points[static_cast<std::size_t>(i)] = {static_cast<double>(pixel.x),
                                               static_cast<double>(pixel.y), 0};
    }
    for (const CountRow &row : kCounts) {
        SCOPED_TRACE(row.why);
        Engine engine(kSide, kSide);
        SetIdentityView(engine.draw);
        engine.draw.DrawPolyline(points, row.n, 255, 0, 0);

        // Laid out as Engine::Picture prints it: 30 characters and a line break per row, 930 in
        // all, so pixel (c, r) is at r * 31 + c.
        std::string expected(static_cast<std::size_t>(kSide * (kSide + 1)), '.');
        for (int r = 0; r < kSide; ++r) {
            expected[static_cast<std::size_t>(r * (kSide + 1) + kSide)] = '\n';
        }
        // Marks the first `lit` points of the path. Any segment beyond the cap would light one
        // more pixel, and a missing one would leave a dot.
        for (int i = 0; i < row.lit; ++i) {
            const TScreenPoint pixel = Serpentine(i);
            expected[static_cast<std::size_t>(pixel.y * (kSide + 1) + pixel.x)] = '#';
        }
        EXPECT_EQ(engine.Picture(), expected);
    }
}

// A point with z NaN is a hole: the segments it ends are left out; a point alone between holes
// is never projected (here it lies on the eye plane, z = 10, where projecting it would fault).
struct HoleRow {
    const char *why;
    std::vector<int> holes; // indices of the serpentine's points made holes
    std::vector<int> alone; // indices lying alone between holes, moved onto the eye plane
    std::vector<std::pair<int, int>> drawn; // the segments left, as point indices
};

// clang-format off
const HoleRow kHoleRows[] = {
    {"no hole: every segment",            {},        {},  {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}}},
    {"a hole inside: its two segments out", {2},     {},  {{0, 1}, {3, 4}, {4, 5}}},
    {"the first point a hole",            {0},       {},  {{1, 2}, {2, 3}, {3, 4}, {4, 5}}},
    {"the last point a hole",             {5},       {},  {{0, 1}, {1, 2}, {2, 3}, {3, 4}}},
    {"a point alone is not projected",    {1, 3},    {2}, {{4, 5}}},
    {"every point a hole",                {0, 1, 2, 3, 4, 5}, {}, {}},
};

// clang-format on

TEST(DrawPolyline, HolesLeaveOutTheSegmentsTheyEnd) {
    for (const HoleRow &row : kHoleRows) {
        SCOPED_TRACE(row.why);
        TPointArray points{};
        for (int i = 0; i < 6; ++i) {
            const TScreenPoint pixel = Serpentine(i * 3);
            points[static_cast<std::size_t>(i)] = {static_cast<double>(pixel.x),
                                                   static_cast<double>(pixel.y), 0};
        }
        for (const int i : row.holes) {
            points[static_cast<std::size_t>(i)].z = std::numeric_limits<double>::quiet_NaN();
        }
        for (const int i : row.alone) {
            points[static_cast<std::size_t>(i)].z = 10; // on the eye plane: DivisionByZero
        }
        Engine engine(kSide, kSide);
        SetIdentityView(engine.draw);
        EXPECT_NO_THROW(engine.draw.DrawPolyline(points, 6, 255, 0, 0));

        Engine expected(kSide, kSide);
        for (const auto &[from, to] : row.drawn) {
            expected.draw.DrawLine(Serpentine(from * 3), Serpentine(to * 3), 255, 0, 0);
        }
        EXPECT_EQ(engine.Picture(), expected.Picture());
    }
}

// Pixels known beforehand are taken as they are, the others computed and recorded: a memo
// holding a wrong pixel for point 1 draws to that pixel, which shows it was not projected.
TEST(DrawPolyline, TakesKnownPixelsAndRecordsTheOthers) {
    TPointArray points{};
    points[0] = {1, 1, 0};
    points[1] = {5, 1, 0};
    points[2] = {5, 5, 0};
    std::vector<TKnownPixel> known(6); // every second entry: a stride of 2
    known[2] = {TScreenEnd::AtPixel({9, 9}), true};
    Engine engine(kSide, kSide);
    SetIdentityView(engine.draw);
    engine.draw.DrawPolyline(points, 3, 255, 0, 0, {known.data(), 2, 3});

    Engine expected(kSide, kSide);
    expected.draw.DrawLine({1, 1}, {9, 9}, 255, 0, 0);
    expected.draw.DrawLine({9, 9}, {5, 5}, 255, 0, 0);
    EXPECT_EQ(engine.Picture(), expected.Picture());
    EXPECT_TRUE(known[0].known);
    EXPECT_EQ(known[0].end.pixel, (TScreenPoint{1, 1}));
    EXPECT_TRUE(known[4].known);
    EXPECT_EQ(known[4].end.pixel, (TScreenPoint{5, 5}));
    EXPECT_FALSE(known[1].known || known[3].known || known[5].known) << "only the stride's";
}

// A point whose projection faults ends the polyline at its segment with that fault, whether its
// pixel is asked of a memo or not: the segments before it drawn, none after, though the points
// after it can be projected.
struct FaultingPointRow {
    const char *why;
    TPoint3D point;
    FaultKind fault;
};

const FaultingPointRow kFaultingPoints[] = {
    {"on the eye plane: the projection divides by 0", {5, 5, 10},               FaultKind::DivisionByZero  },
    {"a column beyond the 32-bit range",              {1e12, 5, 0},             FaultKind::InvalidOperation},
    {"a point beyond the double range",               {1e300, 5, 10 - 0x1p-49}, FaultKind::Overflow        },
};

TEST(DrawPolyline, AFaultingPointEndsTheLineAtItsSegmentWithOrWithoutAMemo) {
    for (const FaultingPointRow &row : kFaultingPoints) {
        SCOPED_TRACE(row.why);
        TPointArray points{};
        points[0] = {1, 1, 0};
        points[1] = {5, 1, 0};
        points[2] = row.point;
        points[3] = {9, 9, 0};
        points[4] = {20, 3, 0};
        Engine expected(kSide, kSide);
        expected.draw.DrawLine({1, 1}, {5, 1}, 255, 0, 0);
        for (const bool withMemo : {false, true}) {
            SCOPED_TRACE(withMemo ? "with a memo" : "without");
            std::vector<TKnownPixel> known(5);
            const TPixelMemo memo =
                withMemo ? TPixelMemo{known.data(), 1, known.size()} : TPixelMemo{};
            Engine engine(kSide, kSide);
            SetIdentityView(engine.draw);
            ExpectFault(row.fault, [&] { engine.draw.DrawPolyline(points, 5, 255, 0, 0, memo); });
            EXPECT_EQ(engine.Picture(), expected.Picture());
        }
    }
}

} // namespace
