#pragma once
// The surface drawn by the program: f(x, y) = e^(-x^2 - y^2) * cos(4x^2 + 2y^2).

#include "real6.h"

// f(0, 0) = 1; f(1, 0) = -0.240462049969; f(10, 0) = +0 (too small for Real6). Never faults.
Real6 FunctionZ(Real6 x, Real6 y);
