// Central projection: a point in space is projected from the eye S onto the picture plane
// {X : n . X = 0}, expressed in the plane's coordinates (u, v), mapped to a pixel and joined to
// the next one by the line rasteriser. Nothing is clipped; a point behind the eye plane projects
// through S to the far side, and a segment with an end off the bitmap is simply not drawn.

#include <array>
#include <cmath>
#include <limits>

#include "Draw3D.h"
#include "extended.h"
#include "viewport_math.h"

namespace {

// The projection's arithmetic is written once and run in two ways. PlainOps computes with the
// bare extended operations; CheckedOps faults exactly where the floating-point unit would. A
// fault always leaves a trace in the plain run's stored doubles: an invalid operation a NaN, an
// overflow or a division by zero an infinity, and the steps after it carry that on (an infinite
// or NaN term makes its sum, and an infinite or NaN factor its product, infinite or NaN; an
// infinite n . (P - S) makes t 0 but then Q = inf * 0 + S is NaN). So when the stored doubles
// are all finite, no step faulted and they equal the checked run's bit for bit; in any other
// case the checked run repeats the steps in order and raises the first fault, or returns the
// same non-finite values where infinite inputs make them legitimate.
struct PlainOps {
    static ext::Extended Add(ext::Extended a, ext::Extended b) { return a + b; }

    static ext::Extended Sub(ext::Extended a, ext::Extended b) { return a - b; }

    static ext::Extended Mul(ext::Extended a, ext::Extended b) { return a * b; }

    static ext::Extended Div(ext::Extended a, ext::Extended b) { return a / b; }

    static double ToDouble(ext::Extended x) { return static_cast<double>(x); }
};

struct CheckedOps {
    static ext::Extended Add(ext::Extended a, ext::Extended b) { return ext::Add(a, b); }

    static ext::Extended Sub(ext::Extended a, ext::Extended b) { return ext::Sub(a, b); }

    static ext::Extended Mul(ext::Extended a, ext::Extended b) { return ext::Mul(a, b); }

    static ext::Extended Div(ext::Extended a, ext::Extended b) { return ext::Div(a, b); }

    static double ToDouble(ext::Extended x) { return ext::ToDouble(x); }
};

bool Finite(double x) { return std::fabs(x) <= std::numeric_limits<double>::max(); }

// K = -(n . S), the eye's term: the same for every point, so a polyline forms it once. Stored as
// a double; it faults only on an overflow of that store.
template <class Ops> double EyeTerm(const TPoint3D &s, const TPoint3D &n) {
    return Ops::ToDouble(
        Ops::Sub(Ops::Sub(-Ops::Mul(n.x, s.x), Ops::Mul(n.y, s.y)), Ops::Mul(n.z, s.z)));
}

// Q = S + t (P - S) with t = K / (n . (P - S)). t is stored; n . (P - S) stays extended, so only
// an exact zero (P on the eye plane) divides by zero. Returns whether the results can stand
// without the checked run.
template <class Ops>
bool Project(double k, const TPoint3D &s, const TPoint3D &n, const TPoint3D &P, TPoint3D &Q) {
    const ext::Extended dx = Ops::Sub(P.x, s.x);
    const ext::Extended dy = Ops::Sub(P.y, s.y);
    const ext::Extended dz = Ops::Sub(P.z, s.z);
    const ext::Extended denominator =
        Ops::Add(Ops::Add(Ops::Mul(dx, n.x), Ops::Mul(dy, n.y)), Ops::Mul(dz, n.z));
    const double t = Ops::ToDouble(Ops::Div(k, denominator));
    Q.x = Ops::ToDouble(Ops::Add(Ops::Mul(dx, t), s.x));
    Q.y = Ops::ToDouble(Ops::Add(Ops::Mul(dy, t), s.y));
    Q.z = Ops::ToDouble(Ops::Add(Ops::Mul(dz, t), s.z));
    return Finite(t) && Finite(Q.x) && Finite(Q.y) && Finite(Q.z);
}

// K for the view's current eye, with the fault its store raises, if any.
double EyeTermOf(const TDraw3D &view) {
    const double k = EyeTerm<PlainOps>(view.ProjCenter, view.PlaneNormal);
    return Finite(k) ? k : EyeTerm<CheckedOps>(view.ProjCenter, view.PlaneNormal);
}

// CentralProject with K already formed (a non-finite K makes t non-finite, so the checked run
// is taken then too).
void ProjectWithEyeTerm(const TDraw3D &view, double k, const TPoint3D &P, TPoint3D &Q) {
    if (!Project<PlainOps>(k, view.ProjCenter, view.PlaneNormal, P, Q)) {
        Project<CheckedOps>(k, view.ProjCenter, view.PlaneNormal, P, Q);
    }
}

// u and v along the plane's axes e_u = (m11, m21, m31) and e_v = (m12, m22, m32).
template <class Ops>
bool ToPlane(const std::array<std::array<double, 2>, 3> &m, const TPoint3D &Q, TPlanePoint &uv) {
    uv.u = Ops::ToDouble(
        Ops::Add(Ops::Add(Ops::Mul(m[0][0], Q.x), Ops::Mul(m[1][0], Q.y)), Ops::Mul(m[2][0], Q.z)));
    uv.v = Ops::ToDouble(
        Ops::Add(Ops::Add(Ops::Mul(m[0][1], Q.x), Ops::Mul(m[1][1], Q.y)), Ops::Mul(m[2][1], Q.z)));
    return Finite(uv.u) && Finite(uv.v);
}

} // namespace

