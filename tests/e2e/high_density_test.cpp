// The program on a screen of higher pixel density, as a desktop announces it (Xft.dpi): every
// layout pixel becomes a whole number of screen pixels, so the windows keep the layout's
// proportions and each pixel of the picture is a square block of one size, crisp and even.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_fixture.h"

namespace {

using namespace e2e;

struct DensityRow {
    const char *name;
    int dpi;
    int factor; // screen pixels per layout pixel
};

constexpr DensityRow kDensities[] = {
    {"At125Percent", 120, 1}, // rounded down: one and a quarter would make uneven pixels
    {"At150Percent", 144, 2}, // rounded up, not one and a half
    {"At200Percent", 192, 2},
};

void PrintTo(const DensityRow &row, std::ostream *out) { *out << row.name; }

std::string DensityName(const ::testing::TestParamInfo<DensityRow> &row) { return row.param.name; }

class HighDensityScreen : public ::testing::TestWithParam<DensityRow> {};

TEST_P(HighDensityScreen, EveryLayoutPixelIsAWholeBlockOfScreenPixels) {
    const int f = GetParam().factor;
    XServer server("2400x2000x24"); // room for the view at twice its size
    ASSERT_TRUE(server.Running()) << "Xvfb did not start";
    ASSERT_TRUE(
        RunCommand({"xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER",
                    "Xft.dpi:\t" + std::to_string(GetParam().dpi) + "\n"}));
    Child program({SURFACE3D_PROGRAM}, false, QtProgramEnvironment(server.Display()));
    const auto panel = WaitForWindow(kPanelName);
    const auto view = WaitForWindow(kViewName);
    ASSERT_TRUE(panel && view) << "the program's windows did not appear";

    const auto panelPlace = GeometryOf(*panel);
    const auto viewPlace = GeometryOf(*view);
    ASSERT_TRUE(panelPlace && viewPlace);
    EXPECT_EQ(panelPlace->x, 21 * f);
    EXPECT_EQ(panelPlace->y, 1 * f);
    EXPECT_EQ(panelPlace->width, 402 * f);
    EXPECT_EQ(panelPlace->height, 165 * f);
    EXPECT_EQ(viewPlace->x, 20 * f);
    EXPECT_EQ(viewPlace->y, 165 * f);
    ASSERT_EQ(viewPlace->width, kImageWidth * f);
    ASSERT_EQ(viewPlace->height, kImageHeight * f);

    ASSERT_TRUE(RunCommand({"xdotool", "mousemove", "--window", *panel,
                            std::to_string((kStart.left + kStart.width / 2) * f),
                            std::to_string((kStart.top + kStart.height / 2) * f), "click", "1",
                            "getdisplaygeometry"}));
    // Bitmap pixel (c, r) stands at layout pixel (c + 1, r + 1), inside the panel's bevel.
    const tk::Bitmap picture = Expected(kDefaultParameterTexts);
    long differing = -1;
    WaitUntil(
        [&] {
            const auto shot = Screenshot(*view);
            if (!shot || shot->width != kImageWidth * f || shot->height != kImageHeight * f) {
                return false;
            }
            differing = 0;
            for (int y = f; y < shot->height; ++y) {
                const std::uint8_t *bgr = picture.ConstScanLine(y / f - 1);
                for (int x = f; x < shot->width; ++x) {
                    const std::uint8_t *rgb = shot->At(x, y);
                    const std::uint8_t *p = bgr + 3 * (x / f - 1);
                    differing += rgb[0] != p[2] || rgb[1] != p[1] || rgb[2] != p[0];
                }
            }
            return differing == 0;
        },
        30s);
    EXPECT_EQ(differing, 0) << "screen pixels differing from the picture's blocks";
}

INSTANTIATE_TEST_SUITE_P(Densities, HighDensityScreen, ::testing::ValuesIn(kDensities),
                         DensityName);

} // namespace
