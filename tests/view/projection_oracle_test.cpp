// CentralProject and PlaneCoords against two oracles that do not repeat the engine's steps:
//  - values: the point where the line from the eye S through P meets the picture plane
//    {X : n . X = 0}, by the closed form Q = ((n . P) S - (n . S) P) / (n . P - n . S) in quad
//    precision (__float128), and u, v from it; the engine must lie within the rounding error its
//    documented roundings allow (extended operations, K, t, Q, u and v stored as doubles). This
//    catches a wrong sign, a swapped component or matrix entry, and a rounding to double of a
//    value that must stay extended (P - S, n . (P - S)), whose 2^-53 is far beyond the 2^-64 the
//    bound allows there. Where each rounding falls, to the bit, is pinned by
//    CentralProject.EveryStoredValueRoundedOnce.
//  - faults: the processor's own exception flags, read after each stored value is computed with
//    plain long double operators, over inputs from ordinary to extreme (huge, tiny, zero,
//    infinite). This catches a fault raised by the wrong check, a missing check, and a fault
//    reported for a step other than the first one that faults.
// DrawPolyline against drawing its segments one by one with DrawSegment: the same pixels and the
// same fault, wherever in the polyline the fault lies.

#include <gtest/gtest.h>

#include <array>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <random>

#include "Draw3D.h"
#include "engine_fixture.h"

namespace {

using Quad = __float128;
using Matrix = std::array<std::array<double, 2>, 3>;

struct Outcome {
    std::optional<FaultKind> fault;
    double values[5] = {}; // Q.x, Q.y, Q.z, u, v
};

Outcome Engine(TDraw3D &draw, const TPoint3D &p) {
    Outcome out;
    try {
        TPoint3D q;
        draw.CentralProject(p, q);
        TPlanePoint uv;
        draw.PlaneCoords(q, uv);
        out.values[0] = q.x;
        out.values[1] = q.y;
        out.values[2] = q.z;
        out.values[3] = uv.u;
        out.values[4] = uv.v;
    } catch (const FloatFault &fault) {
        out.fault = fault.Kind();
    }
    return out;
}

// --- Values against the exact projection ---------------------------------------------------------

Quad Abs(Quad x) { return x < 0 ? -x : x; }

std::array<Quad, 3> Components(const TPoint3D &p) { return {p.x, p.y, p.z}; }

// The exact projection (to quad precision) and, for each of Q.x, Q.y, Q.z, u, v, how far the
// engine may lie from it. The bound follows each documented rounding to first order, relative
// 2^-64 for an extended operation and 2^-53 for a stored double, and is then doubled; the
// quad oracle's own error is far below it.
struct Exact {
    Quad values[5];
    Quad bounds[5];
    bool wellConditioned; // n . (P - S) cannot lose more than a quarter of itself
};

Exact ExactProjection(const TPoint3D &eye, const TPoint3D &normal, const TPoint3D &point,
                      const Matrix &m) {
    constexpr Quad kExtended = 0x1p-64;
    constexpr Quad kDouble = 0x1p-53;
    const auto s = Components(eye);
    const auto n = Components(normal);
    const auto p = Components(point);
    Quad nP = 0;
    Quad nS = 0;
    Quad sumK = 0; // sum of |n_i s_i|: what the rounding of K scales with
    Quad sumD = 0; // sum of |n_i (p_i - s_i)|: the same for n . (P - S)
    for (int i = 0; i < 3; ++i) {
        nP += n[i] * p[i];
        nS += n[i] * s[i];
        sumK += Abs(n[i] * s[i]);
        sumD += Abs(n[i] * (p[i] - s[i]));
    }
    const Quad denominator = nP - nS;
    Exact exact{};
    const Quad errK = 4 * kExtended * sumK + kDouble * (Abs(nS) + 4 * kExtended * sumK);
    const Quad errD = 5 * kExtended * sumD;
    exact.wellConditioned = denominator != 0 && errD < Abs(denominator) / 4;
    if (!exact.wellConditioned) {
        return exact;
    }
    const Quad t = -nS / denominator;
    const Quad quotientErr =
        (errK * Abs(denominator) + Abs(nS) * errD) / (Abs(denominator) * (Abs(denominator) - errD));
    const Quad errT = quotientErr + (kExtended + kDouble) * (Abs(t) + quotientErr);
    Quad errQ[3];
    for (int i = 0; i < 3; ++i) {
        exact.values[i] = (nP * s[i] - nS * p[i]) / denominator;
        const Quad d = Abs(p[i] - s[i]);
        const Quad extended = d * errT + 3 * kExtended * (d * (Abs(t) + errT) + Abs(s[i]));
        errQ[i] = extended + kDouble * (Abs(exact.values[i]) + extended);
    }
    for (int c = 0; c < 2; ++c) {
        Quad value = 0;
        Quad carried = 0;
        Quad magnitude = 0;
        for (int i = 0; i < 3; ++i) {
            value += m[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)] * exact.values[i];
            const Quad coefficient =
                Abs(m[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)]);
            carried += coefficient * errQ[i];
            magnitude += coefficient * (Abs(exact.values[i]) + errQ[i]);
        }
        exact.values[3 + c] = value;
        const Quad extended = carried + 3 * kExtended * magnitude;
        exact.bounds[3 + c] = 2 * (extended + kDouble * (Abs(value) + extended));
    }
    for (int i = 0; i < 3; ++i) {
        exact.bounds[i] = 2 * errQ[i];
    }
    return exact;
}

