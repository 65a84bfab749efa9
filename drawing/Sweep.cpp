#include "Sweep.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <limits>
#include <span>
#include <vector>

#include "ColourBar.h"
#include "extended.h"
#include "fault.h"
#include "height_colours.h"

namespace {

// step = (upper - lower) * factor, both operations extended, rounded once; the factor is the
// extended value nearest to 1 / steps (Grid.h), 0.02 for 50 steps.
double StepOf(double lower, double upper, int steps) {
    return ext::ToDouble(ext::Mul(ext::Sub(upper, lower), StepFactor(steps)));
}

// The next sweep value: the previous stored double plus the step, rounded once.
double Advance(double value, double step) { return ext::ToDouble(ext::Add(value, step)); }

// Everything a grid point's z and pixel are computed from, as it stands: a run started in
// afterCurve may change any of it.
struct TPointState {
    TFunctionLimits limits;
    double stepX, stepY, outer;
    double scaleX, scaleY, offsetX, offsetY;
    TPoint3D center, normal;
    TPlaneMatrix matrix;

    static TPointState Of(const TDraw3D &view, const TFunctionLimits &limits, double outer) {
        return {limits,          view.StepX,       view.StepY,     outer,
                view.ScaleX,     view.ScaleY,      view.OffsetX,   view.OffsetY,
                view.ProjCenter, view.PlaneNormal, view.ProjMatrix};
    }

