// Central projection: a point in space is projected from the eye S onto the picture plane
// {X : n . X = 0}, expressed in the plane's coordinates (u, v), mapped to a pixel and joined to
// the next one by the line rasteriser. Nothing is clipped; a point behind the eye plane projects
// through S to the far side, and a segment with an end off the bitmap is simply not drawn.
//
// Every operation faults exactly where the floating-point unit would. With finite operands no
// extended operation between two stored values can fault (products and sums of doubles stay far
// inside the extended range, and only infinities make a NaN), so they run plainly then and only
// the division and the stores are checked; an infinite or NaN operand takes the checked
// operations (ext::Add, ext::Mul, ...) throughout. Same values, same faults: the checks cost a
// projection 255 -> 102 us over the default mesh's 9800 segment ends. A polyline's points are
// first projected with no check at all, each its own (UncheckedPixelOf); a point where that
// cannot be trusted is projected again with the checks when its segment is drawn, 122 -> 94 us
// for the default mesh.

#include <cmath>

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

// The extended operations between two stores, as the unit does them; the division and the
// stores checked.
struct TPlainOps {
    static Extended Add(Extended a, Extended b) { return a + b; }

    static Extended Sub(Extended a, Extended b) { return a - b; }

    static Extended Mul(Extended a, Extended b) { return a * b; }

    static Extended Div(Extended a, Extended b) { return ext::Div(a, b); }

    static double Store(Extended x) { return ext::ToDouble(x); }
};

// The same, each faulting where the unit would.
struct TCheckedOps : TPlainOps {
    static Extended Add(Extended a, Extended b) { return ext::Add(a, b); }

    static Extended Sub(Extended a, Extended b) { return ext::Sub(a, b); }

    static Extended Mul(Extended a, Extended b) { return ext::Mul(a, b); }
};

// The plain operations with nothing checked, not even the division and the stores: the same
// values as TPlainOps wherever those do not fault. Where one would, the unchecked operation
// gives an infinity or a NaN instead (a division by zero, a quotient or store beyond the double
// range), and every operation after it carries that on.
struct TUncheckedOps : TPlainOps {
    static Extended Div(Extended a, Extended b) { return a / b; }

    static double Store(Extended x) { return static_cast<double>(x); }
};

// Whether every value is finite: x - x is 0 for a finite x and NaN otherwise.
template <class... Values> bool AllFinite(Values... values) {
    return std::isfinite(((values - values) + ...));
}

bool IsFinitePoint(const TPoint3D &p) { return AllFinite(p.x, p.y, p.z); }

// Q = S + t (P - S) with t = K / (n . (P - S)). t is stored; n . (P - S) stays extended, so only
// an exact zero (P on the eye plane) divides by zero.
template <class Ops>
void ProjectWith(const TDraw3D &view, double k, const TPoint3D &P, TPoint3D &Q) {
    const TPoint3D &s = view.ProjCenter;
    const TPoint3D &n = view.PlaneNormal;
    const Extended dx = Ops::Sub(P.x, s.x);
    const Extended dy = Ops::Sub(P.y, s.y);
    const Extended dz = Ops::Sub(P.z, s.z);
    const Extended denominator =
        Ops::Add(Ops::Add(Ops::Mul(dx, n.x), Ops::Mul(dy, n.y)), Ops::Mul(dz, n.z));
    const double t = Ops::Store(Ops::Div(k, denominator));
    Q.x = Ops::Store(Ops::Add(Ops::Mul(dx, t), s.x));
    Q.y = Ops::Store(Ops::Add(Ops::Mul(dy, t), s.y));
    Q.z = Ops::Store(Ops::Add(Ops::Mul(dz, t), s.z));
}

// u and v along the plane's axes e_u = (m11, m21, m31) and e_v = (m12, m22, m32).
template <class Ops>
void PlaneCoordsWith(const TPlaneMatrix &m, const TPoint3D &Q, TPlanePoint &uv) {
    uv.u = Ops::Store(
        Ops::Add(Ops::Add(Ops::Mul(m[0][0], Q.x), Ops::Mul(m[1][0], Q.y)), Ops::Mul(m[2][0], Q.z)));
    uv.v = Ops::Store(
        Ops::Add(Ops::Add(Ops::Mul(m[0][1], Q.x), Ops::Mul(m[1][1], Q.y)), Ops::Mul(m[2][1], Q.z)));
}