void TDraw3D::CentralProject(TPoint3D P, TPoint3D &Q) const {
    ProjectWithEyeTerm(*this, EyeTermOf(*this), P, Q);
}

void TDraw3D::PlaneCoords(TPoint3D Q, TPlanePoint &uv) const {
    if (!ToPlane<PlainOps>(ProjMatrix, Q, uv)) {
        ToPlane<CheckedOps>(ProjMatrix, Q, uv);
    }
}

namespace {

// The pixel of one point: projected, given plane coordinates, mapped.
TScreenPoint PixelOf(const TDraw3D &view, double k, const TPoint3D &P) {
    TPoint3D q;
    ProjectWithEyeTerm(view, k, P, q);
    TPlanePoint uv;
    view.PlaneCoords(q, uv);
    return {view.ScreenX(uv.u), view.ScreenY(uv.v)};
}

// The pixels of a segment's ends: both projected, then both given plane coordinates, then both
// mapped. This order decides which fault surfaces when several would. K comes first, as the
// first projection forms it before anything else.
void PixelsOf(const TDraw3D &view, double k, const TPoint3D &P1, const TPoint3D &P2,
              TScreenPoint &end1, TScreenPoint &end2) {
    TPoint3D q1;
    TPoint3D q2;
    ProjectWithEyeTerm(view, k, P1, q1);
    ProjectWithEyeTerm(view, k, P2, q2);
    TPlanePoint uv1;
    TPlanePoint uv2;
    view.PlaneCoords(q1, uv1);
    view.PlaneCoords(q2, uv2);
    end1 = {view.ScreenX(uv1.u), view.ScreenY(uv1.v)};
    end2 = {view.ScreenX(uv2.u), view.ScreenY(uv2.v)};
}

// The pixel of one point without any fault: false where any step of PixelOf would raise one
// (every such step leaves a non-finite stored double or an out-of-range integer here).
bool TryPixelOf(const TDraw3D &view, double k, const TPoint3D &P, TScreenPoint &pixel) {
    TPoint3D q;
    TPlanePoint uv;
    return Project<PlainOps>(k, view.ProjCenter, view.PlaneNormal, P, q) &&
           ToPlane<PlainOps>(view.ProjMatrix, q, uv) &&
           ext::TryRoundToInt32(viewport::Column(view.ScaleX, view.OffsetX, uv.u), pixel.x) &&
           ext::TryRoundToInt32(viewport::Row(view.ScaleY, view.OffsetY, uv.v), pixel.y);
}

} // namespace

void TDraw3D::DrawSegment(TPoint3D P1, TPoint3D P2, std::uint8_t R, std::uint8_t G,
                          std::uint8_t B) {
    TScreenPoint end1;
    TScreenPoint end2;
    PixelsOf(*this, EyeTermOf(*this), P1, P2, end1, end2);
    DrawLine(end1, end2, R, G, B);
}

// Draws segment after segment exactly as DrawSegment would. Drawing changes nothing the
// projection reads, so every point's pixel is known before the first segment is drawn: the
// pixels are computed first, in one pass with no dependence between points (which lets the
// processor overlap them), and the segments drawn after. A point that would fault sends the whole
// polyline down the step-by-step path instead, which draws the segments before the fault and
// raises it where segment-by-segment drawing would. There the first segment takes DrawSegment's
// own order of steps; from the second on, the shared end's pixel is the one the segment before
// computed from the same point with the same state, without a fault (or the run would have ended
// there), so only the new end is computed. A count beyond the array's capacity draws the whole
// array and nothing past it.
void TDraw3D::DrawPolyline(const TPointArray &Pts, std::uint16_t N, std::uint8_t R, std::uint8_t G,
                           std::uint8_t B) {
    const std::size_t count = N < Pts.size() ? N : Pts.size();
    if (count < 2) {
        return;
    }
    const double k = EyeTermOf(*this);

    std::array<TScreenPoint, kPointCapacity> pixels;
    bool clean = true;
    for (std::size_t i = 0; i < count; ++i) {
        clean &= TryPixelOf(*this, k, Pts[i], pixels[i]);
    }
    if (clean) {
        for (std::size_t i = 1; i < count; ++i) {
            DrawLine(pixels[i - 1], pixels[i], R, G, B);
        }
        return;
    }

    TScreenPoint previous;
    TScreenPoint next;
    PixelsOf(*this, k, Pts[0], Pts[1], previous, next);
    DrawLine(previous, next, R, G, B);
    for (std::size_t i = 2; i < count; ++i) {
        previous = next;
        next = PixelOf(*this, k, Pts[i]);
        DrawLine(previous, next, R, G, B);
    }
}
