#include "SurfaceFunction.h"

#include <cmath>

// Evaluated in double precision, which the function's accuracy needs and no more; exp and cos
// from the C library are accurate to double. The sweep calls this for every sample, so it
// stays on the fast double routines rather than the much slower expl/cosl.
//
// No step can fault: a <= 0, so exp(a) lies in [0, 1] (an underflow gives 0 silently); b is
// finite for every Real6 argument (at most 6 * (2^127)^2 < DBL_MAX); |r| <= 1 fits in Real6.
// Every step is symmetric in the sign of x and of y, so f(-x, y) = f(x, y) = f(x, -y) exactly.
Real6 FunctionZ(Real6 x, Real6 y) {
    constexpr double kCosLimit = 0x1p63; // cos(b) is 0 whenever |b| >= 2^63

    const double xd = x.ToDouble(); // exact: every Real6 is a double
    const double yd = y.ToDouble();

    double a = (-xd) * xd;                                         // 1.
    a = a - yd * yd;                                               // 2.
    const double e = std::exp(a);                                  // 3.
    const double b = (4.0 * xd) * xd + (2.0 * yd) * yd;            // 4. (4 and 2 scale exactly)
    const double c = std::fabs(b) < kCosLimit ? std::cos(b) : 0.0; // 5.
    const double r = e * c;                                        // 6.
    return Real6::FromDouble(r); // 7. below 2^-128 (either sign) becomes +0
}