// Whether the eye, the plane's normal and its axes are finite: then the projection of a finite
// point runs plainly (a finite point projects to a finite Q, or its store overflows).
bool IsFiniteView(const TDraw3D &view) {
    const TPlaneMatrix &m = view.ProjMatrix;
    return IsFinitePoint(view.ProjCenter) && IsFinitePoint(view.PlaneNormal) &&
           AllFinite(m[0][0], m[0][1], m[1][0], m[1][1], m[2][0], m[2][1]);
}

// The pixel of one point: projected, given plane coordinates, mapped.
template <class Ops> TScreenEnd PixelOfWith(const TDraw3D &view, double k, const TPoint3D &P) {
    TPoint3D q;
    ProjectWith<Ops>(view, k, P, q);
    TPlanePoint uv;
    PlaneCoordsWith<Ops>(view.ProjMatrix, q, uv);
    return view.ScreenEndOf(uv);
}

// The pixel of a point of a finite view with no check between its operations, mapped as
// ScreenEndOf maps: whether it is the pixel PixelOfWith<TPlainOps> gives. An operation that
// would fault there leaves an infinity or a NaN here that reaches the column or the row, and
// rounding that to an integer falls outside the 32-bit range; a pixel beyond that range is one
// ScreenEndOf faults on. So false says only that the checked projection faults: it is run then,
// to fault where it does. Without the checks a point costs about half.
bool UncheckedPixelOf(const TDraw3D &view, double k, const TPoint3D &P, TScreenEnd &end) {
    TPoint3D q;
    ProjectWith<TUncheckedOps>(view, k, P, q);
    TPlanePoint uv;
    PlaneCoordsWith<TUncheckedOps>(view.ProjMatrix, q, uv);
    const Extended column = view.ColumnOf(uv.u);
    const Extended row = view.RowOf(uv.v);
    const std::int64_t x = ext::RoundToInt64Unchecked(column);
    const std::int64_t y = ext::RoundToInt64Unchecked(row);
    if (!ext::IsInt32(x) || !ext::IsInt32(y)) {
        return false;
    }
    end = {
        {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)},
        {static_cast<double>(column),  static_cast<double>(row)    }
    };
    return true;
}

TScreenEnd PixelOf(const TDraw3D &view, double k, const TPoint3D &P, bool finiteView) {
    if (!finiteView || !IsFinitePoint(P)) {
        return PixelOfWith<TCheckedOps>(view, k, P);
    }
    TScreenEnd end;
    return UncheckedPixelOf(view, k, P, end) ? end : PixelOfWith<TPlainOps>(view, k, P);
}

// The pixels of a segment's ends: both projected, then both given plane coordinates, then both
// mapped. This order decides which fault surfaces when several would. K comes first, as the
// first projection forms it before anything else.
template <class Ops>
void PixelsOfWith(const TDraw3D &view, double k, const TPoint3D &P1, const TPoint3D &P2,
                  TScreenEnd &end1, TScreenEnd &end2) {
    TPoint3D q1;
    TPoint3D q2;
    ProjectWith<Ops>(view, k, P1, q1);
    ProjectWith<Ops>(view, k, P2, q2);
    TPlanePoint uv1;
    TPlanePoint uv2;
    PlaneCoordsWith<Ops>(view.ProjMatrix, q1, uv1);
    PlaneCoordsWith<Ops>(view.ProjMatrix, q2, uv2);
    end1 = view.ScreenEndOf(uv1);
    end2 = view.ScreenEndOf(uv2);
}

void PixelsOf(const TDraw3D &view, double k, const TPoint3D &P1, const TPoint3D &P2,
              TScreenEnd &end1, TScreenEnd &end2, bool finiteView) {
    if (finiteView && IsFinitePoint(P1) && IsFinitePoint(P2)) {
        if (!UncheckedPixelOf(view, k, P1, end1) || !UncheckedPixelOf(view, k, P2, end2)) {
            PixelsOfWith<TPlainOps>(view, k, P1, P2, end1, end2);
        }
    } else {
        PixelsOfWith<TCheckedOps>(view, k, P1, P2, end1, end2);
    }
}

// A point of a polyline: its pixel from the memo when known there, else projected and recorded.
class TPolylinePixels {
  public:
    TPolylinePixels(const TDraw3D &view, double k, const TPointArray &points,
                    const TPixelMemo &memo)
        : view_(view), k_(k), finiteView_(IsFiniteView(view)), points_(points), memo_(memo) {}

