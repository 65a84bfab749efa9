// CentralProject and PlaneCoords against a step-by-step oracle that checks every operation, over
// random inputs from ordinary to extreme (huge, tiny, zero, infinite): the same fault, or the
// same bits. DrawPolyline against drawing its segments one by one with DrawSegment: the same
// pixels and the same fault, wherever in the polyline the fault lies.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <random>

#include "Draw3D.h"
#include "engine_fixture.h"
#include "extended.h"

namespace {

struct Outcome {
    std::optional<FaultKind> fault;
    double values[5] = {}; // Q.x, Q.y, Q.z, u, v
};

// Every step with its own fault check, in the documented order.
Outcome Oracle(const TPoint3D &s, const TPoint3D &n, const TPoint3D &p,
               const std::array<std::array<double, 2>, 3> &m) {
    Outcome out;
    try {
        const double k = ext::ToDouble(
            ext::Sub(ext::Sub(-ext::Mul(n.x, s.x), ext::Mul(n.y, s.y)), ext::Mul(n.z, s.z)));
        const long double dx = ext::Sub(p.x, s.x);
        const long double dy = ext::Sub(p.y, s.y);
        const long double dz = ext::Sub(p.z, s.z);
        const long double d =
            ext::Add(ext::Add(ext::Mul(dx, n.x), ext::Mul(dy, n.y)), ext::Mul(dz, n.z));
        const double t = ext::ToDouble(ext::Div(k, d));
        const double q[3] = {ext::ToDouble(ext::Add(ext::Mul(dx, t), s.x)),
                             ext::ToDouble(ext::Add(ext::Mul(dy, t), s.y)),
                             ext::ToDouble(ext::Add(ext::Mul(dz, t), s.z))};
        out.values[0] = q[0];
        out.values[1] = q[1];
        out.values[2] = q[2];
        for (int c = 0; c < 2; ++c) {
            out.values[3 + c] =
                ext::ToDouble(ext::Add(ext::Add(ext::Mul(m[0][c], q[0]), ext::Mul(m[1][c], q[1])),
                                       ext::Mul(m[2][c], q[2])));
        }
    } catch (const FloatFault &fault) {
        out.fault = fault.Kind();
    }
    return out;
}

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

TEST(ProjectionOracle, SameFaultOrSameBitsOnRandomExtremeInputs) {
    std::mt19937_64 rng(20261215);
    TDraw3D draw;
    int faults = 0;
    for (int i = 0; i < 200000; ++i) {
        draw.ProjCenter = {Draw(rng), Draw(rng), Draw(rng)};
        draw.PlaneNormal = {Draw(rng), Draw(rng), Draw(rng)};
        for (auto &row : draw.ProjMatrix) {
            row = {Draw(rng), Draw(rng)};
        }
        const TPoint3D p{Draw(rng), Draw(rng), Draw(rng)};
        const Outcome expected = Oracle(draw.ProjCenter, draw.PlaneNormal, p, draw.ProjMatrix);
        const Outcome actual = Engine(draw, p);
        ASSERT_EQ(actual.fault, expected.fault) << "case " << i;
        if (expected.fault) {
            ++faults;
            continue;
        }
        for (int v = 0; v < 5; ++v) {
            ASSERT_EQ(std::bit_cast<std::uint64_t>(actual.values[v]),
                      std::bit_cast<std::uint64_t>(expected.values[v]))
                << "case " << i << " value " << v;
        }
    }
    EXPECT_GT(faults, 1000); // the inputs really reach the faults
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