    // Bit for bit (only doubles: no padding): -0 and +0 are not the same state.
    bool Same(const TPointState &other) const {
        return std::memcmp(this, &other, sizeof *this) == 0;
    }
};

// One sweep variable: its current value and step (fields of the view) and its limits.
struct TSweepAxis {
    double TDraw3D::*value;
    double TDraw3D::*step;
    double TFunctionLimits::*lower;
    double TFunctionLimits::*upper;
};

// The values one sweep variable takes along a curve: from `lower`, each the one before plus the
// step, held in `value` while each(k, value) runs for the k-th, until a value as stored passes
// `upper`. A zero step (equal limits) ends it after one value, and the buffer's capacity bounds it
// too. Returns the number of values. each is handed the value itself: read back from `value`,
// beside the other sweep variable in one load, it would wait for the store to complete.
template <class Each>
std::size_t WalkCurve(double &value, double step, double lower, double upper, Each each) {
    double current = lower;
    value = current;
    std::size_t n = 0;
    do {
        each(n, current);
        current = Advance(current, step);
        value = current;
        ++n;
    } while (current <= upper && step != 0.0 && n < static_cast<std::size_t>(kPointCapacity));
    return n;
}

// One family of curves: the outer variable steps from its lower limit; at each of its values a
// curve runs the inner variable from its lower limit. A curve or the family ends once its value,
// as stored, passes the upper limit; a zero step (equal limits) ends it after one value. The
// tests read the shared state afresh, as a run started during this one (in afterCurve) may have
// changed it. That run can also fail after reading new limits but before setting their steps, so
// this run would resume with limits far beyond its own step's reach (1e30 away in steps of 0.1):
// the buffer's capacity therefore bounds the curves of a family as it bounds the points of a
// curve, and every run ends. Ordinary limits give steps or steps + 1 of each.
// Each curve, once its points are in view.Points, is handed to drawCurve(n, memo), memo holding
// the pixels of its grid points that are known, and then, after the outer variable has stepped,
// to showCurve(n). If showCurve changed what the grid's points are computed from, the grid
// forgets them. The samples of the first family, which cover the grid once, are counted into
// `count` when it is given.
template <class DrawCurve, class ShowCurve>
void DrawFamily(TDraw3D &view, const TFunctionLimits &limits, const TSweepAxis &outer,
                const TSweepAxis &inner, bool outerIsX, TGridPoints &grid, DrawCurve drawCurve,
                ShowCurve showCurve, TSampleCount *count) {
    view.*outer.value = limits.*outer.lower;
    std::size_t curve = 0;
    do {
        // The limits are read once a curve: only afterCurve (a Start run inside it) changes
        // them, and a register for the upper one keeps a load per sample off the loop.
        const double outerValue = view.*outer.value;
        const std::size_t n = WalkCurve(view.*inner.value, view.*inner.step, limits.*inner.lower,
                                        limits.*inner.upper, [&](std::size_t k, double innerValue) {
                                            const std::size_t i = outerIsX ? curve : k;
                                            const std::size_t j = outerIsX ? k : curve;
                                            const double x = outerIsX ? outerValue : innerValue;
                                            const double y = outerIsX ? innerValue : outerValue;
                                            const double z = grid.Z(i, j, x, y);
                                            if (count != nullptr && outerIsX && IsHole(z)) {
                                                ++count->undefined;
                                            }
                                            view.Points[k] = TPoint3D{x, y, z};
                                        });
        if (count != nullptr && outerIsX) {
            count->samples += static_cast<std::int64_t>(n);
        }
        drawCurve(static_cast<std::uint16_t>(n), grid.Curve(outerIsX, curve));
        view.*outer.value = Advance(view.*outer.value, view.*outer.step);
        const TPointState before = TPointState::Of(view, limits, view.*outer.value);
        showCurve(static_cast<int>(n));
        if (!before.Same(TPointState::Of(view, limits, view.*outer.value))) {
            grid.Forget();
        }
        ++curve;
    } while (view.*outer.value <= limits.*outer.upper && view.*outer.step != 0.0 &&
             curve < static_cast<std::size_t>(kPointCapacity));
}

// Samples the whole grid as the curves of constant x sample it (the curves of constant y take
// the same doubles), through `grid`, so the curves drawn after read the same z values: each(row
// length, sample) for every sample, row by row of constant x. The sweep values walked are
// this call's own. A sample whose z faults propagates from here.
template <class Each>
void SampleGrid(const TDraw3D &view, const TFunctionLimits &limits, TGridPoints &grid, Each each) {
    std::array<double, kPointCapacity> xs{};
    std::array<double, kPointCapacity> ys{};
    double x = 0.0;
    double y = 0.0;
    const std::size_t nx = WalkCurve(x, view.StepX, limits.BoundX1, limits.BoundX2,
                                     [&](std::size_t i, double value) { xs[i] = value; });
    const std::size_t ny = WalkCurve(y, view.StepY, limits.BoundY1, limits.BoundY2,
                                     [&](std::size_t j, double value) { ys[j] = value; });
    for (std::size_t i = 0; i < nx; ++i) {
        for (std::size_t j = 0; j < ny; ++j) {
            each(ny, TPoint3D{xs[i], ys[j], grid.Z(i, j, xs[i], ys[j])});
        }
    }
}

// Samples the whole grid (SampleGrid) into the view's HiddenSamples and builds the view's
// hidden-line stage from it. A sample whose z faults ends the grid at the rows before it; the
// fault is left for the drawing, which meets it at the same sample, and returned (none: every
// sample taken). With `sides` the stage keeps the side of the surface seen at each pixel too.
std::exception_ptr BuildHiddenLines(TDraw3D &view, const TFunctionLimits &limits, TGridPoints &grid,
                                    bool sides) {
    std::vector<TPoint3D> &samples = view.HiddenSamples;
    samples.clear();
    std::size_t ny = 0;
    std::exception_ptr fault;
    try {
        SampleGrid(view, limits, grid, [&](std::size_t side, const TPoint3D &sample) {
            ny = side;
            samples.push_back(sample);
        });
    } catch (const FloatFault &) {
        // the drawing faults at this sample; the rows before it hide what they hide
        fault = std::current_exception();
    }
    const std::size_t rows = ny == 0 ? 0 : samples.size() / ny;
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

TSampleCount DrawSurface(TDraw3D &view, const TFunctionLimits &limits, Real6 Alfa, Real6 Beta,
                         const TAfterCurve &afterCurve, const TSurface &surface,
                         const TFrameOptions &options, TGridPoints *kept) {
    view.ClearImage(options.background.r, options.background.g, options.background.b);
    view.SetScale(view.WinX1, view.WinX2, view.WinY1, view.WinY2);
    view.SetProjection(view.ProjCenter, Alfa.ToDouble(), Beta.ToDouble(), view.Dist);
    view.LineR = options.lineColour.r;
    view.LineG = options.lineColour.g;
    view.LineB = options.lineColour.b;
    view.ClipLines = options.clipLines;
    const TGrid &steps = surface.Grid();
    view.StepX = StepOf(limits.BoundX1, limits.BoundX2, steps.stepsX);
    view.StepY = StepOf(limits.BoundY1, limits.BoundY2, steps.stepsY);

    const TSweepAxis x{&TDraw3D::SweepX, &TDraw3D::StepX, &TFunctionLimits::BoundX1,
                       &TFunctionLimits::BoundX2};
    const TSweepAxis y{&TDraw3D::SweepY, &TDraw3D::StepY, &TFunctionLimits::BoundY1,
                       &TFunctionLimits::BoundY2};
    TGridPoints own;
    TGridPoints &grid = kept != nullptr ? *kept : own;
    grid.Begin(surface, limits, view.StepX, view.StepY);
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
    // The drawing sweep counts the grid's samples and holes; one that only samples does not.
    TSampleCount count;
    const auto sweep = [&](auto drawCurve, auto showCurve, TSampleCount *counted) {
        DrawFamily(view, limits, x, y, true, grid, drawCurve, showCurve, counted);
        DrawFamily(view, limits, y, x, false, grid, drawCurve, showCurve, counted);
    };
    if (!options.heightColours) {
        if (options.hidden) {
            sweep(
                [&view, &options](std::uint16_t n, const TPixelMemo &memo) {
                    view.DrawPolyline(view.Points, n, view.LineR, view.LineG, view.LineB,
                                      view.Hidden, options.backColour, memo);
                },
                show, &count);
        } else {
            sweep(
                [&view](std::uint16_t n, const TPixelMemo &memo) {
                    view.DrawPolyline(view.Points, n, view.LineR, view.LineG, view.LineB, memo);
                },
                show, &count);
        }
        return count;
    }
    // Colour by height needs the heights' range first: with hidden lines from the stage's
    // samples, the whole grid; without, from the grid sampled alone (each sample evaluated once,
    // kept in the grid for the drawing sweep). Either way a fault leaves the picture clear.
    THeightRange range;
    if (options.hidden) {
        if (sampleFault) {
            std::rethrow_exception(sampleFault);
        }
        range.Add(view.HiddenSamples);
    } else {
        SampleGrid(view, limits, grid, [&range](std::size_t, const TPoint3D &sample) {
            range.Add({&sample, 1});
        });
    }
    const THeightColours colours(*options.heightColours, range.lowest, range.highest);
    if (options.hidden) {
        sweep(
            [&](std::uint16_t n, const TPixelMemo &memo) {
                view.DrawPolyline(view.Points, n, colours, view.Hidden, options.backColour, memo);
            },
            show, &count);
    } else {
        sweep([&](std::uint16_t n,
                  const TPixelMemo &memo) { view.DrawPolyline(view.Points, n, colours, memo); },
              show, &count);
    }
    DrawColourBar(view, colours);
    return count;
}

TSampleCount RunDrawing(const TParameterTexts &texts, TDraw3D &view, TFunctionLimits &limits,
                        const TAfterCurve &afterCurve, const TSurface &surface,
                        const TFrameOptions &options, TGridPoints *kept) {
    Real6 Alfa;
    Real6 Beta;
    std::int32_t errorPos = 0;
    ReadParameters(texts, view, limits, Alfa, Beta, errorPos);
    return DrawSurface(view, limits, Alfa, Beta, afterCurve, surface, options, kept);
}