    TScreenEnd Of(std::size_t i) const {
        TKnownPixel *entry = Entry(i);
        if (entry != nullptr && entry->known) {
            return entry->end;
        }
        const TScreenEnd end = PixelOf(view_, k_, points_[i], finiteView_);
        Record(entry, end);
        return end;
    }

    // Records the pixel of every point among the first `count` that has a memo entry and none
    // yet, projected without checks (UncheckedPixelOf), before the walk asks for any: one after
    // the other with nothing in between, the projections overlap in the processor instead of
    // each waiting for the one before through its chain of dependent operations. A point whose
    // projection would fault is left unknown, for the walk to project with its checks when it
    // comes to it; so the same pixels are known as the walk would compute, and the same faults
    // surface at the same segment.
    void ProjectAhead(std::size_t count) const {
        if (!finiteView_) {
            return;
        }
        const std::size_t n = count < memo_.size ? count : memo_.size;
        TKnownPixel *entry = memo_.first;
        for (std::size_t i = 0; i < n; ++i, entry += memo_.stride) {
            if (!entry->known && IsFinitePoint(points_[i])) {
                entry->known = UncheckedPixelOf(view_, k_, points_[i], entry->end);
            }
        }
    }

    // The ends of the segment from point i to i + 1 that starts a run: both projected in
    // DrawSegment's order unless one is known, which cannot fault.
    void PairOf(std::size_t i, TScreenEnd &end1, TScreenEnd &end2) const {
        TKnownPixel *entry1 = Entry(i);
        TKnownPixel *entry2 = Entry(i + 1);
        if ((entry1 != nullptr && entry1->known) || (entry2 != nullptr && entry2->known)) {
            end1 = Of(i);
            end2 = Of(i + 1);
            return;
        }
        PixelsOf(view_, k_, points_[i], points_[i + 1], end1, end2, finiteView_);
        Record(entry1, end1);
        Record(entry2, end2);
    }

  private:
    TKnownPixel *Entry(std::size_t i) const {
        return i < memo_.size ? memo_.first + static_cast<std::ptrdiff_t>(i) * memo_.stride
                              : nullptr;
    }

    static void Record(TKnownPixel *entry, const TScreenEnd &end) {
        if (entry != nullptr) {
            *entry = {end, true};
        }
    }

    const TDraw3D &view_;
    double k_;
    bool finiteView_;
    const TPointArray &points_;
    const TPixelMemo &memo_;
};

bool IsHolePoint(const TPoint3D &p) { return p.z != p.z; } // NaN: an undefined sample

// Draws segment after segment exactly as DrawSegment would: the first segment of each run of
// points between holes in DrawSegment's own order of steps; from the second on, the shared end's
// pixel is the one the segment before computed from the same point with the same state, so only
// the new end is computed. A point alone between holes is not projected. Each segment goes to
// join(first point, second point, first pixel, second pixel, index of the first point). A fault
// leaves the segments before it drawn. A count beyond the array's capacity draws the whole array
// and nothing past it.
template <class Join>
void WalkPolyline(const TDraw3D &view, const TPointArray &Pts, std::uint16_t N,
                  const TPixelMemo &memo, Join join) {
    const std::size_t count = N < Pts.size() ? N : Pts.size();
    if (count < 2) {
        return;
    }
    const TPolylinePixels pixels(view, EyeTerm(view), Pts, memo);
    pixels.ProjectAhead(count);
    TScreenEnd previous;
    TScreenEnd next;
    bool inRun = false; // previous is the end of point i - 1
    for (std::size_t i = 0; i < count; ++i) {
        if (IsHolePoint(Pts[i])) {
            inRun = false;
        } else if (inRun) {
            next = pixels.Of(i);
            join(Pts[i - 1], Pts[i], previous, next, i - 1);
            previous = next;
        } else if (i + 1 < count && !IsHolePoint(Pts[i + 1])) {
            pixels.PairOf(i, previous, next);
            join(Pts[i], Pts[i + 1], previous, next, i);
            previous = next;
            inRun = true;
            ++i;
        }
    }
}

} // namespace

