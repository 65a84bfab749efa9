#pragma once
// Shared helpers for the view engine tests: a TDraw3D with a white surface of a chosen size, an
// ASCII picture of that surface and a check for the three floating-point faults.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Draw3D.h"
#include "fault.h"

namespace viewtest {

// A view engine whose surface is width x height pixels, all white.
struct Engine {
    TDraw3D draw;

    Engine(int width, int height) {
        draw.SetImageSize(width, height);
        draw.ClearImage(kWhite, kWhite, kWhite);
    }

    tk::Bitmap &Surface() { return draw.Image; }

    // Every byte of the surface, row padding included.
    std::vector<std::uint8_t> Bytes() {
        const tk::Bitmap &bitmap = Surface();
        const std::uint8_t *first = bitmap.Bits();
        return {first, first + bitmap.BytesPerLine() * static_cast<std::size_t>(bitmap.Height())};
    }

    // One line per row, '#' for a pixel that is not white and '.' for a white one.
    std::string Picture() {
        const tk::Bitmap &bitmap = Surface();
        std::string picture;
        for (int row = 0; row < bitmap.Height(); ++row) {
            const std::uint8_t *line = bitmap.ConstScanLine(row);
            for (int column = 0; column < bitmap.Width(); ++column) {
                const std::uint8_t *pixel = line + 3 * column;
                const bool white = pixel[0] == kWhite && pixel[1] == kWhite && pixel[2] == kWhite;
                picture += white ? '.' : '#';
            }
            picture += '\n';
        }
        return picture;
    }
};

// Rows of an ASCII picture joined the way Engine::Picture prints them.
inline std::string Rows(std::initializer_list<const char *> rows) {
    std::string picture;
    for (const char *row : rows) {
        picture += row;
        picture += '\n';
    }
    return picture;
}

// Runs `action` and expects it to end with a fault of the given kind.
template <class Action> void ExpectFault(FaultKind kind, Action &&action) {
    try {
        action();
        ADD_FAILURE() << "expected the fault \"" << FaultMessage(kind) << "\", none was raised";
    } catch (const FloatFault &fault) {
        EXPECT_EQ(fault.Kind(), kind) << fault.what();
    }
}

} // namespace viewtest
