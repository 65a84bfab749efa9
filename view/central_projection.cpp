// Central projection: a point in space is projected from the eye S onto the picture plane
// {X : n . X = 0}, expressed in the plane's coordinates (u, v), mapped to a pixel and joined to
// the next one by the line rasteriser. Nothing is clipped; a point behind the eye plane projects
// through S to the far side, and a segment with an end off the bitmap is simply not drawn.

#include "Draw3D.h"
#include "extended.h"

// Q = S + t (P - S) with t = -(n . S) / (n . (P - S)). K and t are stored; n . (P - S) stays
// extended, so only an exact zero (P on the eye plane) divides by zero.
void TDraw3D::CentralProject(TPoint3D P, TPoint3D &Q) const {
    const TPoint3D &s = ProjCenter;
    const TPoint3D &n = PlaneNormal;
    const double k = ext::ToDouble(
        ext::Sub(ext::Sub(-ext::Mul(n.x, s.x), ext::Mul(n.y, s.y)), ext::Mul(n.z, s.z)));
    const ext::Extended dx = ext::Sub(P.x, s.x);
    const ext::Extended dy = ext::Sub(P.y, s.y);
    const ext::Extended dz = ext::Sub(P.z, s.z);
    const ext::Extended denominator =
        ext::Add(ext::Add(ext::Mul(dx, n.x), ext::Mul(dy, n.y)), ext::Mul(dz, n.z));
    const double t = ext::ToDouble(ext::Div(k, denominator));
    Q.x = ext::ToDouble(ext::Add(ext::Mul(dx, t), s.x));
    Q.y = ext::ToDouble(ext::Add(ext::Mul(dy, t), s.y));
    Q.z = ext::ToDouble(ext::Add(ext::Mul(dz, t), s.z));
}

// u and v along the plane's axes e_u = (m11, m21, m31) and e_v = (m12, m22, m32).
void TDraw3D::PlaneCoords(TPoint3D Q, TPlanePoint &uv) const {
    const auto &m = ProjMatrix;
    uv.u = ext::ToDouble(
        ext::Add(ext::Add(ext::Mul(m[0][0], Q.x), ext::Mul(m[1][0], Q.y)), ext::Mul(m[2][0], Q.z)));
    uv.v = ext::ToDouble(
        ext::Add(ext::Add(ext::Mul(m[0][1], Q.x), ext::Mul(m[1][1], Q.y)), ext::Mul(m[2][1], Q.z)));
}

// Both ends are projected, then both given plane coordinates, then both mapped to pixels: this
// order decides which fault surfaces when several would.
void TDraw3D::DrawSegment(TPoint3D P1, TPoint3D P2, std::uint8_t R, std::uint8_t G,
                          std::uint8_t B) {
    TPoint3D q1;
    TPoint3D q2;
    CentralProject(P1, q1);
    CentralProject(P2, q2);
    TPlanePoint uv1;
    TPlanePoint uv2;
    PlaneCoords(q1, uv1);
    PlaneCoords(q2, uv2);
    TScreenPoint end1;
    end1.x = ScreenX(uv1.u);
    end1.y = ScreenY(uv1.v);
    TScreenPoint end2;
    end2.x = ScreenX(uv2.u);
    end2.y = ScreenY(uv2.v);
    DrawLine(end1, end2, R, G, B);
}

// Every inner point is projected twice, once per segment it ends; a count beyond the array's
// capacity draws the whole array and nothing past it.
void TDraw3D::DrawPolyline(const TPointArray &Pts, std::uint16_t N, std::uint8_t R, std::uint8_t G,
                           std::uint8_t B) {
    const std::size_t count = N < Pts.size() ? N : Pts.size();
    for (std::size_t k = 0; k + 1 < count; ++k) {
        DrawSegment(Pts[k], Pts[k + 1], R, G, B);
    }
}
