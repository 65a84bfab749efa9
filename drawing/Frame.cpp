#include "Frame.h"

#include "Parameters.h"
#include "Sweep.h"

std::optional<FloatFault> DrawFrame(const TParameterTexts &texts, const TSurface &surface,
                                    const TFrameOptions &options, TDraw3D &view) {
    CheckParameterTexts(texts);
    TFunctionLimits limits;
    double sweepX = 0.0;
    double sweepY = 0.0;
    double stepX = 0.0;
    double stepY = 0.0;
    try {
        Real6 Alfa;
        Real6 Beta;
        std::int32_t errorPos = 0;
        ReadParameters(texts, view, limits, Alfa, Beta, errorPos);
        DrawSurface(view, {sweepX, sweepY, stepX, stepY, limits}, Alfa, Beta, {}, surface, options);
    } catch (const FloatFault &fault) {
        return fault;
    }
    return std::nullopt;
}