// A value of either sign, 1 to 2 times a power of two from 2^-8 to 2^8; now and then 0.
double Ordinary(std::mt19937_64 &rng) {
    if (rng() % 10 == 0) {
        return 0.0;
    }
    const double mantissa = std::uniform_real_distribution<double>(1.0, 2.0)(rng);
    const int exponent = std::uniform_int_distribution<int>(-8, 8)(rng);
    return std::ldexp(rng() % 2 == 0 ? mantissa : -mantissa, exponent);
}

TPoint3D OrdinaryPoint(std::mt19937_64 &rng) {
    return {Ordinary(rng), Ordinary(rng), Ordinary(rng)};
}

// A point near the eye plane: S plus a vector across n plus a small step along n, so that
// n . (P - S) cancels and the projection is far out.
TPoint3D NearTheEyePlane(std::mt19937_64 &rng, const TPoint3D &s, const TPoint3D &n) {
    const TPoint3D r = OrdinaryPoint(rng);
    const double nn = n.x * n.x + n.y * n.y + n.z * n.z;
    const double across = nn == 0.0 ? 0.0 : (n.x * r.x + n.y * r.y + n.z * r.z) / nn;
    const double along = std::ldexp(1.0, -std::uniform_int_distribution<int>(4, 30)(rng));
    return {s.x + r.x + (along - across) * n.x, s.y + r.y + (along - across) * n.y,
            s.z + r.z + (along - across) * n.z};
}

TEST(ProjectionOracle, WithinTheRoundingBoundOfTheExactProjection) {
    std::mt19937_64 rng(20261215);
    TDraw3D draw;
    int checked = 0;
    constexpr int kCases = 100000;
    for (int i = 0; i < kCases; ++i) {
        draw.ProjCenter = OrdinaryPoint(rng);
        draw.PlaneNormal = OrdinaryPoint(rng);
        for (auto &row : draw.ProjMatrix) {
            row = {Ordinary(rng), Ordinary(rng)};
        }
        const TPoint3D p = rng() % 4 == 0 ? NearTheEyePlane(rng, draw.ProjCenter, draw.PlaneNormal)
                                          : OrdinaryPoint(rng);
        const Exact exact = ExactProjection(draw.ProjCenter, draw.PlaneNormal, p, draw.ProjMatrix);
        if (!exact.wellConditioned) {
            continue; // the eye plane itself, or too close for a first-order bound
        }
        const Outcome actual = Engine(draw, p);
        ASSERT_FALSE(actual.fault) << "case " << i << ": " << FaultMessage(*actual.fault);
        for (int v = 0; v < 5; ++v) {
            const Quad off = Abs(Quad{actual.values[v]} - exact.values[v]);
            ASSERT_TRUE(off <= exact.bounds[v])
                << "case " << i << " value " << v << ": " << actual.values[v] << " is "
                << static_cast<double>(off) << " off, allowed "
                << static_cast<double>(exact.bounds[v]);
        }
        ++checked;
    }
    EXPECT_GT(checked, kCases * 9 / 10); // few cases are too close to the eye plane to check
}

