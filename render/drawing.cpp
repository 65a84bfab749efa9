#include "drawing.h"

#include "Sweep.h"

std::string PanelY2Text(const TParameterTexts &texts, TDraw3D &view, int clientWidth,
                        int clientHeight) {
    const auto y2 = UpdateWindowLimits(view, texts[TParameter::EditX1], texts[TParameter::EditX2],
                                       texts[TParameter::EditY1], clientWidth, clientHeight);
    return y2 ? *y2 : FieldOf(TParameter::EditY2).defaultText;
}

std::optional<FloatFault> Render(const RenderOptions &options, TDraw3D &view) {
    TParameterTexts texts = options.texts;
    try {
        if (!options.y2Given) {
            texts[TParameter::EditY2] = PanelY2Text(texts, view, kViewWidth, kViewHeight);
        }
        CheckParameterTexts(texts);
        RunDrawing(texts, view, {}, options.function.get());
    } catch (const FloatFault &fault) {
        return fault;
    }
    return std::nullopt;
}
