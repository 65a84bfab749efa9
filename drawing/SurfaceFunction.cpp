#include "SurfaceFunction.h"

// 7. The value below 2^-128 (either sign) becomes +0.
Real6 FunctionZ(Real6 x, Real6 y) {
    return Real6::FromDouble(FunctionZUnrounded(x.ToDouble(), y.ToDouble()));
}
