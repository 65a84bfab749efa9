#pragma once

// A point or a vector in space.
struct TPoint3D {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};
