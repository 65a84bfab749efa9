#include "drawing.h"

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
    TParameterTexts texts = options.texts;
    if (!options.y2Given) {
        try {
            texts[TParameter::EditY2] = PanelY2Text(texts, options.size.width, options.size.height);
        } catch (const FloatFault &fault) {
            return fault;
        }
    }
    return DrawFrame(texts, SurfaceOf(options.function).WithGrid(options.grid), options.drawing,
                     view, samples, kept);
}
