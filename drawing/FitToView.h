#pragma once
// Fit to view: the window limits that show the whole drawn surface, its projected extent, with a
// margin of 5 % of the picture on every side in the direction that limits it and more in the
// other, centred, at the view's proportions.
//
// The extent is gathered from the points of every curve as the sweep draws them (their plane
// coordinates u and v, which do not depend on the window limits), then the limits are written as
// a zoom writes them (WrittenWindow: a tenth of a pixel's decimals, the upper y limit derived as
// the panel derives it). That derivation writes the upper y limit with 2 decimals, so the top
// margin may differ from 5 % by up to 0.005 units; the window is never made narrower than
// kNarrowestWindow, where that would show.
//   the default surface from the default eye, 750 x 500 -> "-4.1228", "3.3469", "-3.2687", "1.71":
//   its width fills 90 % of the picture's, its height less than 90 % of the picture's
//   a single point (1, 2) -> "0.75", "1.25", "1.83333", "2.17": kNarrowestWindow wide about it

#include <limits>
#include <optional>

#include "Draw3D.h"
#include "Fields.h"
#include "Surface.h"
#include "Sweep.h"
#include "WindowSteps.h"

// The share of the picture's width or height left free on each side of the surface.
inline constexpr double kFitMargin = 0.05;

// The smallest rectangle of the picture plane that holds every point added to it.
class TPlaneExtent {
  public:
    void Add(TPlanePoint uv);

    // The plane coordinates of the first `count` points of a curve, projected with `view`'s
    // projection as drawing them does (a point on the eye plane faults, as there).
    void AddCurve(const TDraw3D &view, const TPointArray &points, int count);

    bool Empty() const { return uMin_ > uMax_; }

    double UMin() const { return uMin_; }

    double UMax() const { return uMax_; }

    double VMin() const { return vMin_; }

    double VMax() const { return vMax_; }

  private:
    double uMin_ = std::numeric_limits<double>::infinity();
    double uMax_ = -std::numeric_limits<double>::infinity();
    double vMin_ = std::numeric_limits<double>::infinity();
    double vMax_ = -std::numeric_limits<double>::infinity();
};

// An afterCurve for a drawing of `view` that adds each curve's points to `extent`, then calls
// `next` (when set).
TAfterCurve GatherExtent(const TDraw3D &view, TPlaneExtent &extent, TAfterCurve next = {});

// The window texts that show `extent` as above. nullopt when the extent is empty or not finite,
// when the window would be wider than kWidestWindow, or as WrittenWindow gives it.
std::optional<TWindowTexts> Fitted(const TPlaneExtent &extent, const TPictureSize &size);

// The window texts that show the surface drawn from `texts` (checked) whole, as above: the
// surface drawn once, plain, into a view of this call's own at `size`'s picture size, its
// extent gathered as it is drawn; the window texts of `texts` do not change the result.
// Throws the FloatFault that ends that drawing.
//   the default texts and surface, 750 x 500 -> "-4.1228", "3.3469", "-3.2687", "1.71"
std::optional<TWindowTexts> FitWindow(const TParameterTexts &texts, const TSurface &surface,
                                      const TPictureSize &size);
