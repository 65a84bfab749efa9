#pragma once
// The projection of one eye as a value: from the horizontal and vertical viewing angles (degrees)
// and the centre distance to the centre of projection, the picture-plane normal and the
// plane-coordinate matrix. TDraw3D::SetProjection stores the same three into a view; asking
// whether an eye can be drawn needs no view at all:
//
//   ProjectionOf(30, 30, 7)  -> center (6.0621778265, 3.5, 3.5), normal (0.75, 0.4330127019, 0.5)
//   ProjectionOf(0, 30, 7)   -> throws FloatFault(DivisionByZero): the y intercept divides by 0
//   ProjectionOf(90, 30, 7)  -> throws FloatFault(InvalidOperation): 1 - c^2 below 0
//   ProjectionFault(90, 30, 7) -> InvalidOperation     ProjectionFault(45, 30, 7) -> nullopt

#include <array>
#include <optional>

#include "fault.h"
#include "point3d.h"

// Three rows (x, y, z) of two columns (u, v): u = m11 x + m21 y + m31 z, v = m12 x + ...
using TPlaneMatrix = std::array<std::array<double, 2>, 3>;

struct TProjection {
    TPoint3D center; // the eye S
    TPoint3D normal; // unit normal of the picture plane
    TPlaneMatrix matrix{};
};

// Writes the centre, the normal and the matrix in the order the set-up forms them: the centre in
// full first, then the normal, then the matrix row by row, so that a fault leaves the ones before
// it new and the rest as they were. Throws FloatFault for an eye that cannot be projected.
void WriteProjection(double alfa, double beta, double dist, TPoint3D &center, TPoint3D &normal,
                     TPlaneMatrix &matrix);

// The projection of the eye (alfa, beta, dist); throws FloatFault as WriteProjection does.
TProjection ProjectionOf(double alfa, double beta, double dist);

// The fault that projecting the eye ends in, or nullopt when it can be drawn.
std::optional<FaultKind> ProjectionFault(double alfa, double beta, double dist);

// R = Q - P, A . B and |A|, each formed extended and rounded once to double.
TPoint3D Difference(TPoint3D P, TPoint3D Q);
double DotOf(TPoint3D A, TPoint3D B);
double NormOf(TPoint3D A);
