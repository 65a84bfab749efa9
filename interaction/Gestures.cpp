#include "Gestures.h"

#include <algorithm>
#include <cmath>

#include "TextConversion.h"
#include "extended.h"
#include "fault.h"

namespace {

constexpr double kDegreesPerPixel = 0.5;
constexpr double kLowestBeta = -89.0;
constexpr double kHighestBeta = 89.0;
constexpr double kDistanceFactor = 1.1;
constexpr double kNearest = 0.1;
constexpr double kFarthest = 1e6;
constexpr int kDecimals = 2;

// "29.50" -> "29.5", "7.00" -> "7", "-0.00" -> "0".
std::string ShortText(double value) { return DecimalText(value, kDecimals); }

double ValueOfText(std::string_view text) { return ext::ToDouble(TextToReal(text).Value); }

// The vertical angle after a change by `delta`, kept within the range while the motion would
// leave it, without pulling a typed value beyond the range back into it.
double ClampedBeta(double beta, double delta) {
    const double moved = beta + delta;
    if (delta > 0) {
        return std::min(moved, std::max(beta, kHighestBeta));
    }
    if (delta < 0) {
        // The limit is the lower of -89 and the present angle: from -88 a change of -5 stops at
        // -89, while from -100 it stays at -100.
        return std::max(moved, std::min(beta, kLowestBeta));
    }
    return beta;
}

// The eye's values and a step's axes in one order: alfa, beta, dist.
std::array<double *, 3> ValuesOf(TEye &eye) { return {&eye.alfa, &eye.beta, &eye.dist}; }

std::array<bool, 3> AxesOf(TEyeAxes axes) { return {axes.alfa, axes.beta, axes.dist}; }

} // namespace

TEye HomeEye() { return EyeOfTexts(kDefaultParameterTexts).value_or(TEye{30.0, 30.0, 7.0}); }

std::optional<TEye> EyeOfTexts(const TParameterTexts &texts) {
    const TParameter fields[] = {TParameter::EditAlfa, TParameter::EditBeta, TParameter::EditD};
    double values[3] = {};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string &text = texts[fields[i]];
        if (!IsNumberText(text)) {
            return std::nullopt;
        }
        try {
            values[i] = ValueOfText(TrimBlanks(text));
        } catch (const FloatFault &) {
            return std::nullopt;
        }
        // An infinite or undefined value is refused like a raised fault, so callers get finite
        // numbers only.
        if (!std::isfinite(values[i])) {
            return std::nullopt;
        }
    }
    return TEye{values[0], values[1], values[2]};
}

void WriteEyeTexts(const TEye &eye, TParameterTexts &texts) {
    texts[TParameter::EditAlfa] = ShortText(eye.alfa);
    texts[TParameter::EditBeta] = ShortText(eye.beta);
    texts[TParameter::EditD] = ShortText(eye.dist);
}

TEye RoundedEye(const TEye &eye) {
    // EyeOfTexts reads only the three texts overwritten next; the other defaults play no part.
    TParameterTexts texts = kDefaultParameterTexts;
    WriteEyeTexts(eye, texts);
    return EyeOfTexts(texts).value_or(eye);
}

TEye Turned(const TEye &eye, double right, double up) {
    return RoundedEye({eye.alfa - right, ClampedBeta(eye.beta, -up), eye.dist});
}

TEye Dragged(const TEye &eye, int dx, int dy) {
    // Moving down 10 pixels gives up = -5, which Turned negates again, so beta 30 becomes 35.
    return Turned(eye, kDegreesPerPixel * dx, -kDegreesPerPixel * dy);
}

TEye MovedCloser(const TEye &eye, int notches) {
    const bool closer = notches > 0;
    TEye moved = eye;
    // Rounding after each notch makes two notches at once equal two single ones: 7 goes to 6.36,
    // then 5.78, whereas 7 / 1.21 would round to 5.79.
    for (int i = 0; i < std::abs(notches); ++i) {
        const double dist = std::abs(moved.dist);
        // Scaling alone would never leave here: 0 stays 0, and 0.04 times 1.1 rounds back to 0.04.
        if (!closer && dist < kNearest) {
            moved.dist = moved.dist < 0 ? -kNearest : kNearest;
            continue;
        }
        const TEye next =
            RoundedEye({moved.alfa, moved.beta,
                        closer ? moved.dist / kDistanceFactor : moved.dist * kDistanceFactor});
        if (closer ? std::abs(next.dist) < kNearest : std::abs(next.dist) >= kFarthest) {
            break;
        }
        moved = next;
    }
    return moved;
}

std::optional<TEye> TGestureEye::From(const TParameterTexts &texts, TEyeAxes moved) {
    const std::optional<TEye> shown = EyeOfTexts(texts);
    if (!shown) {
        return std::nullopt;
    }
    const std::array<std::string, 3> now = {texts[TParameter::EditAlfa],
                                            texts[TParameter::EditBeta], texts[TParameter::EditD]};
    TEye from = *shown;
    if (asked_) {
        // A text typed since the gesture last read the fields replaces the asked and drawn
        // value; a value the step moves goes on from the asked eye, any other from the waiting
        // frame's eye while one waits.
        const auto asked = ValuesOf(*asked_);
        const auto drawn = ValuesOf(drawn_);
        const auto start = ValuesOf(from);
        const auto movedHere = AxesOf(moved);
        for (std::size_t i = 0; i < 3; ++i) {
            if (now[i] != read_[i]) {
                *asked[i] = *start[i];
                *drawn[i] = *start[i];
            }
            if (movedHere[i]) {
                *start[i] = *asked[i];
            } else if (waiting_) {
                *start[i] = *drawn[i];
            }
        }
    }
    read_ = now;
    moved_ = moved;
    return from;
}

void TGestureEye::Asked(TEye eye, TEye drawn) {
    TEye asked = eye;
    if (asked_ && !newGesture_) {
        // Within a gesture, a value the step left as it was drawn keeps the value asked for it,
        // so that the motion that goes on later starts from there.
        const auto before = ValuesOf(*asked_);
        const auto drawnBefore = ValuesOf(drawn_);
        const auto askedNow = ValuesOf(eye);
        const auto drawnNow = ValuesOf(drawn);
        const auto kept = ValuesOf(asked);
        const auto movedHere = AxesOf(moved_);
        for (std::size_t i = 0; i < 3; ++i) {
            if (!movedHere[i] && *askedNow[i] == *drawnBefore[i] && *drawnNow[i] == *askedNow[i]) {
                *kept[i] = *before[i];
            }
        }
    }
    asked_ = asked;
    drawn_ = drawn;
    waiting_ = true;
    newGesture_ = false;
}

void TGestureEye::Shown(const TParameterTexts &texts) {
    // Records the gesture's own texts, so that the next From does not take them for typed ones.
    read_ = {texts[TParameter::EditAlfa], texts[TParameter::EditBeta], texts[TParameter::EditD]};
    waiting_ = false;
}

void TGestureEye::Forget() {
    // read_ can stay: it is compared only while an eye is asked.
    asked_.reset();
    waiting_ = false;
}
