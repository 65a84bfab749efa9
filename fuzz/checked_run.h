#pragma once
// One press of Start without a window, from any eleven texts, checked for what holds whatever
// the texts are:
//  - the run draws, or ends with exactly one known message: `"TEXT" is not a valid number` (TEXT
//    shortened to its first 40 characters and "…" when longer) for
//    the first field, in reading order, that is not wholly a number (before any fault, as the
//    texts are checked before any is read), or one of the three floating-point fault texts; no
//    other exception escapes (no std::out_of_range from a row lookup, for one);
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

    tk::Bitmap &Bitmap() { return view.Image->GetPicture().GetBitmap(); }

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
        RunDrawing(texts, guarded.view, hook);
    } catch (const TInvalidNumber &invalid) {
        outcome.end = TRunEnd::InvalidNumber;
        outcome.message = invalid.what();
        const int field = static_cast<int>(invalid.Field());
        // The text is quoted whole up to 40 characters, beyond that by its start and "…".
        const std::string &text = texts[invalid.Field()];
        const std::string tail = "\" is not a valid number";
        const auto characters = std::count_if(text.begin(), text.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        });
        const bool quotedRight = characters <= 40
                                     ? outcome.message == "\"" + text + tail
                                     : outcome.message.ends_with("\xE2\x80\xA6" + tail) &&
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
