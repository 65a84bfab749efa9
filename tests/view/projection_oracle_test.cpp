// CentralProject and PlaneCoords against a step-by-step oracle that checks every operation, over
// random inputs from ordinary to extreme (huge, tiny, zero, infinite): the same fault, or the
// same bits.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>

#include "Draw3D.h"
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

} // namespace
