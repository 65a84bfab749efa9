#pragma once
// The surface drawn by the program: f(x, y) = e^(-x^2 - y^2) * cos(4x^2 + 2y^2).

#include <cmath>
#include <string_view>

#include "real6.h"

// The text of the built-in function as a formula, which draws the same pixels.
inline constexpr std::string_view kBuiltInFormula = "exp(-x^2-y^2)*cos(4*x^2+2*y^2)";

// f(0, 0) = 1; f(1, 0) = -0.240462049969; f(10, 0) = +0 (too small for Real6). Never faults.
Real6 FunctionZ(Real6 x, Real6 y);

// FunctionZ's value before its rounding to Real6, of x and y as doubles (every Real6 is one):
// FunctionZ(x, y) is Real6::FromDouble(FunctionZUnrounded(x.ToDouble(), y.ToDouble())). Inline,
// so that the sweep, which calls it for every sample, passes doubles straight on.
//
// Evaluated in double precision, which the function's accuracy needs and no more; exp and cos
// from the C library are accurate to double. The sweep calls this for every sample, so it
// stays on the fast double routines rather than the much slower expl/cosl.
//
// No step can fault: a <= 0, so exp(a) lies in [0, 1] (an underflow gives 0 silently); b is
// finite for every Real6 argument (at most 6 * (2^127)^2 < DBL_MAX); |r| <= 1 fits in Real6.
// Every step is symmetric in the sign of x and of y, so f(-x, y) = f(x, y) = f(x, -y) exactly.
inline double FunctionZUnrounded(double xd, double yd) {
    constexpr double kCosLimit = 0x1p63; // cos(b) is 0 whenever |b| >= 2^63

    double a = (-xd) * xd;                                         // 1.
    a = a - yd * yd;                                               // 2.
    const double e = std::exp(a);                                  // 3.
    const double b = (4.0 * xd) * xd + (2.0 * yd) * yd;            // 4. (4 and 2 scale exactly)
    const double c = std::fabs(b) < kCosLimit ? std::cos(b) : 0.0; // 5.
    return e * c;                                                  // 6.
}

// A function the sweep samples in place of FunctionZ (a formula the user typed). Z takes x and y
// as FunctionZ does and throws FloatFault for a value it cannot give as a Real6; Sample gives the
// same value widened to double, or NaN (a hole, Holes.h) where the function is undefined: one
// that does not override it faults where Z does. A drawing given no such function samples
// FunctionZ.
class TSurfaceFunction {
  public:
    virtual ~TSurfaceFunction() = default;

    virtual Real6 Z(Real6 x, Real6 y) = 0;

    virtual double Sample(Real6 x, Real6 y) { return Z(x, y).ToDouble(); }
};
