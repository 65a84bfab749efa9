#include "Frame.h"

#include <cmath>
#include <memory>

#include "Parameters.h"
#include "Sweep.h"
#include "axes_box.h"

namespace {

// The lowest and the highest height of the samples drawn, curve by curve.
struct THeights {
    bool any = false;
    double lowest = 0.0;
    double highest = 0.0;

    void Add(const TDraw3D &view, int pointCount) {
        for (int i = 0; i < pointCount; ++i) {
            const double z = view.Points[static_cast<std::size_t>(i)].z;
            if (!std::isfinite(z)) {
                continue;
            }
            lowest = any && lowest < z ? lowest : z;
            highest = any && highest > z ? highest : z;
            any = true;
        }
    }
};

void DrawBox(TDraw3D &view, const TFunctionLimits &limits, const THeights &heights,
             const TFrameOptions &options) {
    std::unique_ptr<TPictureText> own;
    if (options.text == nullptr) {
        own = std::make_unique<TPictureText>();
    }
    const TBoxLimits box{limits.BoundX1, limits.BoundX2, limits.BoundY1,
                         limits.BoundY2, heights.lowest, heights.highest};
    DrawAxesBox(view, box, options.text != nullptr ? *options.text : *own);
}

} // namespace

std::optional<FloatFault> DrawFrame(const TParameterTexts &texts, const TSurface &surface,
                                    const TFrameOptions &options, TDraw3D &view) {
    TSampleCount samples;
    return DrawFrame(texts, surface, options, view, samples);
}

std::optional<FloatFault> DrawFrame(const TParameterTexts &texts, const TSurface &surface,
                                    const TFrameOptions &options, TDraw3D &view,
                                    TSampleCount &samples, TGridPoints *kept) {
    samples = {};
    CheckParameterTexts(texts);
    TFunctionLimits limits; // the frame's own: no other drawing reads or writes them
    THeights heights;
    try {
        // Without the box the sweep runs exactly as Start's, with nothing after each curve.
        TAfterCurve afterCurve;
        if (options.axes) {
            afterCurve = [&heights, &view](int pointCount) { heights.Add(view, pointCount); };
        }
        samples = RunDrawing(texts, view, limits, afterCurve, surface, options, kept);
    } catch (const FloatFault &fault) {
        return fault;
    }
    if (options.axes && heights.any) {
        DrawBox(view, limits, heights, options);
    }
    return std::nullopt;
}
