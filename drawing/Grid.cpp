/*
 * Words and numbers for a grid, the division done in extended so it rounds once.
 */
#include "Grid.h"

long double StepFactor(int steps) { return 1.0L / static_cast<long double>(steps); }

std::string GridText(const TGrid &grid) {
    return std::to_string(grid.stepsX) + " x " + std::to_string(grid.stepsY);
}
