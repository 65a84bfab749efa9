#include "Sweep.h"

#include <algorithm>
#include <array>
#include <exception>
#include <limits>
#include <span>
#include <vector>

#include "ColourBar.h"
#include "extended.h"
#include "fault.h"
#include "height_colours.h"

namespace {

// Each limit range is divided into 50 steps; the factor is the extended value nearest to 0.02.
constexpr long double kStepFactor = 0.02L;

// step = (upper - lower) * 0.02, both operations extended, rounded once.
double StepOf(double lower, double upper) {
    return ext::ToDouble(ext::Mul(ext::Sub(upper, lower), kStepFactor));
}

// The next sweep value: the previous stored double plus the step, rounded once.
double Advance(double value, double step) { return ext::ToDouble(ext::Add(value, step)); }

// The z values one run has evaluated, by (x index, y index): the curves of constant y sample the
// doubles that the curves of constant x sampled, so each grid point is evaluated once per run
// (2500 evaluations fewer: a default Start 1.0 -> 0.72 ms). An entry serves only the point it was
// evaluated for, as a Start during this one may change the limits between the two families; a
// grid beyond 51 x 51 is evaluated without it.
class TGridZ {
  public:
    explicit TGridZ(TSurfaceSampler surface) : surface_(surface) {}

    double Z(std::size_t i, std::size_t j, double x, double y) {
        if (i >= kSide || j >= kSide) {
            return surface_.Z(x, y);
        }
        TEntry &entry = entries_[i * kSide + j];
        if (!entry.valid || entry.x != x || entry.y != y) {
            entry = {x, y, surface_.Z(x, y), true};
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

    TSurfaceSampler surface_;
    std::vector<TEntry> entries_ = std::vector<TEntry>(kSide * kSide);
};

// One sweep variable: its current value and step (fields of the view) and its limits.
struct TSweepAxis {
    double TDraw3D::*value;
    double TDraw3D::*step;
    double TFunctionLimits::*lower;
    double TFunctionLimits::*upper;
};

// The values one sweep variable takes along a curve: from `lower`, each the one before plus the
// step, held in `value` while each(k) runs for the k-th, until a value as stored passes `upper`.
// A zero step (equal limits) ends it after one value, and the buffer's capacity bounds it too.
// Returns the number of values.
template <class Each>
std::size_t WalkCurve(double &value, double step, double lower, double upper, Each each) {
    value = lower;
    std::size_t n = 0;
    do {
        each(n);
        value = Advance(value, step);
        ++n;
    } while (value <= upper && step != 0.0 && n < static_cast<std::size_t>(kPointCapacity));
    return n;
}

// One family of curves: the outer variable steps from its lower limit; at each of its values a
// curve runs the inner variable from its lower limit. A curve or the family ends once its value,
// as stored, passes the upper limit; a zero step (equal limits) ends it after one value. The
// tests read the shared state afresh, as a run started during this one (in afterCurve) may have
// changed it. That run can also fail after reading new limits but before setting their steps, so
// this run would resume with limits far beyond its own step's reach (1e30 away in steps of 0.1):
// the buffer's capacity therefore bounds the curves of a family as it bounds the points of a
// curve, and every run ends. Ordinary limits give 50 or 51 of each.
// Each curve, once its points are in view.Points, is handed to drawCurve(n) and then, after the
// outer variable has stepped, to showCurve(n).
template <class DrawCurve, class ShowCurve>
void DrawFamily(TDraw3D &view, const TFunctionLimits &limits, const TSweepAxis &outer,
                const TSweepAxis &inner, bool outerIsX, TGridZ &grid, DrawCurve drawCurve,
                ShowCurve showCurve) {
    view.*outer.value = limits.*outer.lower;
    std::size_t curve = 0;
    do {
        // The limits are read once a curve: only afterCurve (a Start run inside it) changes
        // them, and a register for the upper one keeps a load per sample off the loop.
        const std::size_t n = WalkCurve(view.*inner.value, view.*inner.step, limits.*inner.lower,
                                        limits.*inner.upper, [&](std::size_t k) {
                                            const std::size_t i = outerIsX ? curve : k;
                                            const std::size_t j = outerIsX ? k : curve;
                                            view.Points[k] =
                                                TPoint3D{view.SweepX, view.SweepY,
                                                         grid.Z(i, j, view.SweepX, view.SweepY)};
                                        });
        drawCurve(static_cast<std::uint16_t>(n));
        view.*outer.value = Advance(view.*outer.value, view.*outer.step);
        showCurve(static_cast<int>(n));
        ++curve;
    } while (view.*outer.value <= limits.*outer.upper && view.*outer.step != 0.0 &&
             curve < static_cast<std::size_t>(kPointCapacity));
}

// Samples the whole grid as the curves of constant x sample it (the curves of constant y take
// the same doubles) into the view's HiddenSamples, through `grid`, so the curves drawn after read
// the same z values, and builds the view's hidden-line stage from it. The sweep values walked are
// this call's own. A sample whose z faults ends the grid at the rows before it; the fault is left
// for the drawing, which meets it at the same sample, and returned (none: every sample taken).
// With `sides` the stage keeps the side of the surface seen at each pixel too.
std::exception_ptr BuildHiddenLines(TDraw3D &view, const TFunctionLimits &limits, TGridZ &grid,
                                    bool sides) {
    std::array<double, kPointCapacity> xs{};
    std::array<double, kPointCapacity> ys{};
    double x = 0.0;
    double y = 0.0;
    const std::size_t nx =
        WalkCurve(x, view.StepX, limits.BoundX1, limits.BoundX2, [&](std::size_t i) { xs[i] = x; });
    const std::size_t ny =
        WalkCurve(y, view.StepY, limits.BoundY1, limits.BoundY2, [&](std::size_t j) { ys[j] = y; });
    std::vector<TPoint3D> &samples = view.HiddenSamples;
    samples.resize(nx * ny);
    std::size_t rows = 0;
    std::exception_ptr fault;
    try {
        for (; rows < nx; ++rows) {
            for (std::size_t j = 0; j < ny; ++j) {
                samples[rows * ny + j] = {xs[rows], ys[j], grid.Z(rows, j, xs[rows], ys[j])};
            }
        }
    } catch (const FloatFault &) {
        // the drawing faults at this sample; the rows before it hide what they hide
        fault = std::current_exception();
    }
    samples.resize(rows * ny);
    view.Hidden.Build(HiddenViewSetupOf(view), std::span(samples.data(), samples.size()),
                      static_cast<int>(rows), static_cast<int>(ny), sides);
    return fault;
}

// The lowest and highest z of the samples given so far; none given: +inf and -inf.
struct THeightRange {
    double lowest = std::numeric_limits<double>::infinity();
    double highest = -std::numeric_limits<double>::infinity();

    void Add(std::span<const TPoint3D> samples) {
        for (const TPoint3D &sample : samples) {
            lowest = std::min(lowest, sample.z);
            highest = std::max(highest, sample.z);
        }
    }
};

} // namespace

void DrawSurface(TDraw3D &view, const TFunctionLimits &limits, Real6 Alfa, Real6 Beta,
                 const TAfterCurve &afterCurve, const TSurface &surface,
                 const TFrameOptions &options) {
    view.ClearImage(options.background.r, options.background.g, options.background.b);
    view.SetScale(view.WinX1, view.WinX2, view.WinY1, view.WinY2);
    view.SetProjection(view.ProjCenter, Alfa.ToDouble(), Beta.ToDouble(), view.Dist);
    view.LineR = options.lineColour.r;
    view.LineG = options.lineColour.g;
    view.LineB = options.lineColour.b;
    view.ClipLines = options.clipLines;
    view.StepX = StepOf(limits.BoundX1, limits.BoundX2);
    view.StepY = StepOf(limits.BoundY1, limits.BoundY2);

    const TSweepAxis x{&TDraw3D::SweepX, &TDraw3D::StepX, &TFunctionLimits::BoundX1,
                       &TFunctionLimits::BoundX2};
    const TSweepAxis y{&TDraw3D::SweepY, &TDraw3D::StepY, &TFunctionLimits::BoundY1,
                       &TFunctionLimits::BoundY2};
    TGridZ grid(surface.Sampler());
    // With hidden lines the whole grid is sampled first, for the stage; a fault there is met
    // again by the drawing at the same sample, or rethrown at once when colouring by height.
    std::exception_ptr sampleFault;
    if (options.hidden) {
        sampleFault = BuildHiddenLines(view, limits, grid, options.backColour.has_value());
    }
    const auto show = [&view, &afterCurve](int n) {
        view.RepaintImage();
        if (afterCurve) {
            afterCurve(n);
        }
    };
    // Both families: the curves of constant x, each running in y, then those of constant y.
    const auto sweep = [&](auto drawCurve, auto showCurve) {
        DrawFamily(view, limits, x, y, true, grid, drawCurve, showCurve);
        DrawFamily(view, limits, y, x, false, grid, drawCurve, showCurve);
    };
    if (!options.heightColours) {
        if (options.hidden) {
            sweep(
                [&view, &options](std::uint16_t n) {
                    view.DrawPolyline(view.Points, n, view.LineR, view.LineG, view.LineB,
                                      view.Hidden, options.backColour);
                },
                show);
        } else {
            sweep(
                [&view](std::uint16_t n) {
                    view.DrawPolyline(view.Points, n, view.LineR, view.LineG, view.LineB);
                },
                show);
        }
        return;
    }
    // Colour by height needs the heights' range first. With hidden lines the stage's samples are
    // the whole grid; without, a sweep that only samples (each sample evaluated once, kept in the
    // grid for the drawing sweep). Either way a fault leaves the picture clear.
    THeightRange range;
    if (options.hidden) {
        if (sampleFault) {
            std::rethrow_exception(sampleFault);
        }
        range.Add(view.HiddenSamples);
    } else {
        sweep([&](std::uint16_t n) { range.Add(std::span(view.Points.data(), n)); }, [](int) {});
    }
    const THeightColours colours(*options.heightColours, range.lowest, range.highest);
    if (options.hidden) {
        sweep(
            [&](std::uint16_t n) {
                view.DrawPolyline(view.Points, n, colours, view.Hidden, options.backColour);
            },
            show);
    } else {
        sweep([&](std::uint16_t n) { view.DrawPolyline(view.Points, n, colours); }, show);
    }
    DrawColourBar(view, colours);
}

void RunDrawing(const TParameterTexts &texts, TDraw3D &view, TFunctionLimits &limits,
                const TAfterCurve &afterCurve, const TSurface &surface,
                const TFrameOptions &options) {
    Real6 Alfa;
    Real6 Beta;
    std::int32_t errorPos = 0;
    ReadParameters(texts, view, limits, Alfa, Beta, errorPos);
    DrawSurface(view, limits, Alfa, Beta, afterCurve, surface, options);
}
