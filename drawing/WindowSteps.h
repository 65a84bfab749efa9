#pragma once
// Zooming and panning: the gesture steps that change which window of the picture plane the
// picture shows, by writing the lower and upper x and the lower y limit; the upper y limit
// follows as the panel derives it from them and the view's client size.
//
// The limits are written with as many decimals as it takes for a tenth of a pixel to show: the
// first power of ten at most a ten-thousandth of the new window's width (a 7 wide window: 4
// decimals), trailing zeros dropped. So every notch and every pixel changes them, and the texts
// stay short.

#include <optional>
#include <string>

#include "Draw3D.h" // kViewWidth, kViewHeight
#include "Parameters.h"

// The four window limit texts.
// A value with at most `decimals` decimals, rounded as the upper y limit's text is, without
// trailing zeros: (29.504, 2) -> "29.5"   (-0.001, 2) -> "0"   (-3.79067, 4) -> "-3.7907"
std::string DecimalText(double value, int decimals);

struct TWindowTexts {
    std::string x1;
    std::string x2;
    std::string y1;
    std::string y2;

    bool operator==(const TWindowTexts &) const = default;
};

TWindowTexts WindowTextsOf(const TParameterTexts &texts);
void WriteWindowTexts(const TWindowTexts &window, TParameterTexts &texts);

// A zoom notch makes the picture this many times larger (in) or smaller (out).
inline constexpr double kZoomFactor = 1.25;
// The narrowest and widest windows a zoom step goes to: below a width of 0.5 the upper y limit's
// two decimals would no longer keep the picture's proportions.
inline constexpr double kNarrowestWindow = 0.5;
inline constexpr double kWidestWindow = 1e6;
// No step takes a limit's magnitude beyond this.
inline constexpr double kFarthestLimit = 1e9;

// The size of the picture in pixels and of the view's client area (for the upper y limit).
struct TPictureSize {
    int width = kViewWidth;
    int height = kViewHeight;
    int clientWidth = kViewWidth;
    int clientHeight = kViewHeight;
};

// The texts of new lower x, upper x and lower y limits, written with the decimals above, and the
// upper y limit derived from those texts as the panel derives it for the view's client size:
//   (-3.8, 3.2, -3) at 750 x 500 -> "-3.8", "3.2", "-3", "1.67"
// nullopt when a limit is not finite or beyond kFarthestLimit, or the derivation faults.
std::optional<TWindowTexts> WrittenWindow(double x1, double x2, double y1,
                                          const TPictureSize &size);

// Zooms by `notches` (positive: in, the picture larger) about the point of the picture at the
// fractions (fx, fy) of its width from the left and of its height from the top; (0.5, 0.5) is
// the centre, which stays where it is. Notch by notch, each one rounded as above; a notch that
// would make the window narrower than kNarrowestWindow or wider than kWidestWindow is not
// taken. With the default limits (-3.8, 3.2, -3, 1.67) about the centre:
//   1 notch in -> -3.1, 2.5, -2.533, 1.2     1 notch out -> -4.675, 4.075, -3.5838, 2.25
// nullopt when a limit is not a number, when no notch is taken, or when the upper limit's
// derivation faults.
std::optional<TWindowTexts> Zoomed(const TWindowTexts &window, double fx, double fy, int notches,
                                   const TPictureSize &size);

// Moves the picture by (dx, dy) pixels (right and down), pixel for pixel: the window moves the
// other way by as many units as that many pixels span. (-3.8, 3.2, -3, 1.67) by (75, 0)
// -> (-4.5, 2.5, -3, 1.67). nullopt as for Zoomed, or when a limit would pass kFarthestLimit.
std::optional<TWindowTexts> Panned(const TWindowTexts &window, int dx, int dy,
                                   const TPictureSize &size);
