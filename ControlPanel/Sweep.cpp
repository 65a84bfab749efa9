#include "Sweep.h"

#include <array>
#include <bit>

#include "SurfaceFunction.h"
#include "extended.h"

namespace {

// Each limit range is divided into 50 steps; the factor is the extended value nearest to 0.02.
constexpr long double kStepFactor = 0.02L;

// step = (upper - lower) * 0.02, both operations extended, rounded once.
double StepOf(double lower, double upper) {
    return ext::ToDouble(ext::Mul(ext::Sub(upper, lower), kStepFactor));
}

// The next sweep value: the previous stored double plus the step, rounded once.
double Advance(double value, double step) { return ext::ToDouble(ext::Add(value, step)); }

// z of every grid point drawn so far, by (x index, y index): the second family samples the same
// doubles as the first, and a Start with the same limits the same doubles again. An entry
// serves only a point whose coordinates match it bit for bit, so whatever changed in between (a
// Start inside this one, other limits, a grid larger than the table) at worst costs the
// evaluation again.
struct TGridZ {
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    double z = 0.0;
    bool valid = false;
};

constexpr std::size_t kGridSide = 51; // 50 or 51 samples per curve and curves per family
std::array<std::array<TGridZ, kGridSide>, kGridSide> gridZ;

// z = FunctionZ(x, y), through Real6 and back.
double GridZ(double x, double y, std::size_t i, std::size_t j) {
    TGridZ *cell = i < kGridSide && j < kGridSide ? &gridZ[i][j] : nullptr;
    const auto xBits = std::bit_cast<std::uint64_t>(x);
    const auto yBits = std::bit_cast<std::uint64_t>(y);
    if (cell != nullptr && cell->valid && cell->x == xBits && cell->y == yBits) {
        return cell->z;
    }
    const double z = FunctionZ(Real6::FromDouble(x), Real6::FromDouble(y)).ToDouble();
    if (cell != nullptr) {
        *cell = {xBits, yBits, z, true};
    }
    return z;
}

// One sweep variable: its current value and step (fields of the view) and its limits.
struct TSweepAxis {
    double TDraw3D::*value;
    double TDraw3D::*step;
    const double &lower;
    const double &upper;
};

// One family of curves: the outer variable steps from its lower limit; at each of its values a
// curve runs the inner variable from its lower limit. A curve or the family ends once its value,
// as stored, passes the upper limit; a zero step (equal limits) ends it after one value. The
// tests read the shared state afresh, as a run started during this one (in afterCurve) may have
// changed it. That run can also fail after reading new limits but before setting their steps, so
// this run would resume with limits far beyond its own step's reach (1e30 away in steps of 0.1):
// the buffer's capacity therefore bounds the curves of a family as it bounds the points of a
// curve, and every run ends. Ordinary limits give 50 or 51 of each.
void DrawFamily(TDraw3D &view, const TSweepAxis &outer, const TSweepAxis &inner, bool outerIsX,
                const TAfterCurve &afterCurve) {
    view.*outer.value = outer.lower;
    std::size_t curve = 0;
    do {
        view.*inner.value = inner.lower;
        std::size_t n = 0;
        do {
            const std::size_t i = outerIsX ? curve : n;
            const std::size_t j = outerIsX ? n : curve;
            view.Points[n] =
                TPoint3D{view.SweepX, view.SweepY, GridZ(view.SweepX, view.SweepY, i, j)};
            view.*inner.value = Advance(view.*inner.value, view.*inner.step);
            ++n;
        } while (view.*inner.value <= inner.upper && view.*inner.step != 0.0 &&
                 n < static_cast<std::size_t>(kPointCapacity));
        view.DrawPolyline(view.Points, static_cast<std::uint16_t>(n), view.LineR, view.LineG,
                          view.LineB);
        view.*outer.value = Advance(view.*outer.value, view.*outer.step);
        view.Image->Repaint();
        if (afterCurve) {
            afterCurve(static_cast<int>(n));
        }
        ++curve;
    } while (view.*outer.value <= outer.upper && view.*outer.step != 0.0 &&
             curve < static_cast<std::size_t>(kPointCapacity));
}

} // namespace

void DrawSurface(TDraw3D &view, Real6 Alfa, Real6 Beta, const TAfterCurve &afterCurve) {
    view.Show();
    view.ClearImage(kWhite, kWhite, kWhite);
    view.SetScale(view.WinX1, view.WinX2, view.WinY1, view.WinY2);
    view.SetProjection(view.ProjCenter, Alfa.ToDouble(), Beta.ToDouble(), view.Dist);
    view.LineR = 255;
    view.LineG = 0;
    view.LineB = 0;
    view.StepX = StepOf(BoundX1, BoundX2);
    view.StepY = StepOf(BoundY1, BoundY2);

    const TSweepAxis x{&TDraw3D::SweepX, &TDraw3D::StepX, BoundX1, BoundX2};
    const TSweepAxis y{&TDraw3D::SweepY, &TDraw3D::StepY, BoundY1, BoundY2};
    DrawFamily(view, x, y, true, afterCurve);  // curves of constant x, each running in y
    DrawFamily(view, y, x, false, afterCurve); // curves of constant y, each running in x
}

void RunDrawing(const TParameterTexts &texts, TDraw3D &view, const TAfterCurve &afterCurve) {
    Real6 Alfa;
    Real6 Beta;
    std::int32_t errorPos = 0;
    ReadParameters(texts, view, Alfa, Beta, errorPos);
    DrawSurface(view, Alfa, Beta, afterCurve);
}
