// Projection set-up: from the two viewing angles (degrees) and the centre distance to the centre
// of projection, the picture-plane normal and the plane-coordinate matrix.
//
// Every value stored or named below is a double; each is produced in extended precision and
// rounded once (ext::ToDouble). Radian values that feed straight into a sine or cosine stay
// extended.
//
// The matrix comes from a construction around the plane N . X = 1 (parallel to the picture plane
// and touching the unit sphere at N): its axis intercepts and four cosines measured between them
// give the rows for a reduced angle in (0, 90], which quarter turns then carry to the full angle.
// Near a multiple of 90 degrees c1 or c2 lies within rounding of -1, and the last bits decide
// whether 1 - c^2 goes negative: with this arithmetic and the default Beta of 30 it does, so Alfa
// 90, 180, 270 and 360 end in an invalid operation there, while Beta 10, 45, 60 and 80 draw.

#include "projection.h"

#include "Draw3D.h"
#include "extended.h"

namespace {

constexpr double kQuarterTurn = 90.0;
constexpr double kLastQuarter = 270.0;

using ext::Extended;

TPoint3D Normal(Extended alfaRad, Extended betaRad) {
    const Extended cosBeta = ext::Cos(betaRad);
    return {ext::ToDouble(ext::Mul(ext::Cos(alfaRad), cosBeta)),
            ext::ToDouble(ext::Mul(ext::Sin(alfaRad), cosBeta)), ext::ToDouble(ext::Sin(betaRad))};
}

} // namespace

TPoint3D Difference(TPoint3D P, TPoint3D Q) {
    return {ext::ToDouble(ext::Sub(Q.x, P.x)), ext::ToDouble(ext::Sub(Q.y, P.y)),
            ext::ToDouble(ext::Sub(Q.z, P.z))};
}

double DotOf(TPoint3D A, TPoint3D B) {
    return ext::ToDouble(
        ext::Add(ext::Add(ext::Mul(A.x, B.x), ext::Mul(A.y, B.y)), ext::Mul(A.z, B.z)));
}

double NormOf(TPoint3D A) {
    return ext::ToDouble(
        ext::Sqrt(ext::Add(ext::Add(ext::Mul(A.x, A.x), ext::Mul(A.y, A.y)), ext::Mul(A.z, A.z))));
}

void TDraw3D::VecDiff(TPoint3D P, TPoint3D Q, TPoint3D &R) const { R = Difference(P, Q); }

double TDraw3D::Dot(TPoint3D A, TPoint3D B) const { return DotOf(A, B); }

double TDraw3D::Norm(TPoint3D A) const { return NormOf(A); }

void WriteProjection(double alfa, double beta, double dist, TPoint3D &center, TPoint3D &normal,
                     TPlaneMatrix &m) {
    // 1. The eye, written in full before anything can fail.
    {
        const Extended alfaRad = ext::Rad(alfa);
        const Extended betaRad = ext::Rad(beta);
        const Extended cosBeta = ext::Cos(betaRad);
        const TPoint3D eye{ext::ToDouble(ext::Mul(cosBeta, ext::Mul(ext::Cos(alfaRad), dist))),
                           ext::ToDouble(ext::Mul(cosBeta, ext::Mul(ext::Sin(alfaRad), dist))),
                           ext::ToDouble(ext::Mul(ext::Sin(betaRad), dist))};
        center = eye;
    }

    // 2. Reduced horizontal angle: at most two quarter turns off, strict tests.
    double reduced = alfa;
    int quarterTurns = 0;
    if (reduced > kQuarterTurn) {
        reduced = ext::ToDouble(ext::Sub(reduced, kQuarterTurn));
        ++quarterTurns;
        if (reduced > kQuarterTurn) {
            reduced = ext::ToDouble(ext::Sub(reduced, kQuarterTurn));
            ++quarterTurns;
        }
    }

    // 3. Normal of the reduced angle, from stored radian values.
    const double reducedRad = ext::ToDouble(ext::Rad(reduced));
    const double betaRad = ext::ToDouble(ext::Rad(beta));
    const TPoint3D n = Normal(reducedRad, betaRad);
    normal = n;

    // 4. Axis intercepts of the plane n . X = 1; a zero component divides by zero here.
    const TPoint3D p1{ext::ToDouble(ext::Div(1.0L, n.x)), 0.0, 0.0};
    const TPoint3D p2{0.0, ext::ToDouble(ext::Div(1.0L, n.y)), 0.0};
    const TPoint3D p3{0.0, 0.0, ext::ToDouble(ext::Div(1.0L, n.z))};

    // 5. Cosine of the angle at the common start of the differences D1 = to1 - from1 and
    // D2 = to2 - from2: (Dot / |D1|) / |D2|, the quotient kept extended until the cosine.
    const auto cosine = [](TPoint3D from1, TPoint3D to1, TPoint3D from2, TPoint3D to2) {
        const TPoint3D d1 = Difference(from1, to1);
        const TPoint3D d2 = Difference(from2, to2);
        const double dot = DotOf(d1, d2);
        const double norm1 = NormOf(d1);
        const double norm2 = NormOf(d2);
        return ext::ToDouble(ext::Div(ext::Div(dot, norm1), norm2));
    };
    const TPoint3D origin{};
    const double c1 = cosine(n, p1, n, p3);
    const double c2 = cosine(n, p2, n, p3);
    const double c3 = cosine(p1, origin, p1, n);
    const double c4 = cosine(p2, origin, p2, n);

    // 6. Rows for x, y, z, stored one by one: a negative radicand at c2 leaves m11 and m12 new.
    const auto sine = [](double c) { return ext::Sqrt(ext::Sub(1.0L, ext::Mul(c, c))); };
    m[0][0] = ext::ToDouble(ext::Mul(sine(c1), -c3));
    m[0][1] = ext::ToDouble(ext::Mul(c3, c1));
    m[1][0] = ext::ToDouble(ext::Mul(sine(c2), c4));
    m[1][1] = ext::ToDouble(ext::Mul(c4, c2));
    m[2][0] = 0.0;
    m[2][1] = ext::ToDouble(ext::Cos(betaRad));

    // 7. Beyond a quarter turn: the normal of the full angle, then the frame turned to match.
    if (alfa > kQuarterTurn) {
        normal = Normal(ext::Rad(alfa), ext::Rad(beta));
        if (alfa >= kLastQuarter) {
            m[0][0] = -m[0][0];
            m[1][1] = -m[1][1];
        } else {
            for (int turn = 0; turn < quarterTurns; ++turn) {
                // (m11, m12, m21, m22) -> (-m21, -m22, m11, m12)
                const double m11 = m[0][0];
                const double m12 = m[0][1];
                m[0][0] = -m[1][0];
                m[0][1] = -m[1][1];
                m[1][0] = m11;
                m[1][1] = m12;
            }
        }
    }
}

TProjection ProjectionOf(double alfa, double beta, double dist) {
    TProjection projection;
    WriteProjection(alfa, beta, dist, projection.center, projection.normal, projection.matrix);
    return projection;
}

std::optional<FaultKind> ProjectionFault(double alfa, double beta, double dist) {
    try {
        ProjectionOf(alfa, beta, dist);
    } catch (const FloatFault &fault) {
        return fault.Kind();
    }
    return std::nullopt;
}

void TDraw3D::SetProjection(TPoint3D &Center, double alfa, double beta, double dist) {
    WriteProjection(alfa, beta, dist, Center, PlaneNormal, ProjMatrix);
}
