#include "Frame.h"

#include <cmath>
#include <memory>

#include "Parameters.h"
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

std::optional<TDrawnHeights> DrawStages(const TParameterTexts &texts, TDraw3D &view,
                                        TFunctionLimits &limits, const TAfterCurve &afterCurve,
                                        const TSurface &surface, const TFrameOptions &options) {
    THeights heights;
    // Without the box the sweep runs with the caller's afterCurve alone, as it always has.
    TAfterCurve after = afterCurve;
    if (options.axes) {
        after = [&heights, &view, &afterCurve](int pointCount) {
            heights.Add(view, pointCount);
            if (afterCurve) {
                afterCurve(pointCount);
            }
        };
    }
    RunDrawing(texts, view, limits, after, surface, options);
    if (!options.axes || !heights.any) {
        return std::nullopt;
    }
    DrawBox(view, limits, heights, options);
    return TDrawnHeights{heights.lowest, heights.highest};
}

std::optional<FloatFault> DrawFrame(const TParameterTexts &texts, const TSurface &surface,
                                    const TFrameOptions &options, TDraw3D &view,
                                    std::optional<TDrawnHeights> *heights) {
    CheckParameterTexts(texts);
    TFunctionLimits limits; // the frame's own: no other drawing reads or writes them
    std::optional<TDrawnHeights> drawn;
    std::optional<FloatFault> fault;
    try {
        drawn = DrawStages(texts, view, limits, {}, surface, options);
    } catch (const FloatFault &caught) {
        fault = caught;
    }
    if (heights != nullptr) {
        *heights = drawn;
    }
    return fault;
}
