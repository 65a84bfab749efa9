// Central projection: a point in space is projected from the eye S onto the picture plane
// {X : n . X = 0}, expressed in the plane's coordinates (u, v), mapped to a pixel and joined to
// the next one by the line rasteriser. Nothing is clipped; a point behind the eye plane projects
// through S to the far side, and a segment with an end off the bitmap is simply not drawn.
//
// Every operation is a checked one (ext::Add, ext::Mul, ...): it faults exactly where the
// floating-point unit would, and costs a finiteness test when it does not.

#include "Draw3D.h"
#include "extended.h"
#include "height_colours.h"
#include "hidden_lines.h"

namespace {

using ext::Extended;

// K = -(n . S), the eye's term: the same for every point, so a polyline forms it once. Stored as
// a double; it faults only on an overflow of that store.
double EyeTerm(const TDraw3D &view) {
    const TPoint3D &s = view.ProjCenter;
    const TPoint3D &n = view.PlaneNormal;
    return ext::ToDouble(
        ext::Sub(ext::Sub(-ext::Mul(n.x, s.x), ext::Mul(n.y, s.y)), ext::Mul(n.z, s.z)));
}

// Q = S + t (P - S) with t = K / (n . (P - S)). t is stored; n . (P - S) stays extended, so only
// an exact zero (P on the eye plane) divides by zero.
void Project(const TDraw3D &view, double k, const TPoint3D &P, TPoint3D &Q) {
    const TPoint3D &s = view.ProjCenter;
    const TPoint3D &n = view.PlaneNormal;
    const Extended dx = ext::Sub(P.x, s.x);
    const Extended dy = ext::Sub(P.y, s.y);
    const Extended dz = ext::Sub(P.z, s.z);
    const Extended denominator =
        ext::Add(ext::Add(ext::Mul(dx, n.x), ext::Mul(dy, n.y)), ext::Mul(dz, n.z));
    const double t = ext::ToDouble(ext::Div(k, denominator));
    Q.x = ext::ToDouble(ext::Add(ext::Mul(dx, t), s.x));
    Q.y = ext::ToDouble(ext::Add(ext::Mul(dy, t), s.y));
    Q.z = ext::ToDouble(ext::Add(ext::Mul(dz, t), s.z));
}

// The pixel of one point: projected, given plane coordinates, mapped.
TScreenEnd PixelOf(const TDraw3D &view, double k, const TPoint3D &P) {
    TPoint3D q;
    Project(view, k, P, q);
    TPlanePoint uv;
    view.PlaneCoords(q, uv);
    return view.ScreenEndOf(uv);
}

// The pixels of a segment's ends: both projected, then both given plane coordinates, then both
// mapped. This order decides which fault surfaces when several would. K comes first, as the
// first projection forms it before anything else.
void PixelsOf(const TDraw3D &view, double k, const TPoint3D &P1, const TPoint3D &P2,
              TScreenEnd &end1, TScreenEnd &end2) {
    TPoint3D q1;
    TPoint3D q2;
    Project(view, k, P1, q1);
    Project(view, k, P2, q2);
    TPlanePoint uv1;
    TPlanePoint uv2;
    view.PlaneCoords(q1, uv1);
    view.PlaneCoords(q2, uv2);
    end1 = view.ScreenEndOf(uv1);
    end2 = view.ScreenEndOf(uv2);
}

// Draws segment after segment exactly as DrawSegment would: the first segment in DrawSegment's
// own order of steps; from the second on, the shared end's pixel is the one the segment before
// computed from the same point with the same state, so only the new end is computed. Each segment
// goes to join(first point, second point, first pixel, second pixel). A fault leaves the segments
// before it drawn. A count beyond the array's capacity draws the whole array and nothing past it.
template <class Join>
void WalkPolyline(const TDraw3D &view, const TPointArray &Pts, std::uint16_t N, Join join) {
    const std::size_t count = N < Pts.size() ? N : Pts.size();
    if (count < 2) {
        return;
    }
    const double k = EyeTerm(view);
    TScreenEnd previous;
    TScreenEnd next;
    PixelsOf(view, k, Pts[0], Pts[1], previous, next);
    join(Pts[0], Pts[1], previous, next);
    for (std::size_t i = 2; i < count; ++i) {
        previous = next;
        next = PixelOf(view, k, Pts[i]);
        join(Pts[i - 1], Pts[i], previous, next);
    }
}

} // namespace

