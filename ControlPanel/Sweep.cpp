#include "Sweep.h"

#include <array>
#include <bit>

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

// z of the first family's samples, by (curve, sample), for the second family, which samples the
// same grid of doubles. An entry is used only when both coordinates match bit for bit, so a run
// started inside this one, or a grid larger than the table, at worst costs a recomputation.
struct TGridZ {
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    double z = 0.0;
    bool valid = false;
};

constexpr std::size_t kGridSide = 51; // 50 or 51 samples per curve and curves per family
std::array<std::array<TGridZ, kGridSide>, kGridSide> gridZ;

double ZOf(double x, double y) {
    return FunctionZ(Real6::FromDouble(x), Real6::FromDouble(y)).ToDouble();
}

// A sample of the first family; its z is kept for the second.
void SampleAlongY(TDraw3D &view, std::size_t curve, std::size_t n) {
    const double z = ZOf(view.SweepX, view.SweepY);
    view.Points[n] = TPoint3D{view.SweepX, view.SweepY, z};
    if (curve < kGridSide && n < kGridSide) {
        gridZ[curve][n] = {std::bit_cast<std::uint64_t>(view.SweepX),
                           std::bit_cast<std::uint64_t>(view.SweepY), z, true};
    }
}

// A sample of the second family: sample n of curve `curve` is sample `curve` of the first
// family's curve n.
void SampleAlongX(TDraw3D &view, std::size_t curve, std::size_t n) {
    double z = 0.0;
    const TGridZ *kept = curve < kGridSide && n < kGridSide ? &gridZ[n][curve] : nullptr;
    if (kept != nullptr && kept->valid && kept->x == std::bit_cast<std::uint64_t>(view.SweepX) &&
        kept->y == std::bit_cast<std::uint64_t>(view.SweepY)) {
        z = kept->z;
    } else {
        z = ZOf(view.SweepX, view.SweepY);
    }
    view.Points[n] = TPoint3D{view.SweepX, view.SweepY, z};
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
    std::size_t curve = 0;
    do {
        view.SweepY = BoundY1;
        std::size_t n = 0;
        do {
            SampleAlongY(view, curve, n);
            view.SweepY = Advance(view.SweepY, view.StepY);
            ++n;
        } while (curveGoesOn(view.SweepY, view.StepY, BoundY2, n));
        view.DrawPolyline(view.Points, static_cast<std::uint16_t>(n), view.LineR, view.LineG,
                          view.LineB);
        view.SweepX = Advance(view.SweepX, view.StepX);
        afterEachCurve(n);
        ++curve;
    } while (view.SweepX <= BoundX2 && view.StepX != 0.0);

    // Curves of constant y, each running in x.
    view.SweepY = BoundY1;
    curve = 0;
    do {
        view.SweepX = BoundX1;
        std::size_t n = 0;
        do {
            SampleAlongX(view, curve, n);
            view.SweepX = Advance(view.SweepX, view.StepX);
            ++n;
        } while (curveGoesOn(view.SweepX, view.StepX, BoundX2, n));
        view.DrawPolyline(view.Points, static_cast<std::uint16_t>(n), view.LineR, view.LineG,
                          view.LineB);
        view.SweepY = Advance(view.SweepY, view.StepY);
        afterEachCurve(n);
        ++curve;
    } while (view.SweepY <= BoundY2 && view.StepY != 0.0);
}

void RunDrawing(const TParameterTexts &texts, TDraw3D &view, const TAfterCurve &afterCurve) {
    Real6 Alfa;
    Real6 Beta;
    std::int32_t errorPos = 0;
    ReadParameters(texts, view, Alfa, Beta, errorPos);
    DrawSurface(view, Alfa, Beta, afterCurve);
}
