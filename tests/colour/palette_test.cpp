#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>

#include "palette.h"

namespace {

struct Entry {
    const char *why;
    TPalette palette;
    std::size_t index;
    TRgb colour;
};

// clang-format off
// The well-known ends and middle as published in hex, and a few entries from the listed values
// (0 to 1, six decimals) written here as 255 c rounded: viridis[64] = (0.229739, 0.322361,
// 0.545706) -> (58.58, 82.20, 139.15); cividis[191] = (0.732422, 0.677364, 0.425717) ->
// (186.77, 172.73, 108.56).
constexpr Entry kEntries[] = {
    {"viridis starts dark purple",     TPalette::Viridis, 0,   {0x44, 0x01, 0x54}},
    {"viridis middle teal",            TPalette::Viridis, 128, {0x21, 0x91, 0x8c}},
    {"viridis ends yellow",            TPalette::Viridis, 255, {0xfd, 0xe7, 0x25}},
    {"viridis second entry",           TPalette::Viridis, 1,   {0x44, 0x02, 0x56}},
    {"viridis quarter",                TPalette::Viridis, 64,  {59, 82, 139}},
    {"cividis starts dark blue",       TPalette::Cividis, 0,   {0x00, 0x22, 0x4e}},
    {"cividis ends yellow",            TPalette::Cividis, 255, {0xfe, 0xe8, 0x38}},
    {"cividis three quarters",         TPalette::Cividis, 191, {187, 173, 109}},
};

// clang-format on

TEST(PaletteColours, PublishedValues) {
    for (const Entry &entry : kEntries) {
        SCOPED_TRACE(entry.why);
        const TRgb colour = PaletteColours(entry.palette)[entry.index];
        EXPECT_EQ(colour.r, entry.colour.r);
        EXPECT_EQ(colour.g, entry.colour.g);
        EXPECT_EQ(colour.b, entry.colour.b);
    }
}

// Relative luminance of an sRGB colour (the sRGB transfer curve, Rec. 709 weights).
double Luminance(TRgb c) {
    const auto linear = [](std::uint8_t byte) {
        const double v = byte / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// Both palettes grow lighter from the lowest height to the highest: a table with rows swapped,
// shifted or taken from another colormap breaks this. (Neighbours can tie after the rounding to
// bytes; two entries apart never do.)
TEST(PaletteColours, LighterAlongTheWholeTable) {
    for (const TPalette palette : {TPalette::Viridis, TPalette::Cividis}) {
        const TPaletteColours &colours = PaletteColours(palette);
        for (std::size_t i = 2; i < kPaletteSize; ++i) {
            SCOPED_TRACE(i);
            EXPECT_LT(Luminance(colours[i - 2]), Luminance(colours[i]));
        }
    }
}

struct Band {
    const char *why;
    double z;
    double zmin;
    double zmax;
    std::size_t index;
};

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMax = std::numeric_limits<double>::max();

// clang-format off
constexpr Band kBands[] = {
    {"lowest height",                          0.0,             0.0,  1.0,  0},
    {"highest height is in the top band",      1.0,             0.0,  1.0,  255},
    {"middle",                                 0.5,             0.0,  1.0,  128},
    {"first band ends exactly at 1/256",       0x1p-8,          0.0,  1.0,  1},
    {"just below 1/256 is still the first",    0x1.fffffffffffffp-9, 0.0, 1.0, 0},
    {"just below the top is band 255",         1.0 - 0x1p-9,    0.0,  1.0,  255},
    {"band 254 ends at 255/256",               0x1.fdfffffffffffp-1, 0.0, 1.0, 254},
    {"below the scale: the lowest band",      -7.0,             0.0,  1.0,  0},
    {"above the scale: the top band",          7.0,             0.0,  1.0,  255},
    {"a shifted, wider scale",                 0.0,            -2.0,  6.0,  64},
    {"flat surface: the middle",               3.0,             3.0,  3.0,  128},
    {"reversed scale: the middle",             0.0,             1.0, -1.0,  128},
    {"scale as wide as the doubles",           0.0,            -kMax, kMax, 128},
    {"infinite end: the middle",               0.0,            -kInf, 1.0,  128},
    {"not a number: the lowest band",          std::nan(""),    0.0,  1.0,  0},
};

// clang-format on

TEST(PaletteIndex, BandsOfTheScale) {
    for (const Band &band : kBands) {
        SCOPED_TRACE(band.why);
        EXPECT_EQ(PaletteIndex(band.z, band.zmin, band.zmax), band.index);
    }
}

} // namespace
