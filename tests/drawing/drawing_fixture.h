#pragma once
// A view engine without a window, sized and cleared as start-up leaves it.

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

#include "Draw3D.h"
#include "Parameters.h"
#include "SurfaceFunction.h"
#include "bitmap_pixels.h"
#include "fault.h"

class HeadlessView : public ::testing::Test {
  protected:
    HeadlessView() { PrepareView(view); }

    tk::Bitmap &Bitmap() { return view.Image; }

    // The whole picture, row by row, without padding.
    std::vector<std::uint8_t> Pixels() { return PixelsOf(Bitmap()); }

    bool IsRed(int col, int row) {
        const std::uint8_t *p = Bitmap().ConstScanLine(row) + 3 * col;
        return p[0] == 0 && p[1] == 0 && p[2] == 255;
    }

    static TParameterTexts Texts(const std::vector<std::pair<TParameter, const char *>> &changes) {
        TParameterTexts texts = kDefaultParameterTexts;
        for (const auto &[field, text] : changes) {
            texts[field] = text;
        }
        return texts;
    }

    TDraw3D view;
    TFunctionLimits limits; // what the runs of one test share, as Start's runs share the panel's
};

// z = x, but faulting once x is past 0: the curves of constant x from -2.5 to 0 are drawn.
class FaultsPastZero : public TSurfaceFunction {
  public:
    Real6 Z(Real6 x, Real6) override {
        if (x.ToDouble() > 0.0) {
            throw FloatFault(FaultKind::Overflow);
        }
        return x;
    }
};
