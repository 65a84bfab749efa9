// The sweep's grid: the step factor for N steps, how many samples and curves the limits give on
// that grid, and the grid's points kept from one frame to the next.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "Frame.h"
#include "GridPoints.h"
#include "Holes.h"
#include "Sweep.h"
#include "borrowed_surface.h"
#include "drawing_fixture.h"
#include "sweep_values.h"

namespace {

using P = TParameter;

// --- StepFactor --------------------------------------------------------------------------------

// The factor's 64-bit significand m and exponent e (factor = m 2^(e - 64)); it is the extended
// value nearest to 1/N when |m N - 2^(64 - e)| <= N / 2. For 2 <= N <= 800, -9 <= e <= -1: m N
// and 2^(64 - e) are below 2^74, so they are held exactly as a high and a low 64-bit word.
bool IsNearestToOneOver(long double factor, int n) {
    int e = 0;
    const long double fraction = std::frexp(factor, &e); // in [0.5, 1)
    const auto m = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    // m N as high * 2^64 + low, by 32-bit halves.
    const std::uint64_t lowProduct = (m & 0xFFFFFFFFu) * static_cast<std::uint64_t>(n);
    const std::uint64_t highProduct = (m >> 32) * static_cast<std::uint64_t>(n);
    const std::uint64_t low = lowProduct + (highProduct << 32);
    const std::uint64_t high = (highProduct >> 32) + (low < lowProduct ? 1 : 0);
    // 2^(64 - e) = oneHigh * 2^64 (64 - e >= 64 for every factor below 1).
    const std::uint64_t oneHigh = std::uint64_t{1} << (-e);
    // |m N - 2^(64 - e)| as a difference of the two-word numbers; it fits in one word here.
    std::uint64_t error = 0;
    if (high >= oneHigh) {
        error = (high - oneHigh) != 0 ? ~std::uint64_t{0} : low;
    } else {
        error = (oneHigh - high) != 1 ? ~std::uint64_t{0} : ~low + 1;
    }
    return error <= static_cast<std::uint64_t>(n) / 2;
}

TEST(StepFactor, IsTheExtendedValueNearestToOneOverTheSteps) {
    for (const int n : {2, 3, 7, 10, 49, 50, 51, 100, 200, 333, 400, 799, 800}) {
        SCOPED_TRACE(n);
        const long double factor = StepFactor(n);
        EXPECT_TRUE(IsNearestToOneOver(factor, n));
        // One significand step either way is farther (1/N is never a tie).
        EXPECT_FALSE(IsNearestToOneOver(std::nextafter(factor, 1.0L), n));
        EXPECT_FALSE(IsNearestToOneOver(std::nextafter(factor, 0.0L), n));
    }
    const long double fifty = StepFactor(kDefaultSteps);
    const long double old = 0.02L; // the factor of the fixed 50-step sweep
    EXPECT_EQ(std::memcmp(&fifty, &old, 10), 0) << "50 steps: 0.02 bit for bit";
    EXPECT_EQ(StepFactor(3), 0xa.aaaaaaaaaaaaaabp-5L) << "1/3 rounded up in its last bit";
    EXPECT_EQ(StepFactor(1), 1.0L);
}

// --- Samples and curves on a grid --------------------------------------------------------------

// How many values the sweep takes (the test's own rule, sweep_values.h).
int SweepCount(double lower, double upper, int steps) {
    return static_cast<int>(SweepValues(lower, upper, steps).size());
}

struct GridRow {
    const char *why;
    TGrid grid;
    const char *x1, *x2, *y1, *y2;
    int xValues, yValues; // the counts the rule gives, worked out by hand where it is exact
};

// 0 where only SweepCount says.
// clang-format off
const GridRow kGridRows[] = {
    {"the default grid: 50 each",                   {50, 50},   "-2.5", "2.5", "-2.5", "2.5", 50,  50 },
    {"0.25 steps land on 25: 101",                  {100, 100}, "0",    "25",  "0",    "25",  101, 101},
    {"-2.5 to 2.5 in 100 steps",                    {100, 100}, "-2.5", "2.5", "-2.5", "2.5", 0,   0  },
    {"x and y apart: 3 x 7",                        {3, 7},     "-2.5", "2.5", "-2.5", "2.5", 0,   0  },
    {"one step: both limits",                       {1, 1},     "0",    "1",   "-1",   "1",   2,   2  },
    {"400 steps of 0.25 land on 100",               {400, 400}, "0",    "100", "-2.5", "2.5", 401, 0  },
    {"400 steps over the default limits",           {400, 400}, "-2.5", "2.5", "-2.5", "2.5", 0,   0  },
    {"800 steps of 0.25 fill the buffer: 801",      {800, 800}, "0",    "200", "0",    "200", 801, 801},
    {"800 steps over the default limits",           {800, 800}, "-2.5", "2.5", "-2.5", "2.5", 0,   0  },
    {"800 in x, 1 in y",                            {800, 1},   "-1",   "1",   "0",    "10",  0,   2  },
};

// clang-format on

class Grid : public HeadlessView {};

TEST_F(Grid, SamplesAndCurvesFollowTheStepsOnBothSidesOfTheRule) {
    bool sawSteps = false;   // a row with N samples a curve
    bool sawOneMore = false; // and one with N + 1
    for (const GridRow &row : kGridRows) {
        SCOPED_TRACE(row.why);
        const int xValues = SweepCount(std::stod(row.x1), std::stod(row.x2), row.grid.stepsX);
        const int yValues = SweepCount(std::stod(row.y1), std::stod(row.y2), row.grid.stepsY);
        if (row.xValues != 0) {
            EXPECT_EQ(xValues, row.xValues) << "the test's own rule";
        }
        if (row.yValues != 0) {
            EXPECT_EQ(yValues, row.yValues) << "the test's own rule";
        }
        sawSteps = sawSteps || xValues == row.grid.stepsX;
        sawOneMore = sawOneMore || xValues == row.grid.stepsX + 1;

        std::vector<int> counts;
        const TSampleCount samples = RunDrawing(
            Texts({
                {P::EditBoundX1, row.x1},
                {P::EditBoundX2, row.x2},
                {P::EditBoundY1, row.y1},
                {P::EditBoundY2, row.y2}
        }),
            view, limits, [&counts](int n) { counts.push_back(n); }, TSurface().WithGrid(row.grid));
        std::vector<int> expected(static_cast<std::size_t>(xValues), yValues);
        expected.insert(expected.end(), static_cast<std::size_t>(yValues), xValues);
        EXPECT_EQ(counts, expected);
        EXPECT_EQ(samples.samples, std::int64_t{xValues} * yValues);
        EXPECT_TRUE(samples.None());
    }
    EXPECT_TRUE(sawSteps && sawOneMore);
}

TEST_F(Grid, FiftyStepsAreTheDefaultPicture) {
    DrawFrame(kDefaultParameterTexts, TSurface(), {}, view);
    const std::vector<std::uint8_t> byDefault = Pixels();
    DrawFrame(kDefaultParameterTexts, TSurface().WithGrid({50, 50}), {}, view);
    EXPECT_EQ(Pixels(), byDefault);
    DrawFrame(kDefaultParameterTexts, TSurface().WithGrid({50, 51}), {}, view);
    EXPECT_NE(Pixels(), byDefault);
}

// --- Grid points kept between frames -----------------------------------------------------------

// z = x + y, counting its samples.
class Counted : public TSurfaceFunction {
  public:
    Real6 Z(Real6 x, Real6 y) override {
        ++calls;
        return Real6::FromDouble(x.ToDouble() + y.ToDouble());
    }

