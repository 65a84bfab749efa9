/*
 * Completes the parsed texts and draws them as one frame. The upper y limit is settled first,
 * because the fitting starts from the full set of texts; the fitted window then replaces the
 * limits, and DrawFrame gets the result. A fault while deriving the y limit is returned before the
 * view is touched.
 */
#include "drawing.h"

#include "FitToView.h"
#include "Frame.h"
#include "Parameters.h"

std::string PanelY2Text(const TParameterTexts &texts, int clientWidth, int clientHeight) {
    const auto y2 = UpperYText(texts[TParameter::EditX1], texts[TParameter::EditX2],
                               texts[TParameter::EditY1], clientWidth, clientHeight);
    return y2 ? *y2 : FieldOf(TParameter::EditY2).defaultText;
}

std::optional<FloatFault> Render(const RenderOptions &options, TDraw3D &view) {
    TSampleCount samples;
    return Render(options, view, samples);
}

std::optional<FloatFault> Render(const RenderOptions &options, TDraw3D &view, TSampleCount &samples,
                                 TGridPoints *kept) {
    samples = {};
    // A copy, since the derived limit and the fitted window are written into it while the caller's
    // options stay as given.
    TParameterTexts texts = options.texts;
    if (!options.y2Given) {
        try {
            texts[TParameter::EditY2] = PanelY2Text(texts, options.size.width, options.size.height);
        } catch (const FloatFault &fault) {
            return fault;
        }
    }
    const TSurface surface = SurfaceOf(options.function).WithGrid(options.grid);
    if (options.fit) {
        // Comes before FitWindow, so that a text that is not a number throws here.
        CheckParameterTexts(texts);
        try {
            const TPictureSize size{options.size.width, options.size.height, options.size.width,
                                    options.size.height};
            if (const std::optional<TWindowTexts> window = FitWindow(texts, surface, size)) {
                WriteWindowTexts(*window, texts);
            }
        } catch (const FloatFault &) {
            // the drawing below meets the same fault and leaves its picture as Start would
        }
    }
    return DrawFrame(texts, surface, options.drawing, view, samples, kept);
}
