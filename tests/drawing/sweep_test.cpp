// One drawing run without a window: the sweep's curves, the picture it leaves, and its faults.

#include <string>
#include <vector>

#include "SurfaceFunction.h"
#include "Sweep.h"
#include "drawing_fixture.h"
#include "fault.h"

namespace {

using P = TParameter;

class Sweep : public HeadlessView {
  protected:
    // Runs one Start and records the point count of every curve, in drawing order.
    std::vector<int> Run(const TParameterTexts &texts) {
        std::vector<int> counts;
        RunDrawing(texts, view, [&counts](int n) { counts.push_back(n); });
        return counts;
    }

    // What a run ended with: "" when it finished, else the fault's message.
    std::string RunExpectingFault(const TParameterTexts &texts) {
        try {
            RunDrawing(texts, view, {});
        } catch (const FloatFault &fault) {
            return fault.what();
        }
        return "";
    }

    bool AllWhite() {
        for (std::uint8_t byte : Pixels()) {
            if (byte != kWhite) {
                return false;
            }
        }
        return true;
    }
};

std::vector<int> Repeat(int times, int value) { return std::vector<int>(times, value); }

std::vector<int> Concat(std::vector<int> a, const std::vector<int> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct CurveRow {
    const char *why;
    const char *x1, *x2, *y1, *y2;
    std::vector<int> counts; // points of each curve, first family then second
};

// clang-format off
const CurveRow kCurveRows[] = {
    {"defaults: 100 curves of 50 points",      "-2.5", "2.5",  "-2.5", "2.5",  Repeat(100, 50)},
    {"0 to 10: 51 curves of 51 points",        "0",    "10",   "0",    "10",   Repeat(102, 51)},
    {"x reversed: only the curve x = BoundX1", "2.5",  "-2.5", "-2.5", "2.5",  Concat({50}, Repeat(50, 1))},
    {"y reversed: only the curve y = BoundY1", "-2.5", "2.5",  "2.5",  "-2.5", Concat(Repeat(50, 1), {50})},
    {"both reversed: nothing drawn",           "2.5",  "-2.5", "2.5",  "-2.5", {1, 1}},
    {"equal y limits: one sample in y",        "-2.5", "2.5",  "1",    "1",    Concat(Repeat(50, 1), {50})},
    {"equal x limits: one sample in x",        "1",    "1",    "-2.5", "2.5",  Concat({50}, Repeat(50, 1))},
    {"equal after rounding to 40 bits",        "1",    "1.0000000000001", "1", "1", {1, 1}},
    // The counts below come from exact rational arithmetic rounded as the sweep rounds (limits to
    // 40 bits, step and sums to 64 then 53 bits), not from this code.
    {"x lands exactly on 1.5625: 51 samples",  "-1.5625", "1.5625", "-2.5", "2.5",
     Concat(Repeat(51, 50), Repeat(50, 51))},
    {"y lands exactly on 3.125: 51 samples",   "-2.5", "2.5", "-3.125", "3.125",
     Concat(Repeat(50, 51), Repeat(51, 50))},
    // A step formed with the double nearest 0.02 would be larger by its last bit and end these
    // sweeps one sample earlier.
    {"x -2.99 to 1.2: 51 samples, the step's last bit counts", "-2.99", "1.20", "-2.5", "2.5",
     Concat(Repeat(51, 50), Repeat(50, 51))},
    {"y -1.46 to 0.87: 51 samples, the step's last bit counts", "-2.5", "2.5", "-1.46", "0.87",
     Concat(Repeat(50, 51), Repeat(51, 50))},
};

// clang-format on

TEST_F(Sweep, CurveCountsAndSizes) {
    for (const CurveRow &row : kCurveRows) {
        SCOPED_TRACE(row.why);
        const auto counts = Run(Texts({
            {P::EditBoundX1, row.x1},
            {P::EditBoundX2, row.x2},
            {P::EditBoundY1, row.y1},
            {P::EditBoundY2, row.y2}
        }));
        EXPECT_EQ(counts, row.counts);
    }
}

TEST_F(Sweep, DefaultRunSamplesTheGridFromTheLowerLimits) {
    Run(kDefaultParameterTexts);
    // The last curve is y = const of the second family: x runs from -2.5 in steps of 0.1.
    EXPECT_EQ(view.Points[0].x, -2.5);
    EXPECT_EQ(view.Points[49].x, 2.400000000000002);
    EXPECT_EQ(view.SweepX, 2.500000000000002); // the value that ended the last curve
    EXPECT_EQ(view.StepX, 0.1);
    EXPECT_EQ(view.Points[25].x, 1.0824674490095276e-15);
    EXPECT_EQ(view.LineR, 255);
    EXPECT_EQ(view.LineG, 0);
    EXPECT_EQ(view.LineB, 0);
}

TEST_F(Sweep, DefaultPictureHasTheMeshWhereTheProjectionPutsIt) {
    Run(kDefaultParameterTexts);
    EXPECT_TRUE(IsRed(338, 50));   // the corner (-2.5, -2.5)
    EXPECT_TRUE(IsRed(407, 79));   // the peak near (0, 0, 1)
    EXPECT_FALSE(IsRed(407, 179)); // the origin of space lies below the peak, not on the mesh
    EXPECT_FALSE(IsRed(0, 0));
}

TEST_F(Sweep, FaultsInReadingKeepThePreviousPicture) {
    Run(kDefaultParameterTexts);
    const auto before = Pixels();
    EXPECT_EQ(RunExpectingFault(Texts({
                  {P::EditBoundX2, "1e39"}
    })),
              "Floating point overflow");
    EXPECT_EQ(Pixels(), before);
}

TEST_F(Sweep, EqualWindowLimitsLeaveTheSurfaceWhite) {
    Run(kDefaultParameterTexts);
    EXPECT_EQ(RunExpectingFault(Texts({
                  {P::EditX1, "3.2"}
    })),
              "Floating point division by zero");
    EXPECT_TRUE(AllWhite());
}

struct FaultRow {
    const char *why;
    std::vector<std::pair<P, const char *>> changes;
    const char *message;
};

const std::vector<FaultRow> kFaultRows = {
    {"horizontal angle 0",                 {{P::EditAlfa, "0"}},          "Floating point division by zero"},
    {"vertical angle 0",                   {{P::EditBeta, "0"}},          "Floating point division by zero"},
    {"function limit overflows",           {{P::EditBoundY1, "-1.8e38"}}, "Floating point overflow"        },
    {"tiny window: pixels beyond 32 bits",
     {{P::EditX1, "-1e-12"}, {P::EditX2, "1e-12"}},
     "Invalid floating point operation"                                                                    },
};

TEST_F(Sweep, FaultsEndTheRunWithTheirMessage) {
    for (const FaultRow &row : kFaultRows) {
        SCOPED_TRACE(row.why);
        TParameterTexts texts = kDefaultParameterTexts;
        for (const auto &[field, text] : row.changes) {
            texts[field] = text;
        }
        EXPECT_EQ(RunExpectingFault(texts), row.message);
    }
}

TEST_F(Sweep, SameInputSamePixels) {
    const TParameterTexts texts = Texts({
        {P::EditAlfa, "137.5"},
        {P::EditBeta, "52"   }
    });
    Run(texts);
    const auto first = Pixels();
    Run(kDefaultParameterTexts);
    Run(texts);
    EXPECT_EQ(Pixels(), first);
}

TEST_F(Sweep, StartDuringTheFirstFamilyRedrawsTheSecondFamilyOnce) {
    std::vector<int> counts;
    bool nested = false;
    RunDrawing(kDefaultParameterTexts, view, [&](int n) {
        counts.push_back(n);
        if (!nested) { // a second Start during the first curve
            nested = true;
            RunDrawing(kDefaultParameterTexts, view, [&](int m) { counts.push_back(m); });
        }
    });
    // first curve, the whole nested run, then the outer run's second family again
    EXPECT_EQ(counts.size(), 1u + 100u + 50u);
}

struct NestedLimitsRow {
    const char *why;
    std::vector<std::pair<P, const char *>> changes;
};

// The first curve (x = -2.5) has evaluated its grid points when the Start nested after it
// changes the limits; the second family passes those points again.
const std::vector<NestedLimitsRow> kNestedLimitsRows = {
    {"x and y limits changed",                                    {{P::EditBoundX1, "-2"}, {P::EditBoundY2, "1"}}},
    {"only y changed: each point of the first curve keeps its x", {{P::EditBoundY1, "-2"}}                       },
};

TEST_F(Sweep, EveryPointCarriesTheZOfItsOwnCoordinates) {
    // A Start with other limits during the first curve: the outer run's second family then
    // samples that Start's grid, not the one its first family evaluated.
    for (const NestedLimitsRow &row : kNestedLimitsRows) {
        SCOPED_TRACE(row.why);
        TParameterTexts other = kDefaultParameterTexts;
        for (const auto &[field, text] : row.changes) {
            other[field] = text;
        }
        bool nested = false;
        int wrong = 0;
        RunDrawing(kDefaultParameterTexts, view, [&](int n) {
            for (int k = 0; k < n; ++k) {
                const TPoint3D &p = view.Points[static_cast<std::size_t>(k)];
                const double z =
                    FunctionZ(Real6::FromExtended(p.x), Real6::FromExtended(p.y)).ToDouble();
                wrong += p.z == z ? 0 : 1;
            }
            if (!nested) {
                nested = true;
                RunDrawing(other, view, {});
            }
        });
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(Sweep, StartDuringTheSecondFamilyEndsTheFirstRun) {
    int curves = 0;
    bool nested = false;
    RunDrawing(kDefaultParameterTexts, view, [&](int) {
        ++curves;
        if (curves == 60 && !nested) {
            nested = true;
            RunDrawing(kDefaultParameterTexts, view, [&](int) { ++curves; });
        }
    });
    EXPECT_EQ(curves, 60 + 100);
}

TEST_F(Sweep, AFailedStartDuringARunCannotKeepItGoingForever) {
    // The inner Start reads limits 1e30 apart, then fails before setting their steps: the outer
    // run resumes with its step of 0.1 against them.
    const TParameterTexts far = Texts({
        {P::EditX2,      "-3.8"},
        {P::EditBoundX2, "1e30"}
    });
    int curves = 0;
    std::string inner;
    RunDrawing(kDefaultParameterTexts, view, [&](int) {
        if (++curves == 1) {
            try {
                RunDrawing(far, view, {});
            } catch (const FloatFault &fault) {
                inner = fault.what();
            }
        }
    });
    EXPECT_EQ(inner, "Floating point division by zero");
    EXPECT_LE(curves, 2 * kPointCapacity);
}

} // namespace
