#include "Sweep.h"

#include <array>
#include <span>
#include <vector>

#include "extended.h"
#include "fault.h"

namespace {

// Each limit range is divided into 50 steps; the factor is the extended value nearest to 0.02.
constexpr long double kStepFactor = 0.02L;

// step = (upper - lower) * 0.02, both operations extended, rounded once.
double StepOf(double lower, double upper) {
    return ext::ToDouble(ext::Mul(ext::Sub(upper, lower), kStepFactor));
}

// The next sweep value: the previous stored double plus the step, rounded once.
double Advance(double value, double step) { return ext::ToDouble(ext::Add(value, step)); }

// z = f(x, y) through Real6 and back.
double SurfaceZ(const TSurface &surface, double x, double y) {
    return surface.Z(Real6::FromDouble(x), Real6::FromDouble(y)).ToDouble();
}

// The z values one run has evaluated, by (x index, y index): the curves of constant y sample the
// doubles that the curves of constant x sampled, so each grid point is evaluated once per run
// (2500 evaluations fewer: a default Start 1.0 -> 0.72 ms). An entry serves only the point it was
// evaluated for, as a Start during this one may change the limits between the two families; a
// grid beyond 51 x 51 is evaluated without it.
class TGridZ {
  public:
    explicit TGridZ(const TSurface &surface) : surface_(surface) {}

    double Z(std::size_t i, std::size_t j, double x, double y) {
        if (i >= kSide || j >= kSide) {
            return SurfaceZ(surface_, x, y);
        }
        TEntry &entry = entries_[i * kSide + j];
        if (!entry.valid || entry.x != x || entry.y != y) {
            entry = {x, y, SurfaceZ(surface_, x, y), true};
        }
        return entry.z;
    }

  private:
    static constexpr std::size_t kSide = 51; // 50 or 51 samples per curve and curves per family

    struct TEntry {
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
        bool valid = false;
    };

    const TSurface &surface_;
    std::vector<TEntry> entries_ = std::vector<TEntry>(kSide * kSide);
};

// One sweep variable: its current value and step and its limits, where the sweep keeps them.
struct TSweepAxis {
    double &value;
    const double &step;
    const double &lower;
    const double &upper;
};

// Walks one sweep variable: from its lower limit, body(k) at its k-th value, then the value
// advanced and next(k) called, until the value as stored passes the upper limit. A zero step
// (equal limits) ends it after one value, and the buffer's capacity bounds it too. The test reads
// the shared state afresh, as next() may run a Start that changes it. Returns the values taken.
template <class Body, class Next>
std::size_t WalkAxis(const TSweepAxis &axis, Body body, Next next) {
    axis.value = axis.lower;
    std::size_t k = 0;
    do {
        body(k);
        axis.value = Advance(axis.value, axis.step);
        next(k);
        ++k;
    } while (axis.value <= axis.upper && axis.step != 0.0 &&
             k < static_cast<std::size_t>(kPointCapacity));
    return k;
}

// One family of curves: the outer variable steps from its lower limit; at each of its values a
// curve runs the inner variable from its lower limit. A curve or the family ends once its value,
// as stored, passes the upper limit. A run started during this one (in afterCurve) can fail after
// reading new limits but before setting their steps, so this run would resume with limits far
// beyond its own step's reach (1e30 away in steps of 0.1): the buffer's capacity therefore bounds
// the curves of a family as it bounds the points of a curve, and every run ends. Ordinary limits
// give 50 or 51 of each. With `hidden`, each curve is drawn less what the stage hides.
void DrawFamily(TDraw3D &view, const TSweepState &sweep, const TSweepAxis &outer,
                const TSweepAxis &inner, bool outerIsX, TGridZ &grid, const TAfterCurve &afterCurve,
                const THiddenLines *hidden) {
    std::size_t n = 0;
    WalkAxis(
        outer,
        [&](std::size_t curve) {
            n = WalkAxis(
                inner,
                [&](std::size_t k) {
                    const std::size_t i = outerIsX ? curve : k;
                    const std::size_t j = outerIsX ? k : curve;
                    view.Points[k] = TPoint3D{sweep.SweepX, sweep.SweepY,
                                              grid.Z(i, j, sweep.SweepX, sweep.SweepY)};
                },
                [](std::size_t) {});
            const auto count = static_cast<std::uint16_t>(n);
            if (hidden != nullptr) {
                view.DrawPolyline(view.Points, count, view.LineR, view.LineG, view.LineB, *hidden);
            } else {
                view.DrawPolyline(view.Points, count, view.LineR, view.LineG, view.LineB);
            }
        },
        [&](std::size_t) {
            view.RepaintImage();
            if (afterCurve) {
                afterCurve(static_cast<int>(n));
            }
        });
}

// Samples the whole grid as the curves of constant x sample it (the curves of constant y take
// the same doubles) into the view's HiddenSamples, through `grid`, so the curves drawn after read
// the same z values, and builds the view's hidden-line stage from it. The sweep values walked are
// this call's own. A sample whose z faults ends the grid at the rows before it; the fault is left
// for the drawing, which meets it at the same sample.
void BuildHiddenLines(TDraw3D &view, const TSweepState &sweep, TGridZ &grid) {
    std::array<double, kPointCapacity> xs{};
    std::array<double, kPointCapacity> ys{};
    const TFunctionLimits &limits = sweep.limits;
    double x = 0.0;
    double y = 0.0;
    const std::size_t nx = WalkAxis(
        {x, sweep.StepX, limits.BoundX1, limits.BoundX2}, [&](std::size_t i) { xs[i] = x; },
        [](std::size_t) {});
    const std::size_t ny = WalkAxis(
        {y, sweep.StepY, limits.BoundY1, limits.BoundY2}, [&](std::size_t j) { ys[j] = y; },
        [](std::size_t) {});
    std::vector<TPoint3D> &samples = view.HiddenSamples;
    samples.resize(nx * ny);
    std::size_t rows = 0;
    try {
        for (; rows < nx; ++rows) {
            for (std::size_t j = 0; j < ny; ++j) {
                samples[rows * ny + j] = {xs[rows], ys[j], grid.Z(rows, j, xs[rows], ys[j])};
            }
        }
    } catch (const FloatFault &) {
        // the drawing faults at this sample; the rows before it hide what they hide
    }
    view.Hidden.Build(HiddenViewSetupOf(view), std::span(samples.data(), rows * ny),
                      static_cast<int>(rows), static_cast<int>(ny));
}

} // namespace

