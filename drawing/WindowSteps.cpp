/*
 * Turns a zoom or pan into new window limit texts. A step parses the old texts into doubles,
 * computes new lower x, upper x and lower y limits, and hands them to WrittenWindow, which rounds
 * them to texts and derives the upper y limit from those. Nothing is kept between calls, so the
 * texts carry the whole state, and a step that cannot be taken gives nullopt.
 */
#include "WindowSteps.h"

#include <cmath>

#include "TextConversion.h"
#include "extended.h"
#include "fault.h"

namespace {

struct TLimits {
    double x1 = 0.0;
    double x2 = 0.0;
    double y1 = 0.0;
    double y2 = 0.0;
};

// All four texts must parse, or the result is nullopt; a half-filled TLimits never leaves here.
std::optional<TLimits> LimitsOf(const TWindowTexts &window) {
    TLimits limits;
    const std::pair<const std::string *, double *> fields[] = {
        {&window.x1, &limits.x1},
        {&window.x2, &limits.x2},
        {&window.y1, &limits.y1},
        {&window.y2, &limits.y2}
    };
    for (const auto &[text, value] : fields) {
        if (!IsNumberText(*text)) {
            return std::nullopt;
        }
        try {
            *value = ext::ToDouble(TextToReal(TrimBlanks(*text)).Value);
        } catch (const FloatFault &) {
            return std::nullopt;
        }
        // Finiteness needs its own test, since a NaN compares false with kFarthestLimit and would
        // pass.
        if (!std::isfinite(*value) || std::abs(*value) > kFarthestLimit) {
            return std::nullopt;
        }
    }
    return limits;
}

// Decimals for a window `width` wide: the first d with 10^-d <= width / 10^4 (at most 12).
int DecimalsFor(double width) {
    // The cap also ends the loop for a width of 0, where no unit is ever small enough.
    constexpr int kMostDecimals = 12;
    const double finest = std::abs(width) / 1e4;
    int decimals = 0;
    for (double unit = 1.0; unit > finest && decimals < kMostDecimals; unit /= 10.0) {
        ++decimals;
    }
    return decimals;
}

} // namespace

std::string DecimalText(double value, int decimals) {
    std::string text = RealToText(value, 0, decimals);
    // Zeros are stripped only after a decimal point, so "100" written with 0 decimals keeps its
    // own.
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    // A small negative value rounds to "-0.00", which the stripping leaves as "-0".
    return text == "-0" ? "0" : text;
}

std::optional<TWindowTexts> WrittenWindow(double x1, double x2, double y1,
                                          const TPictureSize &size) {
    for (const double limit : {x1, x2, y1}) {
        if (!std::isfinite(limit) || std::abs(limit) > kFarthestLimit) {
            return std::nullopt;
        }
    }
    const int decimals = DecimalsFor(x2 - x1);
    TWindowTexts window{
        DecimalText(x1, decimals), DecimalText(x2, decimals), DecimalText(y1, decimals), {}};
    try {
        // Derived from the rounded texts rather than the doubles, so that it agrees with what the
        // fields show.
        const std::optional<std::string> y2 =
            UpperYText(window.x1, window.x2, window.y1, size.clientWidth, size.clientHeight);
        if (!y2) {
            return std::nullopt;
        }
        window.y2 = *y2;
    } catch (const FloatFault &) {
        return std::nullopt;
    }
    return window;
}

TWindowTexts WindowTextsOf(const TParameterTexts &texts) {
    return {texts[TParameter::EditX1], texts[TParameter::EditX2], texts[TParameter::EditY1],
            texts[TParameter::EditY2]};
}

void WriteWindowTexts(const TWindowTexts &window, TParameterTexts &texts) {
    texts[TParameter::EditX1] = window.x1;
    texts[TParameter::EditX2] = window.x2;
    texts[TParameter::EditY1] = window.y1;
    texts[TParameter::EditY2] = window.y2;
}

std::optional<TWindowTexts> Zoomed(const TWindowTexts &window, double fx, double fy, int notches,
                                   const TPictureSize &size) {
    // Stays nullopt until a notch succeeds; if a later one is refused, the notches already taken
    // are still returned.
    std::optional<TWindowTexts> zoomed;
    TWindowTexts from = window;
    const double scale = notches > 0 ? 1.0 / kZoomFactor : kZoomFactor;
    for (int i = 0; i < std::abs(notches); ++i) {
        const std::optional<TLimits> limits = LimitsOf(from);
        if (!limits) {
            break;
        }
        // The point under (fx, fy) stays where it is; v grows upwards, rows downwards.
        const double u = limits->x1 + fx * (limits->x2 - limits->x1);
        const double v = limits->y2 - fy * (limits->y2 - limits->y1);
        // Each limit's distance from u is scaled: about the centre of -3.8..3.2, u is -0.3 and one
        // notch in gives -0.3 - 3.5 * 0.8 = -3.1.
        const double x1 = u + (limits->x1 - u) * scale;
        const double x2 = u + (limits->x2 - u) * scale;
        const double width = std::abs(x2 - x1);
        // Only the bound in the zoom's direction counts, so a window already wider than
        // kWidestWindow can still be zoomed in.
        if (notches > 0 ? width < kNarrowestWindow : width > kWidestWindow) {
            break;
        }
        const std::optional<TWindowTexts> next =
            WrittenWindow(x1, x2, v + (limits->y1 - v) * scale, size);
        if (!next) {
            break;
        }
        zoomed = *next;
        // The next notch starts from the rounded texts, as if each notch were a separate call.
        from = *next;
    }
    return zoomed;
}

std::optional<TWindowTexts> Panned(const TWindowTexts &window, int dx, int dy,
                                   const TPictureSize &size) {
    const std::optional<TLimits> limits = LimitsOf(window);
    if (!limits || size.width <= 0 || size.height <= 0) {
        return std::nullopt;
    }
    // Both x limits move by one rounded amount, so that the width stays as it is.
    const int decimals = DecimalsFor(limits->x2 - limits->x1);
    const auto rounded = [decimals](double value) {
        return ext::ToDouble(TextToReal(DecimalText(value, decimals)).Value);
    };
    // Pixels to units: 75 pixels of 750 across a 7 wide window are 0.7.
    const double du = rounded(dx * (limits->x2 - limits->x1) / size.width);
    const double dv = rounded(dy * (limits->y2 - limits->y1) / size.height);
    // The signs differ because rows grow downwards: dragging right lowers the x limits, dragging
    // down raises the y limits.
    return WrittenWindow(limits->x1 - du, limits->x2 - du, limits->y1 + dv, size);
}
