#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <random>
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

// The lowest double at or above which PaletteIndex gives `entry` or more, by halving the gap
// between two doubles until they are neighbours.
double FirstOfBand(double zmin, double zmax, std::size_t entry) {
    double below = zmin;
    double from = zmax;
    for (;;) {
        const double middle = below / 2 + from / 2;
        if (middle <= below || middle >= from) {
            return from;
        }
        (PaletteIndex(middle, zmin, zmax) >= entry ? from : below) = middle;
    }
}

// The band of every height, PaletteIndex's to the last bit: on each side of each band's first
// double, at and by the nearest doubles to each band's exact start, at random heights and
// outside the scale; scales of every kind, those whose middle cancels (where a band's first
// double lies far from where the real numbers put it), a few doubles wide, subnormal, as wide
// as the doubles, and those with no bands.
TEST(THeightColours, BandsAreThoseOfPaletteIndex) {
    const double kMax = std::numeric_limits<double>::max();
    const double kInf = std::numeric_limits<double>::infinity();
    const double kTiny = std::numeric_limits<double>::denorm_min();

    struct Scale {
        double zmin;
        double zmax;
    };

    const Scale kScales[] = {
        {-1.0,    1.0               },
        {-0.4397, 1.0               },
        {-1e10,   1e10              },
        {1e15,    1e15 + 1.0        },
        {1.0,     std::nextafter(1.0, 2.0)},
        {-3.0,       -2.0                     },
        {kTiny,       40 * kTiny},
        {-kMax,       kMax                     },
        {3.0,       3.0 },
        {1.0,       -1.0                     },
        {-kInf,       1.0},
    };
    std::mt19937_64 random(7);
    for (const auto &[zmin, zmax] : kScales) {
        SCOPED_TRACE(testing::Message() << zmin << " .. " << zmax);
        const THeightColours colours(TPalette::Viridis, zmin, zmax);
        std::vector<double> heights = {zmin, zmax, -kInf, kInf, std::nan(""), -0.0, 0.0};
        if (zmin < zmax && std::isfinite(zmax - zmin)) {
            std::uniform_real_distribution<double> within(zmin, zmax);
            for (int i = 0; i < 1000; ++i) {
                heights.push_back(within(random));
            }
            heights.push_back(std::nextafter(zmin, -kInf));
            heights.push_back(std::nextafter(zmax, kInf));
        }
        if (zmin < zmax) {
            for (std::size_t entry = 1; entry < kPaletteSize; ++entry) {
                const double first = FirstOfBand(zmin, zmax, entry);
                heights.push_back(first);
                heights.push_back(std::nextafter(first, -kInf));
                double exact = static_cast<double>(zmin + (static_cast<long double>(zmax) - zmin) *
                                                              entry / kPaletteSize);
                heights.push_back(exact);
                for (int step = 0; step < 2; ++step) {
                    heights.push_back(exact = std::nextafter(exact, kInf));
                }
            }
        }
        for (const double z : heights) {
            ASSERT_EQ(colours.IndexOf(z), PaletteIndex(z, zmin, zmax)) << "z = " << z;
        }
    }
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
