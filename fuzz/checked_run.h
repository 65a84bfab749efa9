#pragma once
// One press of Start without a window, from any eleven texts, checked for what holds whatever
// the texts are:
//  - the run draws, or ends with exactly one known message: `"TEXT" is not a valid number` (TEXT
//    shortened to its first 40 characters and "…" when longer, a character being a well-formed
//    UTF-8 sequence or one byte of an ill-formed one, so that whatever the bytes the message
//    quotes at most 160 of them) for the first field, in reading order, that is not wholly a
//    number (before any fault, as the texts are checked before any is read), or one of the
//    three floating-point fault texts; no other exception escapes (no std::out_of_range from a
//    row lookup, for one);
//  - no curve needs more than the 801 entries of Points; a run that nothing disturbed draws at
//    most 51 curves of at most 51 points per family;
//  - no run goes on without end: even when a nested run failed and left the shared sweep state
//    inconsistent, a family draws at most 801 curves; a run past that is abandoned, as Exit
//    would do, and counts as broken;
//  - the bitmap's row padding keeps its canary bytes and every pixel is white or red.
//
// The afterCurve hook of a run may start a nested run, as a press of Start during a run does.
//
// CheckedLeaveField does what leaving EditX1, EditX2 or EditY1 does: it derives EditY2's text,
// which must be one that Start accepts (unless the limit is infinite); or it gives up without a
// fault when a text is not a number, even beside a number beyond the range; or it shows a known
// fault of the arithmetic on three numbers.

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Draw3D.h"
#include "Parameters.h"
#include "Sweep.h"
#include "fault.h"
#include "number_grammar.h"

enum class TRunEnd { Drawn, InvalidNumber, Fault, Abandoned };

struct TRunOutcome {
    TRunEnd end = TRunEnd::Drawn;
    std::string message; // the text the user sees; empty when the run drew
    int curves = 0;
    std::vector<std::string> broken; // the properties that did not hold
};

// A headless view as start-up leaves it: 750 x 500, white, the padding after each row filled
// with a canary that no drawing may touch.
class TGuardedView {
  public:
    static constexpr std::uint8_t kCanary = 0xA5;

    TGuardedView() {
        PrepareView(view);
        Reset();
    }

    // White again, and the canaries back in place.
    void Reset() {
        view.ClearImage(kWhite, kWhite, kWhite);
        for (int row = 0; row < kViewHeight; ++row) {
            std::uint8_t *line = Bitmap().ScanLine(row);
            std::fill(line + 3 * kViewWidth, line + Bitmap().BytesPerLine(), kCanary);
        }
    }

    tk::Bitmap &Bitmap() { return view.Image; }

    void CheckBitmap(std::vector<std::string> &broken) {
        for (int row = 0; row < kViewHeight; ++row) {
            const std::uint8_t *line = Bitmap().ConstScanLine(row);
            for (std::size_t i = 3 * kViewWidth; i < Bitmap().BytesPerLine(); ++i) {
                if (line[i] != kCanary) {
                    broken.push_back("padding byte " + std::to_string(i) + " of row " +
                                     std::to_string(row) + " written");
                    return;
                }
            }
            for (int col = 0; col < kViewWidth; ++col) {
                const std::uint8_t *p = line + 3 * col;
                const bool white = p[0] == kWhite && p[1] == kWhite && p[2] == kWhite;
                const bool red = p[0] == 0 && p[1] == 0 && p[2] == 255;
                if (!white && !red) {
                    broken.push_back("pixel (" + std::to_string(col) + ", " + std::to_string(row) +
                                     ") neither white nor red");
                    return;
                }
            }
        }
    }

    TDraw3D view;
    TFunctionLimits limits; // shared by the runs, as the panel's are
};

namespace checked_run {

inline constexpr int kMaxPoints = 801;
inline constexpr int kMaxCurvePoints = 51;
inline constexpr int kMaxCurves = 2 * 51;
inline constexpr int kAbandonAfter = 2 * kMaxPoints + 1;
inline constexpr std::array<std::string_view, 3> kFaultTexts = {"Invalid floating point operation",
                                                                "Floating point division by zero",
                                                                "Floating point overflow"};

inline int failedRuns = 0; // runs, nested ones included, that ended with a fault

struct Abandoned {};

} // namespace checked_run

// The length of the well-formed UTF-8 sequence that bytes start with, 0 when none does, by
// Unicode's table of well-formed byte sequences (written apart from the program's decoder):
//   "a" -> 1   "\xE2\x82\xAC" -> 3   "\xC0\xAF" (overlong) -> 0   "\xED\xA0\x80" (surrogate) -> 0
inline std::size_t WellFormedLength(std::string_view bytes) {
    struct Form {
        unsigned char leadLow, leadHigh, secondLow, secondHigh;
        std::size_t length;
    };

    // clang-format off
    static constexpr Form kForms[] = {
        {0x00, 0x7F, 0x00, 0x00, 1},
        {0xC2, 0xDF, 0x80, 0xBF, 2},
        {0xE0, 0xE0, 0xA0, 0xBF, 3},
        {0xE1, 0xEC, 0x80, 0xBF, 3},
        {0xED, 0xED, 0x80, 0x9F, 3},
        {0xEE, 0xEF, 0x80, 0xBF, 3},
        {0xF0, 0xF0, 0x90, 0xBF, 4},
        {0xF1, 0xF3, 0x80, 0xBF, 4},
        {0xF4, 0xF4, 0x80, 0x8F, 4},
    };
    // clang-format on
    const auto byte = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.empty()) {
        return 0;
    }
    for (const Form &form : kForms) {
        if (byte(0) < form.leadLow || byte(0) > form.leadHigh) {
            continue;
        }
        if (bytes.size() < form.length) {
            return 0;
        }
        if (form.length > 1 && (byte(1) < form.secondLow || byte(1) > form.secondHigh)) {
            return 0;
        }
        for (std::size_t i = 2; i < form.length; ++i) {
            if (byte(i) < 0x80 || byte(i) > 0xBF) {
                return 0;
            }
        }
        return form.length;
    }
    return 0;
}