// --- Faults against the processor's exception flags ----------------------------------------------

// The fault whose flag the processor has raised since the flags were last cleared. A stored
// value's operations raise at most one of the three: an invalid operation gives a NaN and a
// division by zero an infinity, neither of which raises anything further.
std::optional<FaultKind> RaisedFault() {
    if (std::fetestexcept(FE_INVALID) != 0) {
        return FaultKind::InvalidOperation;
    }
    if (std::fetestexcept(FE_DIVBYZERO) != 0) {
        return FaultKind::DivisionByZero;
    }
    if (std::fetestexcept(FE_OVERFLOW) != 0) {
        return FaultKind::Overflow;
    }
    return std::nullopt;
}

// K = -(n . S), t = K / (n . (P - S)), Q = S + t (P - S), u and v = the matrix columns . Q, each
// computed with the processor's long double operators and stored as a double (volatile, so
// that the store, which may overflow, happens before the flags are read). The first stored value
// that raises a flag names the fault.
std::optional<FaultKind> ProcessorFault(const TPoint3D &s, const TPoint3D &n, const TPoint3D &p,
                                        const Matrix &m) {
    using Long = long double;
    std::feclearexcept(FE_ALL_EXCEPT);
    const volatile double k =
        static_cast<double>(-(n.x * Long{s.x} + n.y * Long{s.y} + n.z * Long{s.z}));
    if (const auto fault = RaisedFault()) {
        return fault;
    }
    const Long d[3] = {Long{p.x} - s.x, Long{p.y} - s.y, Long{p.z} - s.z};
    const volatile double t = static_cast<double>(k / (d[0] * n.x + d[1] * n.y + d[2] * n.z));
    if (const auto fault = RaisedFault()) {
        return fault;
    }
    const double eye[3] = {s.x, s.y, s.z};
    double q[3];
    for (std::size_t i = 0; i < 3; ++i) {
        const volatile double stored = static_cast<double>(d[i] * t + eye[i]);
        if (const auto fault = RaisedFault()) {
            return fault;
        }
        q[i] = stored;
    }
    for (std::size_t c = 0; c < 2; ++c) {
        const volatile double stored =
            static_cast<double>(m[0][c] * Long{q[0]} + m[1][c] * Long{q[1]} + m[2][c] * Long{q[2]});
        static_cast<void>(stored);
        if (const auto fault = RaisedFault()) {
            return fault;
        }
    }
    return std::nullopt;
}

// Mostly ordinary values, with zeros, infinities, and magnitudes near the ends of the double
// range mixed in, so that overflow, 0 / 0, inf - inf and 0 * inf all occur.
double Draw(std::mt19937_64 &rng) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const double specials[] = {0.0, -0.0, kInf, -kInf, 1e308, -1e308, 1e-308, 5e-324, 1.0};
    std::uniform_int_distribution<int> kind(0, 9);
    const int k = kind(rng);
    if (k < 5) {
        return std::uniform_real_distribution<double>(-10.0, 10.0)(rng);
    }
    if (k < 7) {
        const double mantissa = std::uniform_real_distribution<double>(-1.0, 1.0)(rng);
        return std::ldexp(mantissa, std::uniform_int_distribution<int>(-1074, 1023)(rng));
    }
    return specials[std::uniform_int_distribution<std::size_t>(0, std::size(specials) - 1)(rng)];
}

TEST(ProjectionOracle, SameFaultAsTheProcessorOnRandomExtremeInputs) {
    std::mt19937_64 rng(20261215);
    TDraw3D draw;
    int faults = 0;
    int byKind[3] = {};
    for (int i = 0; i < 200000; ++i) {
        draw.ProjCenter = {Draw(rng), Draw(rng), Draw(rng)};
        draw.PlaneNormal = {Draw(rng), Draw(rng), Draw(rng)};
        for (auto &row : draw.ProjMatrix) {
            row = {Draw(rng), Draw(rng)};
        }
        const TPoint3D p{Draw(rng), Draw(rng), Draw(rng)};
        const std::optional<FaultKind> expected =
            ProcessorFault(draw.ProjCenter, draw.PlaneNormal, p, draw.ProjMatrix);
        ASSERT_EQ(Engine(draw, p).fault, expected) << "case " << i;
        if (expected) {
            ++faults;
            ++byKind[static_cast<int>(*expected)];
        }
    }
    EXPECT_GT(faults, 1000); // the inputs really reach the faults
    for (const int count : byKind) {
        EXPECT_GT(count, 0); // each of the three occurs
    }
}

