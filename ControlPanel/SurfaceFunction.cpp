#include "SurfaceFunction.h"

// Placeholder until the function lands.
Real6 FunctionZ(Real6, Real6) { return {}; }
