#pragma once
// The sweep's grid: into how many steps each function-limit range is divided. The sweep steps by
// (upper - lower) * StepFactor(steps), the factor being the extended value nearest to 1 / steps,
// and samples each curve while the accumulated value stays within the limit, so a curve has
// `steps` or `steps + 1` samples (which of the two the roundings decide) and a family as many
// curves.
//
//   TGrid{}              -> 50 x 50, IsDefault(); StepFactor(50) == 0.02L bit for bit
//   TGrid{100, 200}      -> GridText "100 x 200"
//   StepFactor(3)        -> the extended value nearest to 1/3
//   StepFactor(800)      -> 800 or 801 samples a curve: the curve buffer holds 801

#include <string>

inline constexpr int kDefaultSteps = 50;
inline constexpr int kMinSteps = 1;
inline constexpr int kMaxSteps = 800; // steps + 1 samples fill the curve buffer of 801

struct TGrid {
    int stepsX = kDefaultSteps; // steps of the x range: along the curves of constant y
    int stepsY = kDefaultSteps; // steps of the y range: along the curves of constant x

    bool IsDefault() const { return stepsX == kDefaultSteps && stepsY == kDefaultSteps; }

    friend bool operator==(const TGrid &, const TGrid &) = default;
};

// Whether `steps` lies from kMinSteps to kMaxSteps.
inline bool IsStepCount(int steps) { return steps >= kMinSteps && steps <= kMaxSteps; }

// The extended value nearest to 1 / steps (one division, rounded once).
long double StepFactor(int steps);

// "NX x NY", as captions and descriptions name the grid.
std::string GridText(const TGrid &grid);
