/*
 * Judges a pair of angle texts by running the projection's own check on their values, then
 * searches outwards from a faulting pair for one that passes. The search works on texts, so the
 * pair returned is exactly the one that was tested.
 */
#include "DrawableAngles.h"

#include "Parameters.h"
#include "TextConversion.h"
#include "extended.h"
#include "fault.h"
#include "projection.h"
#include "real6.h"

namespace {

// Rounds to Real6 before the check, so an angle is judged at that precision; callers make sure
// first that the text is a number.
double AngleOf(std::string_view text) {
    return Real6::FromExtended(TextToReal(TrimBlanks(text)).Value).ToDouble();
}

} // namespace

bool ProjectionFaults(std::string_view alfa, std::string_view beta) {
    if (!IsNumberText(alfa) || !IsNumberText(beta)) {
        return false;
    }
    try {
        const double alfaValue = AngleOf(alfa);
        const double betaValue = AngleOf(beta);
        return ProjectionFault(alfaValue, betaValue, 1.0).has_value();
    } catch (const FloatFault &) {
        // A number that faults while being read counts as undrawable too.
        return true;
    }
}

std::optional<TAngleTexts> NearestDrawableAngles(const TAngleTexts &asked, int alfaDirection,
                                                 int betaDirection, const TAngleShift &shift) {
    if (!ProjectionFaults(asked.alfa, asked.beta)) {
        return asked;
    }
    const int alfaStep = alfaDirection < 0 ? -1 : 1;
    const int betaStep = betaDirection < 0 ? -1 : 1;
    for (int k = 1; k <= kMaxAngleNudge; ++k) {
        // Each try shifts the asked text by the whole k, not the last try's result, so rounding in
        // the shift cannot build up.
        const std::string alfa = shift(asked.alfa, k * alfaStep);
        const std::string beta = shift(asked.beta, k * betaStep);
        const TAngleTexts alfaMoved{alfa, asked.beta};
        const TAngleTexts betaMoved{asked.alfa, beta};
        const bool betaFirst = alfaDirection == 0 && betaDirection != 0;
        for (const TAngleTexts &candidate : {
                 betaFirst ? betaMoved : alfaMoved, betaFirst ? alfaMoved : betaMoved,
                 TAngleTexts{alfa, beta}
        }) {
            if (!ProjectionFaults(candidate.alfa, candidate.beta)) {
                return candidate;
            }
        }
    }
    return std::nullopt;
}
