// Window-to-viewport mapping: plane coordinates (u to the right, v upwards) to pixel columns and
// rows (rows grow downwards, so v runs against the row index).

#include "Draw3D.h"
#include "extended.h"

// Coefficients in pixels per unit; each is formed in extended precision and rounded once when
// stored. A zero-width window divides by zero before its own coefficient is stored, so X1 = X2
// leaves all four untouched and Y1 = Y2 leaves only ScaleX new.
void TDraw3D::SetScale(double X1, double X2, double Y1, double Y2) {
    const ext::Extended width = Image.Width();
    ScaleX = ext::ToDouble(ext::Div(width, ext::Sub(X2, X1)));
    const ext::Extended height = Image.Height();
    ScaleY = ext::ToDouble(ext::Div(height, ext::Sub(Y2, Y1)));
    OffsetX = ext::ToDouble(ext::Mul(-X1, ScaleX));
    OffsetY = ext::ToDouble(ext::Mul(Y2, ScaleY));
}

// Product and sum stay extended up to the conversion, which rounds halves to even and faults
// outside the 32-bit range. The product and sum need no checks of their own: products and sums of
// doubles never overflow the extended range, and the only faults left, an invalid operation on
// infinite operands, give a NaN that the conversion reports as the same invalid operation.
std::int32_t TDraw3D::ScreenX(double u) const { return ext::RoundToInt32(ColumnOf(u)); }

std::int32_t TDraw3D::ScreenY(double v) const { return ext::RoundToInt32(RowOf(v)); }

// The positions are rounded to double only once both are known to lie in the 32-bit range, so
// that narrowing cannot overflow and the faults stay those of ScreenX and ScreenY.
TScreenEnd TDraw3D::ScreenEndOf(TPlanePoint uv) const {
    const ext::Extended column = ColumnOf(uv.u);
    const std::int32_t x = ext::RoundToInt32(column);
    const ext::Extended row = RowOf(uv.v);
    const std::int32_t y = ext::RoundToInt32(row);
    return {
        {x,                           y                       },
        {static_cast<double>(column), static_cast<double>(row)}
    };
}
