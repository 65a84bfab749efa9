#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <memory>
#include <vector>

#include "Draw3D.h"
#include "Fields.h"
#include "Formula.h"
#include "Sweep.h"
#include "height_colours.h"

namespace {

TEST(THeightColours, EndsAndMeanOfASegment) {
    const THeightColours colours(TPalette::Viridis, -1.0, 1.0);
    const TPaletteColours &table = PaletteColours(TPalette::Viridis);
    EXPECT_EQ(colours.OfHeight(-1.0), table[0]);
    EXPECT_EQ(colours.OfHeight(1.0), table[255]);
    EXPECT_EQ(colours.OfSegment(-1.0, 1.0), table[128]);
    // The mean of the ends, not either end: 0.25 is band 160.
    EXPECT_EQ(colours.OfSegment(0.0, 0.5), table[160]);
    // Ends near the top of the double range do not overflow on the way to their mean.
    const double big = std::numeric_limits<double>::max();
    const THeightColours wide(TPalette::Cividis, -big, big);
    EXPECT_EQ(wide.OfSegment(big, big), PaletteColours(TPalette::Cividis)[255]);
    EXPECT_EQ(wide.OfSegment(big, -big), PaletteColours(TPalette::Cividis)[128]);
}

// The surface z = x drawn by the sweep: every curve of constant x lies at one height, so all its
// segments take one colour, and the colours climb the palette as x grows, from its first entry
// at the lowest x to its last at the highest; along a curve of constant y they climb with x.
TEST(THeightColours, PlaneRisingWithXIsBandedByX) {
    const TSurface plane = SurfaceOf(std::make_shared<TFormula>("x"));
    TDraw3D view;
    PrepareView(view);
    TFunctionLimits limits;
    std::vector<std::vector<TPoint3D>> curves;
    RunDrawing(
        kDefaultParameterTexts, view, limits,
        [&](int pointCount) {
            curves.emplace_back(view.Points.begin(), view.Points.begin() + pointCount);
        },
        plane);
    double zmin = std::numeric_limits<double>::infinity();
    double zmax = -zmin;
    for (const auto &curve : curves) {
        for (const TPoint3D &p : curve) {
            zmin = std::min(zmin, p.z);
            zmax = std::max(zmax, p.z);
        }
    }
    const THeightColours colours(TPalette::Viridis, zmin, zmax);

    std::vector<std::size_t> constantXBands; // one per curve of constant x, in sweep order
    for (const auto &curve : curves) {
        ASSERT_GE(curve.size(), 2u);
        const bool constantX = curve.front().x == curve.back().x;
        std::size_t previous = 0;
        for (std::size_t k = 0; k + 1 < curve.size(); ++k) {
            const double mean = (curve[k].z + curve[k + 1].z) / 2.0;
            const std::size_t band = colours.IndexOf(mean);
            EXPECT_EQ(colours.OfSegment(curve[k].z, curve[k + 1].z), colours.OfHeight(mean));
            if (constantX) {
                EXPECT_EQ(curve[k].z, curve.front().z); // x, rounded once to 40 bits
                EXPECT_EQ(band, colours.IndexOf(curve.front().z));
            } else {
                EXPECT_GE(band, previous);
            }
            previous = band;
        }
        if (constantX) {
            constantXBands.push_back(colours.IndexOf(curve.front().z));
        }
    }
    ASSERT_EQ(constantXBands.size(), 50u);
    EXPECT_EQ(constantXBands.front(), 0u);
    EXPECT_EQ(constantXBands.back(), kPaletteSize - 1);
    for (std::size_t i = 1; i < constantXBands.size(); ++i) {
        // 50 heights over 256 bands: each next curve is 5 or 6 bands higher.
        EXPECT_GE(constantXBands[i] - constantXBands[i - 1], 5u);
        EXPECT_LE(constantXBands[i] - constantXBands[i - 1], 6u);
    }
}

} // namespace
