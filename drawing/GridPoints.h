#pragma once
// What a drawing knows of each point of its grid, by (x index, y index): its z and, once drawn,
// its pixel. The curves of constant y sample the doubles that the curves of constant x sampled
// and project them with the same state, so each grid point is evaluated and projected once per
// drawing (a 400 x 400 frame: 160 000 evaluations and projections fewer). The z values also
// serve the next drawing that sweeps the same function over the same limits on the same grid,
// when the caller keeps this object for it (a gesture turning the surface changes only the
// projection); the pixels serve one drawing only.
//
//   Begin(saddle, limits, 0.1, 0.1) ; Z(3, 4, x, y) -> evaluated; Z(3, 4, x, y) again -> kept
//   Begin(saddle, the same limits and steps)        -> Z(3, 4, x, y) kept, every pixel unknown
//   Begin(saddle, other limits) or another formula  -> nothing kept
//
// The grid holds the steps + 1 samples a side that the limits give; a point beyond it is
// evaluated and projected as it comes, as is every point after Forget.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "Draw3D.h"
#include "Parameters.h"
#include "Surface.h"

class TGridPoints {
  public:
    // A drawing of `surface` over `limits` in steps of stepX and stepY begins.
    void Begin(const TSurface &surface, const TFunctionLimits &limits, double stepX, double stepY);

    // z at grid index (i, j), whose sample is (x, y): NaN for a hole. Inline: the sweep asks it
    // once a sample.
    double Z(std::size_t i, std::size_t j, double x, double y) {
        if (i >= sideX_ || j >= sideY_) {
            return sampler_.Z(x, y);
        }
        const std::size_t at = i * sideY_ + j;
        if (zKnown_[at] == 0) {
            const TAxisValue &ax = AxisValue(axisX_, i, x);
            const TAxisValue &ay = AxisValue(axisY_, j, y);
            const std::size_t mirror = ax.mirror * sideY_ + ay.mirror;
            z_[at] = builtIn_ && zKnown_[mirror] != 0
                         ? z_[mirror]
                         : sampler_.Z(ax.real6, ax.real6Value, ay.real6, ay.real6Value);
            zKnown_[at] = 1;
        }
        return z_[at];
    }

    // The pixels of the curve of constant x at x index `index` (outerIsX), or of constant y at
    // y index `index`, for DrawPolyline.
    TPixelMemo Curve(bool outerIsX, std::size_t index);

    // The state the points were computed with has changed (a Start run inside this one): the
    // rest of the drawing computes every point afresh, and the next drawing keeps nothing.
    void Forget();

  private:
    // A sweep value and its Real6, which the function sees, with the Real6's value as a double:
    // the grid's values repeat along every curve, so each is rounded and widened once (a
    // 400 x 400 frame: 320 000 roundings fewer). `mirror` is an earlier index of the same axis
    // whose Real6 is this one negated, or this index.
    struct TAxisValue {
        double value = std::numeric_limits<double>::quiet_NaN(); // none yet: equal to no value
        Real6 real6;
        double real6Value = 0.0; // real6.ToDouble()
        std::size_t mirror = 0;
    };

    // The value at `index` of `axis`, rounded and widened when it is new there.
    static const TAxisValue &AxisValue(std::vector<TAxisValue> &axis, std::size_t index,
                                       double value) {
        TAxisValue &at = axis[index];
        if (at.value != value) {
            const Real6 real6 = Real6::FromDouble(value);
            at = {value, real6, real6.ToDouble(), MirrorOf(axis, index, -real6.ToDouble())};
        }
        return at;
    }

    // The built-in function is even in x and in y, bit for bit (SurfaceFunction.h), so a sample
    // whose Real6 values are those of a known one, negated or not, takes its z. Limits
    // symmetric about 0, as the default ones, leave about a quarter of the grid to evaluate. The
    // sweep values walk up from the lower limit, so the index of -v lies near the mirror image
    // of v's own; only an earlier index whose value is set is taken, and a value that is not a
    // Real6 negated exactly finds none.
    static std::size_t MirrorOf(const std::vector<TAxisValue> &axis, std::size_t index,
                                double negated) {
        const std::size_t opposite = axis.size() - 1 - index;
        const std::size_t from = opposite < 2 ? 0 : opposite - 2;
        for (std::size_t k = from; k <= opposite + 2 && k < index; ++k) {
            if (axis[k].value == axis[k].value && axis[k].real6Value == negated) {
                return k;
            }
        }
        return index;
    }

    // What the z values were computed for.
    struct TKey {
        TFunctionLimits limits;
        double stepX = 0.0;
        double stepY = 0.0;

        bool Same(const TKey &other) const; // bit for bit
    };

    TSurface surface_;
    TSurfaceSampler sampler_{nullptr}; // surface_'s
    TKey key_;
    bool kept_ = false;    // z values known in zKnown_ are valid for key_ and surface_
    bool builtIn_ = false; // surface_ is the built-in function
    std::size_t sideX_ = 0;
    std::size_t sideY_ = 0;
    std::vector<TAxisValue> axisX_;
    std::vector<TAxisValue> axisY_;
    std::vector<double> z_;
    std::vector<std::uint8_t> zKnown_;
    std::vector<TKnownPixel> pixels_;
};
