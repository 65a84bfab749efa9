#include "Sweep.h"

#include "SurfaceFunction.h"
#include "extended.h"

namespace {

// Each limit range is divided into 50 steps; the factor is the extended value nearest to 0.02.
constexpr long double kStepFactor = 0.02L;
constexpr std::uint8_t kWhite = 255;

// step = (upper - lower) * 0.02, both operations extended, rounded once.
double StepOf(double lower, double upper) {
    return ext::ToDouble(ext::Mul(ext::Sub(upper, lower), kStepFactor));
}

// The next sweep value: the previous stored double plus the step, rounded once.
double Advance(double value, double step) { return ext::ToDouble(ext::Add(value, step)); }

void Sample(TDraw3D &view, std::size_t n) {
    const Real6 z = FunctionZ(Real6::FromDouble(view.SweepX), Real6::FromDouble(view.SweepY));
    view.Points[n] = TPoint3D{view.SweepX, view.SweepY, z.ToDouble()};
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

    // A curve ends once its sweep value, as stored, passes the limit; a zero step (equal limits)
    // ends it after one sample, and the buffer's capacity bounds it in any case. The tests read
    // the shared state afresh, as a run started during this one may have changed it.
    const auto curveGoesOn = [](double value, double step, double limit, std::size_t n) {
        return value <= limit && step != 0.0 && n < static_cast<std::size_t>(kPointCapacity);
    };
    const auto afterEachCurve = [&view, &afterCurve](std::size_t n) {
        view.Image->Repaint();
        if (afterCurve) {
            afterCurve(static_cast<int>(n));
        }
    };

    // Curves of constant x, each running in y.
    view.SweepX = BoundX1;
    do {
        view.SweepY = BoundY1;
        std::size_t n = 0;
        do {
            Sample(view, n);
            view.SweepY = Advance(view.SweepY, view.StepY);
            ++n;
        } while (curveGoesOn(view.SweepY, view.StepY, BoundY2, n));
        view.DrawPolyline(view.Points, static_cast<std::uint16_t>(n), view.LineR, view.LineG,
                          view.LineB);
        view.SweepX = Advance(view.SweepX, view.StepX);
        afterEachCurve(n);
    } while (view.SweepX <= BoundX2 && view.StepX != 0.0);

    // Curves of constant y, each running in x.
    view.SweepY = BoundY1;
    do {
        view.SweepX = BoundX1;
        std::size_t n = 0;
        do {
            Sample(view, n);
            view.SweepX = Advance(view.SweepX, view.StepX);
            ++n;
        } while (curveGoesOn(view.SweepX, view.StepX, BoundX2, n));
        view.DrawPolyline(view.Points, static_cast<std::uint16_t>(n), view.LineR, view.LineG,
                          view.LineB);
        view.SweepY = Advance(view.SweepY, view.StepY);
        afterEachCurve(n);
    } while (view.SweepY <= BoundY2 && view.StepY != 0.0);
}

void RunDrawing(const TParameterTexts &texts, TDraw3D &view, const TAfterCurve &afterCurve) {
    Real6 Alfa;
    Real6 Beta;
    std::int32_t errorPos = 0;
    ReadParameters(texts, view, Alfa, Beta, errorPos);
    DrawSurface(view, Alfa, Beta, afterCurve);
}
