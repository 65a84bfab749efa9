#include "Frame.h"

#include <cmath>
#include <limits>
#include <memory>

#include "ColourBar.h"
#include "Parameters.h"
#include "axes_box.h"

namespace {

// The lowest and the highest height of the samples drawn, curve by curve: of equal heights
// (-0 and +0) the later is kept. Each step is one comparison the compiler makes a minimum or a
// maximum instruction of, with no branch but the one on finiteness.
struct THeights {
    double lowest = std::numeric_limits<double>::infinity();
    double highest = -std::numeric_limits<double>::infinity();

    bool Any() const { return lowest <= highest; }

    void Add(const TDraw3D &view, int pointCount) {
        for (int i = 0; i < pointCount; ++i) {
            const double z = view.Points[static_cast<std::size_t>(i)].z;
            if (std::isfinite(z)) {
                lowest = lowest < z ? lowest : z;
                highest = highest > z ? highest : z;
            }
        }
    }
};

// The box (options.axes) and the colour bar's labels (options.heightColours) over the mesh,
// the bar's labels clear of the box's.
void DrawLabelledStages(TDraw3D &view, const TFunctionLimits &limits, const THeights &heights,
                        const TFrameOptions &options) {
    std::unique_ptr<TPictureText> own;
    if (options.text == nullptr) {
        own = std::make_unique<TPictureText>();
    }
    const TPictureText &text = options.text != nullptr ? *options.text : *own;
    std::vector<TPlacedLabel> boxLabels;
    if (options.axes) {
        const TBoxLimits box{limits.BoundX1, limits.BoundX2, limits.BoundY1,
                             limits.BoundY2, heights.lowest, heights.highest};
        // The box's labels keep off the colour bar's strip.
        std::vector<TPlacedLabel> bar;
        if (const auto rect = ColourBarRect(view.Image.Width(), view.Image.Height());
            rect && options.heightColours) {
            TPlacedLabel strip;
            strip.box = {rect->left, rect->top, rect->right + 1, rect->bottom + 1};
            bar.push_back(strip);
        }
        boxLabels = DrawAxesBox(view, box, text, bar);
    }
    if (options.heightColours) {
        DrawPlacedLabels(view,
                         LayOutColourBarLabels(view.Image.Width(), view.Image.Height(),
                                               heights.lowest, heights.highest, text, boxLabels),
                         text);
    }
}

} // namespace

TStagesDrawn DrawStages(const TParameterTexts &texts, TDraw3D &view, TFunctionLimits &limits,
                        const TAfterCurve &afterCurve, const TSurface &surface,
                        const TFrameOptions &options, TGridPoints *kept) {
    THeights heights;
    // A picture that shows no heights is swept with the caller's afterCurve alone, as always.
    const bool showsHeights = options.axes || options.heightColours;
    TAfterCurve after = afterCurve;
    if (showsHeights) {
        after = [&heights, &view, &afterCurve](int pointCount) {
            heights.Add(view, pointCount);
            if (afterCurve) {
                afterCurve(pointCount);
            }
        };
    }
    TStagesDrawn drawn{RunDrawing(texts, view, limits, after, surface, options, kept), {}};
    if (!showsHeights) {
        return drawn;
    }
    if (heights.Any()) {
        DrawLabelledStages(view, limits, heights, options);
        drawn.heights = TDrawnHeights{heights.lowest, heights.highest};
    }
    // The sweep repaints after whole curves: what is drawn after the last one (the colour bar,
    // the labels) is shown by one repaint more.
    view.RepaintImage();
    return drawn;
}

std::optional<FloatFault> DrawFrame(const TParameterTexts &texts, const TSurface &surface,
                                    const TFrameOptions &options, TDraw3D &view) {
    TSampleCount samples;
    return DrawFrame(texts, surface, options, view, samples);
}

std::optional<FloatFault> DrawFrame(const TParameterTexts &texts, const TSurface &surface,
                                    const TFrameOptions &options, TDraw3D &view,
                                    TSampleCount &samples, TGridPoints *kept,
                                    std::optional<TDrawnHeights> *heights) {
    samples = {};
    CheckParameterTexts(texts);
    TFunctionLimits limits; // the frame's own: no other drawing reads or writes them
    TStagesDrawn drawn;
    std::optional<FloatFault> fault;
    try {
        drawn = DrawStages(texts, view, limits, {}, surface, options, kept);
    } catch (const FloatFault &caught) {
        fault = caught;
    }
    samples = drawn.samples;
    if (heights != nullptr) {
        *heights = drawn.heights;
    }
    return fault;
}
