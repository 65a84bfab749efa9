/*
 * Fits a window in two stages: the projected points of each curve widen a TPlaneExtent during a
 * sweep, then Fitted turns the finished extent into window texts. FitWindow runs both on a view of
 * its own; GatherExtent lets another drawing collect the same extent as it goes.
 */
#include "FitToView.h"

#include <algorithm>
#include <cmath>
#include <utility>

void TPlaneExtent::Add(TPlanePoint uv) {
    // A NaN coordinate changes nothing here, because the comparisons inside min and max are false
    // for it.
    uMin_ = std::min(uMin_, uv.u);
    uMax_ = std::max(uMax_, uv.u);
    vMin_ = std::min(vMin_, uv.v);
    vMax_ = std::max(vMax_, uv.v);
}

void TPlaneExtent::AddCurve(const TDraw3D &view, const TPointArray &points, int count) {
    const int n = std::clamp(count, 0, static_cast<int>(points.size()));
    for (int i = 0; i < n; ++i) {
        TPoint3D q;
        TPlanePoint uv;
        view.CentralProject(points[static_cast<std::size_t>(i)], q);
        view.PlaneCoords(q, uv);
        Add(uv);
    }
}

TAfterCurve GatherExtent(const TDraw3D &view, TPlaneExtent &extent, TAfterCurve next) {
    // The view and extent are held by reference and must outlive the returned function; next is
    // owned by it.
    return [&view, &extent, next = std::move(next)](int pointCount) {
        extent.AddCurve(view, view.Points, pointCount);
        if (next) {
            next(pointCount);
        }
    };
}

std::optional<TWindowTexts> Fitted(const TPlaneExtent &extent, const TPictureSize &size) {
    if (extent.Empty() || size.clientWidth <= 0 || size.clientHeight <= 0) {
        return std::nullopt;
    }
    for (const double limit : {extent.UMin(), extent.UMax(), extent.VMin(), extent.VMax()}) {
        if (!std::isfinite(limit) || std::abs(limit) > kFarthestLimit) {
            return std::nullopt;
        }
    }
    // v units per unit of u in the window, as the upper y limit is derived.
    const double tall = static_cast<double>(size.clientHeight) / size.clientWidth;
    // With tall 0.5, an extent 2.7 wide and 0.9 high needs widths of 2.7 / 0.9 = 3 and 0.9 / 0.9 /
    // 0.5 = 2, so 3 is taken.
    const double shown = 1.0 - 2.0 * kFitMargin;
    // The direction that needs the wider window decides; the other gets the larger margin.
    const double width =
        std::max({(extent.UMax() - extent.UMin()) / shown,
                  (extent.VMax() - extent.VMin()) / shown / tall, kNarrowestWindow});
    if (width > kWidestWindow) {
        return std::nullopt;
    }
    const double u = extent.UMin() + (extent.UMax() - extent.UMin()) / 2.0;
    const double v = extent.VMin() + (extent.VMax() - extent.VMin()) / 2.0;
    // Only the lower y limit is passed, as the upper one follows from the width and the picture's
    // proportions.
    return WrittenWindow(u - width / 2.0, u + width / 2.0, v - width * tall / 2.0, size);
}

std::optional<TWindowTexts> FitWindow(const TParameterTexts &texts, const TSurface &surface,
                                      const TPictureSize &size) {
    TDraw3D view;
    PrepareView(view, {size.width, size.height});
    TFunctionLimits limits;
    TPlaneExtent extent;
    // The extent is complete only once this returns; a fault leaves by exception, so a partly
    // gathered extent is never fitted.
    RunDrawing(texts, view, limits, GatherExtent(view, extent), surface);
    return Fitted(extent, size);
}