    int calls = 0;
};

TEST_F(Grid, FramesOfTheSameFunctionAndLimitsSampleOnce) {
    Counted function;
    const TSurface surface = BorrowedSurface(&function).WithGrid({20, 30});
    const int grid = SweepCount(-2.5, 2.5, 20) * SweepCount(-2.5, 2.5, 30);
    TGridPoints kept;
    TSampleCount samples;
    const auto drawKeeping = [&](const TParameterTexts &frame, const TSurface &on) {
        DrawFrame(frame, on, {}, view, samples, &kept);
    };
    TParameterTexts texts = kDefaultParameterTexts;
    drawKeeping(texts, surface);
    EXPECT_EQ(function.calls, grid) << "each grid point once";

    for (const char *alfa : {"40", "50"}) { // only the eye moves: nothing evaluated again
        texts[P::EditAlfa] = alfa;
        function.calls = 0;
        drawKeeping(texts, surface);
        EXPECT_EQ(function.calls, 0);
        TDraw3D fresh;
        PrepareView(fresh);
        DrawFrame(texts, surface, {}, fresh);
        EXPECT_EQ(Pixels(), PixelsOf(fresh.Image)) << "the pixels are the frame's own";
    }

    texts[P::EditBoundX1] = "-2"; // other limits: evaluated afresh
    function.calls = 0;
    drawKeeping(texts, surface);
    EXPECT_EQ(function.calls, SweepCount(-2, 2.5, 20) * SweepCount(-2.5, 2.5, 30));
    function.calls = 0;
    drawKeeping(texts, surface.WithGrid({20, 31})); // another grid
    EXPECT_EQ(function.calls, SweepCount(-2, 2.5, 20) * SweepCount(-2.5, 2.5, 31));
    Counted other; // another function on the same grid
    drawKeeping(texts, BorrowedSurface(&other).WithGrid({20, 31}));
    EXPECT_EQ(other.calls, SweepCount(-2, 2.5, 20) * SweepCount(-2.5, 2.5, 31));
}

// --- The built-in function's samples shared with their mirror images --------------------------

// Every point of every curve carries FunctionZ of its own coordinates, on limits symmetric about
// 0 (where most samples take a mirrored one's z) and on limits that are not (where few or none
// can), each on a grid of other steps.
struct MirrorRow {
    const char *why;
    const char *lower;
    const char *upper;
    double lowerValue, upperValue;
    TGrid grid;
};

const MirrorRow kMirrorRows[] = {
    {"the default limits",                  "-2.5",  "2.5",  -2.5,  2.5,  {50, 50} },
    {"symmetric, an odd number of samples", "-1",    "1",    -1,    1,    {7, 7}   },
    {"symmetric, steps rounded",            "-0.75", "0.75", -0.75, 0.75, {37, 120}},
    {"not symmetric",                       "-2",    "2.5",  -2,    2.5,  {40, 33} },
    {"only positive values",                "0.5",   "2",    0.5,   2,    {20, 20} },
};

TEST_F(Grid, TheBuiltInFunctionsSamplesAreEachPointsOwn) {
    for (const MirrorRow &row : kMirrorRows) {
        SCOPED_TRACE(row.why);
        const TParameterTexts texts = Texts({
            {P::EditBoundX1, row.lower},
            {P::EditBoundX2, row.upper},
            {P::EditBoundY1, row.lower},
            {P::EditBoundY2, row.upper}
        });
        int points = 0;
        int wrong = 0;
        RunDrawing(
            texts, view, limits,
            [&](int n) {
                for (int k = 0; k < n; ++k) {
                    const TPoint3D &p = view.Points[static_cast<std::size_t>(k)];
                    const double z =
                        FunctionZ(Real6::FromDouble(p.x), Real6::FromDouble(p.y)).ToDouble();
                    wrong += std::memcmp(&p.z, &z, sizeof z) == 0 ? 0 : 1;
                    ++points;
                }
            },
            TSurface().WithGrid(row.grid));
        EXPECT_EQ(points, 2 * SweepCount(row.lowerValue, row.upperValue, row.grid.stepsX) *
                              SweepCount(row.lowerValue, row.upperValue, row.grid.stepsY));
        EXPECT_EQ(wrong, 0);
    }
}

} // namespace