void TDraw3D::CentralProject(TPoint3D P, TPoint3D &Q) const {
    Project(*this, EyeTerm(*this), P, Q);
}

// u and v along the plane's axes e_u = (m11, m21, m31) and e_v = (m12, m22, m32).
void TDraw3D::PlaneCoords(TPoint3D Q, TPlanePoint &uv) const {
    const auto &m = ProjMatrix;
    uv.u = ext::ToDouble(
        ext::Add(ext::Add(ext::Mul(m[0][0], Q.x), ext::Mul(m[1][0], Q.y)), ext::Mul(m[2][0], Q.z)));
    uv.v = ext::ToDouble(
        ext::Add(ext::Add(ext::Mul(m[0][1], Q.x), ext::Mul(m[1][1], Q.y)), ext::Mul(m[2][1], Q.z)));
}

void TDraw3D::DrawSegment(TPoint3D P1, TPoint3D P2, std::uint8_t R, std::uint8_t G,
                          std::uint8_t B) {
    TScreenEnd end1;
    TScreenEnd end2;
    PixelsOf(*this, EyeTerm(*this), P1, P2, end1, end2);
    DrawProjectedLine(end1, end2, R, G, B);
}

// The ends come first, so a fault surfaces exactly where it would without hidden lines.
void TDraw3D::DrawSegment(TPoint3D P1, TPoint3D P2, std::uint8_t R, std::uint8_t G, std::uint8_t B,
                          const THiddenLines &hidden, const std::optional<TRgb> &back) {
    TScreenEnd end1;
    TScreenEnd end2;
    PixelsOf(*this, EyeTerm(*this), P1, P2, end1, end2);
    DrawProjectedLine(end1, end2, R, G, B, hidden.Segment(P1, P2), back);
}

void TDraw3D::DrawPolyline(const TPointArray &Pts, std::uint16_t N, std::uint8_t R, std::uint8_t G,
                           std::uint8_t B) {
    WalkPolyline(*this, Pts, N,
                 [&](const TPoint3D &, const TPoint3D &, const TScreenEnd &end1,
                     const TScreenEnd &end2) { DrawProjectedLine(end1, end2, R, G, B); });
}

void TDraw3D::DrawPolyline(const TPointArray &Pts, std::uint16_t N, std::uint8_t R, std::uint8_t G,
                           std::uint8_t B, const THiddenLines &hidden,
                           const std::optional<TRgb> &back) {
    WalkPolyline(*this, Pts, N,
                 [&](const TPoint3D &P1, const TPoint3D &P2, const TScreenEnd &end1,
                     const TScreenEnd &end2) {
                     DrawProjectedLine(end1, end2, R, G, B, hidden.Segment(P1, P2), back);
                 });
}

void TDraw3D::DrawPolyline(const TPointArray &Pts, std::uint16_t N, const THeightColours &colours) {
    WalkPolyline(*this, Pts, N,
                 [&](const TPoint3D &P1, const TPoint3D &P2, const TScreenEnd &end1,
                     const TScreenEnd &end2) {
                     const TRgb colour = colours.OfSegment(P1.z, P2.z);
                     DrawProjectedLine(end1, end2, colour.r, colour.g, colour.b);
                 });
}

void TDraw3D::DrawPolyline(const TPointArray &Pts, std::uint16_t N, const THeightColours &colours,
                           const THiddenLines &hidden, const std::optional<TRgb> &back) {
    WalkPolyline(*this, Pts, N,
                 [&](const TPoint3D &P1, const TPoint3D &P2, const TScreenEnd &end1,
                     const TScreenEnd &end2) {
                     const TRgb colour = colours.OfSegment(P1.z, P2.z);
                     DrawProjectedLine(end1, end2, colour.r, colour.g, colour.b,
                                       hidden.Segment(P1, P2), back);
                 });
}
