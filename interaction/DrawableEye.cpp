/*
 * Rounds the eye's angles to two-decimal texts, has NearestDrawableAngles search from them through
 * a text-shifting callback, and reads the texts it returns back into numbers.
 */
#include "DrawableEye.h"

#include <optional>
#include <string>

#include "TextConversion.h"
#include "extended.h"

namespace {

// An unchanged angle, or a NaN, gives 0; 90 coming from 91 gives -1.
int Direction(double to, double from) { return to > from ? 1 : to < from ? -1 : 0; }

constexpr int kEyeDecimals = 2;
constexpr double kHundredth = 0.01;

} // namespace

TEye DrawableEye(const TEye &eye, const TEye &from) {
    const auto shift = [](const std::string &text, int hundredths) {
        // Works from the text's value, not the unrounded angle: "90.00" shifted by -1 becomes
        // 89.99.
        const double value = ext::ToDouble(TextToReal(text).Value);
        return DecimalText(value + hundredths * kHundredth, kEyeDecimals);
    };
    const std::optional<TAngleTexts> drawable = NearestDrawableAngles(
        {DecimalText(eye.alfa, kEyeDecimals), DecimalText(eye.beta, kEyeDecimals)},
        Direction(eye.alfa, from.alfa), Direction(eye.beta, from.beta), shift);
    if (!drawable) {
        return eye;
    }
    // Only the angles go through text; the distance keeps its full precision.
    return {ext::ToDouble(TextToReal(drawable->alfa).Value),
            ext::ToDouble(TextToReal(drawable->beta).Value), eye.dist};
}