void TDraw3D::CentralProject(TPoint3D P, TPoint3D &Q) const {
    const double k = EyeTerm(*this);
    if (IsFiniteView(*this) && IsFinitePoint(P)) {
        ProjectWith<TPlainOps>(*this, k, P, Q);
    } else {
        ProjectWith<TCheckedOps>(*this, k, P, Q);
    }
}

void TDraw3D::PlaneCoords(TPoint3D Q, TPlanePoint &uv) const {
    const TPlaneMatrix &m = ProjMatrix;
    if (IsFinitePoint(Q) && AllFinite(m[0][0], m[0][1], m[1][0], m[1][1], m[2][0], m[2][1])) {
        PlaneCoordsWith<TPlainOps>(m, Q, uv);
    } else {
        PlaneCoordsWith<TCheckedOps>(m, Q, uv);
    }
}

TScreenPoint TDraw3D::PixelOfPoint(TPoint3D P) const {
    return PixelOf(*this, EyeTerm(*this), P, IsFiniteView(*this)).pixel;
}

void TDraw3D::DrawSegment(TPoint3D P1, TPoint3D P2, std::uint8_t R, std::uint8_t G,
                          std::uint8_t B) {
    TScreenEnd end1;
    TScreenEnd end2;
    PixelsOf(*this, EyeTerm(*this), P1, P2, end1, end2, IsFiniteView(*this));
    DrawProjectedLine(end1, end2, R, G, B);
}

// The ends come first, so a fault surfaces exactly where it would without hidden lines.
void TDraw3D::DrawSegment(TPoint3D P1, TPoint3D P2, std::uint8_t R, std::uint8_t G, std::uint8_t B,
                          const THiddenLines &hidden, const std::optional<TRgb> &back) {
    TScreenEnd end1;
    TScreenEnd end2;
    PixelsOf(*this, EyeTerm(*this), P1, P2, end1, end2, IsFiniteView(*this));
    DrawProjectedLine(end1, end2, R, G, B, hidden.Segment(P1, P2), back);
}

void TDraw3D::DrawPolyline(const TPointArray &Pts, std::uint16_t N, std::uint8_t R, std::uint8_t G,
                           std::uint8_t B, const TPixelMemo &memo) {
    WalkPolyline(*this, Pts, N, memo,
                 [&](const TPoint3D &, const TPoint3D &, const TScreenEnd &end1,
                     const TScreenEnd &end2,
                     std::size_t) { DrawProjectedLine(end1, end2, R, G, B); });
}

void TDraw3D::DrawPolyline(const TPointArray &Pts, std::uint16_t N, std::uint8_t R, std::uint8_t G,
                           std::uint8_t B, const THiddenLines &hidden,
                           const std::optional<TRgb> &back, const TPixelMemo &memo) {
    WalkPolyline(*this, Pts, N, memo,
                 [&](const TPoint3D &P1, const TPoint3D &P2, const TScreenEnd &end1,
                     const TScreenEnd &end2, std::size_t k) {
                     DrawProjectedLine(
                         end1, end2, R, G, B,
                         hidden.Segment(P1, P2, memo.GridIndexOf(k), memo.GridIndexOf(k + 1)),
                         back);
                 });
}

void TDraw3D::DrawPolyline(const TPointArray &Pts, std::uint16_t N, const THeightColours &colours,
                           const TPixelMemo &memo) {
    WalkPolyline(*this, Pts, N, memo,
                 [&](const TPoint3D &P1, const TPoint3D &P2, const TScreenEnd &end1,
                     const TScreenEnd &end2, std::size_t) {
                     const TRgb colour = colours.OfSegment(P1.z, P2.z);
                     DrawProjectedLine(end1, end2, colour.r, colour.g, colour.b);
                 });
}

void TDraw3D::DrawPolyline(const TPointArray &Pts, std::uint16_t N, const THeightColours &colours,
                           const THiddenLines &hidden, const std::optional<TRgb> &back,
                           const TPixelMemo &memo) {
    WalkPolyline(*this, Pts, N, memo,
                 [&](const TPoint3D &P1, const TPoint3D &P2, const TScreenEnd &end1,
                     const TScreenEnd &end2, std::size_t k) {
                     const TRgb colour = colours.OfSegment(P1.z, P2.z);
                     DrawProjectedLine(
                         end1, end2, colour.r, colour.g, colour.b,
                         hidden.Segment(P1, P2, memo.GridIndexOf(k), memo.GridIndexOf(k + 1)),
                         back);
                 });
}