// TEXT as the invalid-number message quotes it: whole up to 40 characters, else its first 40
// and "…"; a character is a well-formed UTF-8 sequence, or one byte of an ill-formed one.
inline std::string QuotedText(const std::string &text) {
    std::size_t end = 0;
    for (int characters = 0; end < text.size(); ++characters) {
        if (characters == 40) {
            return text.substr(0, end) + "\xE2\x80\xA6";
        }
        end += std::max<std::size_t>(1, WellFormedLength(std::string_view(text).substr(end)));
    }
    return text;
}

inline bool IsFaultText(std::string_view text) {
    return std::find(checked_run::kFaultTexts.begin(), checked_run::kFaultTexts.end(), text) !=
           checked_run::kFaultTexts.end();
}

// The new text of EditY2, or nullopt when it keeps its text.
inline std::optional<std::string> CheckedLeaveField(TGuardedView &guarded,
                                                    const TParameterTexts &texts,
                                                    std::vector<std::string> &broken) {
    const auto text = [&texts](TParameter field) -> const std::string & { return texts[field]; };
    const bool numbers = IsWholeNumber(text(TParameter::EditX1)) &&
                         IsWholeNumber(text(TParameter::EditX2)) &&
                         IsWholeNumber(text(TParameter::EditY1));
    try {
        const auto y2 =
            UpdateWindowLimits(guarded.view, text(TParameter::EditX1), text(TParameter::EditX2),
                               text(TParameter::EditY1), kViewWidth, kViewHeight);
        if (y2.has_value() != numbers) {
            broken.push_back(numbers ? "no upper limit derived from numbers"
                                     : "an upper limit derived from a text that is no number");
        }
        if (y2 && *y2 != "+Inf" && *y2 != "-Inf" && !IsWholeNumber(*y2)) {
            broken.push_back("derived upper limit '" + *y2 + "' is not a number");
        }
        return y2;
    } catch (const FloatFault &fault) {
        if (!numbers || !IsFaultText(fault.what())) {
            broken.push_back(std::string("fault '") + fault.what() + "' leaving a field");
        }
    }
    return std::nullopt;
}

inline TRunOutcome CheckedRun(TGuardedView &guarded, const TParameterTexts &texts,
                              const std::function<void(int curve)> &afterCurve = {}) {
    namespace cr = checked_run;
    TRunOutcome outcome;
    bool disturbed = false; // a nested run failed during this one
    int firstInvalid = -1;
    for (const TField &row : kFields) {
        if (firstInvalid < 0 && !IsWholeNumber(texts[row.field])) {
            firstInvalid = static_cast<int>(row.field);
        }
    }
    const auto hook = [&](int points) {
        ++outcome.curves;
        const int pointLimit = disturbed ? cr::kMaxPoints : cr::kMaxCurvePoints;
        if (points < 1 || points > pointLimit) {
            outcome.broken.push_back("curve " + std::to_string(outcome.curves) + " has " +
                                     std::to_string(points) + " points");
        }
        if (!disturbed && outcome.curves > cr::kMaxCurves) {
            outcome.broken.push_back("more than " + std::to_string(cr::kMaxCurves) + " curves");
        }
        if (outcome.curves >= cr::kAbandonAfter) {
            throw cr::Abandoned{};
        }
        if (afterCurve) {
            const int failedBefore = cr::failedRuns;
            afterCurve(outcome.curves);
            disturbed = disturbed || cr::failedRuns != failedBefore;
        }
    };
    try {
        CheckParameterTexts(texts);
        if (firstInvalid >= 0) {
            outcome.broken.push_back("field " + std::to_string(firstInvalid) +
                                     " is not a number but was accepted");
        }
        RunDrawing(texts, guarded.view, guarded.limits, hook);
    } catch (const TInvalidNumber &invalid) {
        outcome.end = TRunEnd::InvalidNumber;
        outcome.message = invalid.what();
        const int field = static_cast<int>(invalid.Field());
        // Never more than 40 characters of at most 4 bytes and "…", whatever the bytes.
        const std::string &text = texts[invalid.Field()];
        const std::string tail = "\" is not a valid number";
        const bool quotedRight = outcome.message == "\"" + QuotedText(text) + tail &&
                                 outcome.message.size() <= 1 + 4 * 40 + 3 + tail.size();
        if (field != firstInvalid || !quotedRight) {
            outcome.broken.push_back("message '" + outcome.message + "' for field " +
                                     std::to_string(field) + ", first invalid field " +
                                     std::to_string(firstInvalid));
        }
    } catch (const FloatFault &fault) {
        outcome.end = TRunEnd::Fault;
        outcome.message = fault.what();
        ++cr::failedRuns;
        if (!IsFaultText(outcome.message)) {
            outcome.broken.push_back("unknown fault text '" + outcome.message + "'");
        }
        if (firstInvalid >= 0) {
            outcome.broken.push_back("a fault, although field " + std::to_string(firstInvalid) +
                                     " is not a number");
        }
    } catch (const cr::Abandoned &) {
        outcome.end = TRunEnd::Abandoned;
        outcome.broken.push_back("the run did not end");
    } catch (const std::exception &other) {
        outcome.end = TRunEnd::Fault;
        outcome.message = other.what();
        outcome.broken.push_back(std::string("unexpected exception: ") + other.what());
    }
    guarded.CheckBitmap(outcome.broken);
    return outcome;
}
