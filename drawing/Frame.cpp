#include "Frame.h"

#include "Parameters.h"
#include "Sweep.h"

std::optional<FloatFault> DrawFrame(const TParameterTexts &texts, const TSurface &surface,
                                    const TFrameOptions &options, TDraw3D &view) {
    CheckParameterTexts(texts);
    TFunctionLimits limits; // the frame's own: no other drawing reads or writes them
    try {
        RunDrawing(texts, view, limits, {}, surface, options);
    } catch (const FloatFault &fault) {
        return fault;
    }
    return std::nullopt;
}