void DrawSurface(TDraw3D &view, const TSweepState &sweep, Real6 Alfa, Real6 Beta,
                 const TAfterCurve &afterCurve, const TSurface &surface,
                 const TFrameOptions &options) {
    view.ClearImage(kWhite, kWhite, kWhite);
    view.SetScale(view.WinX1, view.WinX2, view.WinY1, view.WinY2);
    view.SetProjection(view.ProjCenter, Alfa.ToDouble(), Beta.ToDouble(), view.Dist);
    view.LineR = 255;
    view.LineG = 0;
    view.LineB = 0;
    const TFunctionLimits &limits = sweep.limits;
    sweep.StepX = StepOf(limits.BoundX1, limits.BoundX2);
    sweep.StepY = StepOf(limits.BoundY1, limits.BoundY2);

    const TSweepAxis x{sweep.SweepX, sweep.StepX, limits.BoundX1, limits.BoundX2};
    const TSweepAxis y{sweep.SweepY, sweep.StepY, limits.BoundY1, limits.BoundY2};
    TGridZ grid(surface);
    const THiddenLines *hidden = nullptr;
    if (options.hidden) {
        BuildHiddenLines(view, sweep, grid);
        hidden = &view.Hidden;
    }
    DrawFamily(view, sweep, x, y, true, grid, afterCurve, hidden);  // constant x, each in y
    DrawFamily(view, sweep, y, x, false, grid, afterCurve, hidden); // constant y, each in x
}

void RunDrawing(const TParameterTexts &texts, TDraw3D &view, TFunctionLimits &limits,
                const TAfterCurve &afterCurve, const TSurface &surface,
                const TFrameOptions &options) {
    Real6 Alfa;
    Real6 Beta;
    std::int32_t errorPos = 0;
    ReadParameters(texts, view, limits, Alfa, Beta, errorPos);
    DrawSurface(view, TSweepState::Of(view, limits), Alfa, Beta, afterCurve, surface, options);
}