// Runs `draw` and returns the fault it ended with, if any.
template <class Action> std::optional<FaultKind> FaultOf(Action &&draw) {
    try {
        draw();
    } catch (const FloatFault &fault) {
        return fault.Kind();
    }
    return std::nullopt;
}

// Polylines on the default picture whose points are ordinary (on and off the bitmap) with now
// and then one that faults somewhere in its projection or mapping: the eye plane (division by
// zero), infinities and NaNs (invalid operations), huge values (overflow), points just off the
// eye plane (a pixel beyond the 32-bit range). Every segment before the first fault must be drawn
// as DrawSegment draws it.
TEST(ProjectionOracle, PolylineDrawsWhatItsSegmentsDrawUpToTheFault) {
    std::mt19937_64 rng(7);
    constexpr double kInf = std::numeric_limits<double>::infinity();
    viewtest::Engine polyline(750, 500);
    viewtest::Engine segments(750, 500);
    for (TDraw3D *draw : {&polyline.draw, &segments.draw}) {
        draw->SetScale(-3.8, 3.2, -3.0, 1.67);
        draw->SetProjection(draw->ProjCenter, 30, 30, 7);
    }
    int faulted = 0;
    for (int i = 0; i < 2000; ++i) {
        polyline.draw.ClearImage(kWhite, kWhite, kWhite);
        segments.draw.ClearImage(kWhite, kWhite, kWhite);
        const auto count = static_cast<std::uint16_t>(2 + rng() % 60);
        TPointArray points{};
        for (std::size_t k = 0; k < count; ++k) {
            std::uniform_real_distribution<double> ordinary(-4.0, 4.0);
            points[k] = {ordinary(rng), ordinary(rng), ordinary(rng) / 4};
            switch (rng() % 160) {
            case 0: // on the eye plane: n . (P - S) = 0 for P = S
                points[k] = polyline.draw.ProjCenter;
                break;
            case 1:
                points[k].x = kInf;
                break;
            case 2:
                points[k].y = std::numeric_limits<double>::quiet_NaN();
                break;
            case 3:
                points[k].z = 1e308;
                break;
            case 4: { // just off the eye plane along the u axis: a pixel beyond the 32-bit
                      // range, to the left or to the right
                const TDraw3D &view = polyline.draw;
                const double side = rng() % 2 == 0 ? 1.0 : -1.0;
                const double off = 1e-9;
                points[k] = {
                    view.ProjCenter.x + side * view.ProjMatrix[0][0] + off * view.PlaneNormal.x,
                    view.ProjCenter.y + side * view.ProjMatrix[1][0] + off * view.PlaneNormal.y,
                    view.ProjCenter.z + side * view.ProjMatrix[2][0] + off * view.PlaneNormal.z};
                break;
            }
            default:
                break;
            }
        }
        const auto expected = FaultOf([&] {
            for (std::size_t k = 0; k + 1 < count; ++k) {
                segments.draw.DrawSegment(points[k], points[k + 1], 255, 0, 0);
            }
        });
        const auto actual = FaultOf([&] { polyline.draw.DrawPolyline(points, count, 255, 0, 0); });
        ASSERT_EQ(actual, expected) << "polyline " << i;
        const tk::Bitmap &drawn = polyline.Surface();
        const std::size_t size = drawn.BytesPerLine() * static_cast<std::size_t>(drawn.Height());
        ASSERT_EQ(std::memcmp(drawn.Bits(), segments.Surface().Bits(), size), 0)
            << "polyline " << i;
        faulted += expected.has_value();
    }
    EXPECT_GT(faulted, 500);  // faults really occur, at many places
    EXPECT_LT(faulted, 1500); // and many polylines are drawn whole
}

} // namespace
