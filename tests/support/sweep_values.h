#pragma once
// The values a sweep variable takes from `lower` while they stay within `upper`, on `steps`
// steps, written from the sweep's rule rather than taken from its code: step = (upper - lower) *
// (1/steps) in extended, rounded to double; each value the previous plus the step in extended,
// rounded to double; a value equal to the limit is still taken; at most 801 values. The limits
// must be Real6 values already (as the panel's fields read them).

#include <vector>

inline std::vector<double> SweepValues(double lower, double upper, int steps) {
    const volatile long double factor = 1.0L / steps; // computed here, not folded by the compiler
    const double step = static_cast<double>((static_cast<long double>(upper) - lower) * factor);
    std::vector<double> values;
    double value = lower;
    do {
        values.push_back(value);
        value = static_cast<double>(static_cast<long double>(value) + step);
    } while (value <= upper && step != 0.0 && values.size() < 801);
    return values;
}
