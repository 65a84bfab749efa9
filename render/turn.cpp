#include "turn.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "TextConversion.h"
#include "drawing.h"
#include "gif_file.h"
#include "picture_file.h"

namespace {

// An exact decimal: digits * 10^exponent, the digits without leading or trailing zeros (none
// for zero, whose sign and exponent are then false and 0).
struct Decimal {
    bool negative = false;
    std::string digits;
    std::int64_t exponent = 0;
};

Decimal Normalised(bool negative, std::string digits, std::int64_t exponent) {
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        return {};
    }
    const std::size_t last = digits.find_last_not_of('0');
    exponent += static_cast<std::int64_t>(digits.size() - 1 - last);
    return {negative, digits.substr(first, last - first + 1), exponent};
}

[[noreturn]] void TooLong() {
    throw UsageError("the angles of the frames would need more than " +
                     std::to_string(kMaxTurnedTextLength) + " characters");
}

Decimal DecimalOf(std::string_view text) {
    const std::optional<TDecimal> decimal = DecimalOfText(TrimBlanks(text));
    if (!decimal) {
        throw UsageError("\"" + std::string(text) + "\" is not a number of degrees");
    }
    return Normalised(decimal->negative, decimal->digits, decimal->exponent);
}

// digits * k, for k >= 0.
std::string Times(const std::string &digits, int k) {
    std::string product(digits.size(), '0');
    std::int64_t carry = 0;
    for (std::size_t i = digits.size(); i-- > 0;) {
        const std::int64_t value = (digits[i] - '0') * static_cast<std::int64_t>(k) + carry;
        product[i] = static_cast<char>('0' + value % 10);
        carry = value / 10;
    }
    return carry > 0 ? std::to_string(carry) + product : product;
}

// Magnitudes written to the same length, most significant digit first.
std::string Add(const std::string &a, const std::string &b) {
    std::string sum(a.size(), '0');
    int carry = 0;
    for (std::size_t i = a.size(); i-- > 0;) {
        const int value = (a[i] - '0') + (b[i] - '0') + carry;
        sum[i] = static_cast<char>('0' + value % 10);
        carry = value / 10;
    }
    return carry > 0 ? "1" + sum : sum;
}

std::string Subtract(const std::string &larger, const std::string &smaller) {
    std::string difference(larger.size(), '0');
    int borrow = 0;
    for (std::size_t i = larger.size(); i-- > 0;) {
        int value = (larger[i] - '0') - (smaller[i] - '0') - borrow;
        borrow = value < 0 ? 1 : 0;
        difference[i] = static_cast<char>('0' + value + 10 * borrow);
    }
    return difference;
}

Decimal Sum(const Decimal &a, const Decimal &b) {
    if (a.digits.empty()) {
        return b;
    }
    if (b.digits.empty()) {
        return a;
    }
    // Both on the smaller exponent, then to one length.
    const std::int64_t exponent = std::min(a.exponent, b.exponent);
    const auto aligned = [exponent](const Decimal &d) {
        const std::int64_t shift = d.exponent - exponent;
        if (shift > static_cast<std::int64_t>(kMaxTurnedTextLength)) {
            TooLong();
        }
        return d.digits + std::string(static_cast<std::size_t>(shift), '0');
    };
    std::string x = aligned(a);
    std::string y = aligned(b);
    const std::size_t length = std::max(x.size(), y.size());
    x.insert(0, length - x.size(), '0');
    y.insert(0, length - y.size(), '0');
    if (a.negative == b.negative) {
        return Normalised(a.negative, Add(x, y), exponent);
    }
    // Strings of one length compare as the numbers they write.
    return x >= y ? Normalised(a.negative, Subtract(x, y), exponent)
                  : Normalised(b.negative, Subtract(y, x), exponent);
}

// In full: "-" if below zero, the integer digits ("0" if none), "." and the fraction if any.
std::string Text(const Decimal &d) {
    if (d.digits.empty()) {
        return "0";
    }
    const auto size = static_cast<std::int64_t>(d.digits.size());
    const std::int64_t integerDigits = std::max<std::int64_t>(size + d.exponent, 1);
    const std::int64_t fractionDigits = std::max<std::int64_t>(-d.exponent, 0);
    if ((d.negative ? 1 : 0) + integerDigits + (fractionDigits > 0 ? 1 + fractionDigits : 0) >
        static_cast<std::int64_t>(kMaxTurnedTextLength)) {
        TooLong();
    }
    std::string text = d.negative ? "-" : "";
    if (d.exponent >= 0) {
        return text + d.digits + std::string(static_cast<std::size_t>(d.exponent), '0');
    }
    // Leading zeros make room for the point: 5 * 10^-3 -> "0005" -> "0.005".
    const std::string padded =
        std::string(static_cast<std::size_t>(std::max<std::int64_t>(fractionDigits + 1 - size, 0)),
                    '0') +
        d.digits;
    const std::size_t point = padded.size() - static_cast<std::size_t>(fractionDigits);
    return text + padded.substr(0, point) + "." + padded.substr(point);
}

} // namespace

std::string TurnedAngleText(std::string_view alfa, std::string_view degrees, int k) {
    if (k == 0) {
        return std::string(alfa);
    }
    Decimal step = DecimalOf(degrees);
    step.digits = Times(step.digits, k);
    return Text(Sum(DecimalOf(alfa), Normalised(step.negative, step.digits, step.exponent)));
}

int WriteTurningGif(const RenderOptions &options, TDraw3D &view, const LeftOutNote &note,
                    const MovedNote &moved, const std::function<void(int done)> &frameDone) {
    CheckParameterTexts(options.texts);
    const std::string degrees = options.turn.value_or("0");
    std::vector<std::string> angles;
    for (int k = 0; k < options.frames; ++k) {
        angles.push_back(TurnedAngleText(options.texts[TParameter::EditAlfa], degrees, k));
    }
    // A hundredth of a degree at a time, in the turn's direction (upwards for a turn by 0).
    const int direction = DecimalOf(degrees).negative ? -1 : 1;
    const TAngleShift shift = [](const std::string &text, int hundredths) {
        return TurnedAngleText(text, hundredths < 0 ? "-0.01" : "0.01", std::abs(hundredths));
    };
    int written = 0;
    WriteOutput(options.outputPath, [&](const ByteSink &sink) {
        GifAnimation gif(view.Image.Width(), view.Image.Height(), options.delay, sink);
        RenderOptions frame = options;
        for (int k = 0; k < options.frames; ++k) {
            const TAngleTexts asked{angles[static_cast<std::size_t>(k)],
                                    options.texts[TParameter::EditBeta]};
            const TAngleTexts drawn =
                NearestDrawableAngles(asked, direction, 0, shift).value_or(asked);
            if (drawn != asked) {
                moved(k, asked, drawn);
            }
            frame.texts[TParameter::EditAlfa] = drawn.alfa;
            frame.texts[TParameter::EditBeta] = drawn.beta;
            if (const std::optional<FloatFault> fault = Render(frame, view)) {
                note(k, frame.texts[TParameter::EditAlfa], fault->what());
            } else {
                gif.AddFrame(view.Image);
            }
            if (frameDone) {
                frameDone(k + 1);
            }
        }
        if (gif.Frames() == 0) {
            throw NoFrameError("every frame ends in a floating-point fault: no file written");
        }
        written = gif.Frames();
        gif.Finish();
    });
    return written;
}
