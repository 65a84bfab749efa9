#pragma once
// The surface drawn by the program: f(x, y) = e^(-x^2 - y^2) * cos(4x^2 + 2y^2).

#include <string_view>

#include "real6.h"

// The text of the built-in function as a formula, which draws the same pixels.
inline constexpr std::string_view kBuiltInFormula = "exp(-x^2-y^2)*cos(4*x^2+2*y^2)";

// f(0, 0) = 1; f(1, 0) = -0.240462049969; f(10, 0) = +0 (too small for Real6). Never faults.
Real6 FunctionZ(Real6 x, Real6 y);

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
