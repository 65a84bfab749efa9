#pragma once
// The eleven drawing parameters: from the texts of the panel's edits to the numbers a drawing
// uses, and the derived upper window limit that keeps the picture's proportions.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Draw3D.h"
#include "Fields.h"
#include "real6.h"

// The function limits: the sampled rectangle of the x-y plane, written by ReadParameters, read
// by the sweep. Start's runs share one (the panel's), so that a run started while another is
// drawing leaves it the limits it read; a frame has one of its own.
struct TFunctionLimits {
    double BoundX1 = 0.0;
    double BoundX2 = 0.0;
    double BoundY1 = 0.0;
    double BoundY2 = 0.0;
};

// A field whose text is not a number. what() is the user's message: "TEXT" is not a valid number.
class TInvalidNumber : public std::runtime_error {
  public:
    TInvalidNumber(TParameter field, const std::string &text);

    TParameter Field() const { return field_; }

    // The text as it was given, for a message worded elsewhere.
    const std::string &Text() const { return text_; }

  private:
    TParameter field_;
    std::string text_;
};

// The text without the blanks (spaces) before and after it: "  2.5 " -> "2.5", "   " -> "".
std::string_view TrimBlanks(std::string_view text);

// Whether a text is wholly a number, blanks before or after it allowed; never faults:
//   "2.5" -> true   " -2.5 " -> true   "1e5000" -> true   "-3,8" -> false   "" -> false
//   "\t1" -> false
bool IsNumberText(std::string_view text);

// Throws TInvalidNumber for the first text, in reading order, that is not wholly a number. Reads
// no value, so it never faults.
void CheckParameterTexts(const TParameterTexts &texts);

// Reads every text in order into its target, each written before the next text is read:
// window limits (into the view) and function limits (into `limits`) through Real6 to double, the
// distance straight to double, the angles to Real6. Throws FloatFault(Overflow) for a value out
// of its type's range; the targets before it keep their new values. The texts must have passed
// CheckParameterTexts.
//   defaults -> WinX1 = -3.7999999999992724, WinY2 = 1.6700000000000728, Dist = 7
void ReadParameters(const TParameterTexts &texts, TDraw3D &view, TFunctionLimits &limits,
                    Real6 &Alfa, Real6 &Beta, std::int32_t &errorPos);

// The upper y limit that gives the window from x1 to x2 and up from y1 the proportions of a
// client area clientWidth x clientHeight: y1 + clientHeight (x2 - x1) / clientWidth, every step
// extended, rounded once. Faults as the arithmetic does (inf - inf, inf * 0, x / 0, overflow).
//   (-3.8, 3.2, -3, 750, 500) -> 1.6666666666666667    (-4, 4, -3, 750, 500) -> 2.3333333333333335
double UpperWindowY(double x1, double x2, double y1, int clientWidth, int clientHeight);

// The text of the upper y limit for the texts of the lower and upper x and the lower y, as the
// panel shows it (four places, two decimals); nullopt when one of them is not wholly a number.
// Reads them in order and faults as UpdateWindowLimits does.
//   ("-3.8", "3.2", "-3", 750 x 500) -> "1.67"     ("-4,", "4", "-3", 750 x 500) -> nullopt
std::optional<std::string> UpperYText(std::string_view x1, std::string_view x2, std::string_view y1,
                                      int clientWidth, int clientHeight);

// Recomputes the view's window limits from the lower and upper x and the lower y and the view's
// client size, so that the window has the view's proportions (UpperWindowY); returns the text of
// the upper y limit (UpperYText). Each limit is written before the next text is read.
//   ("-3.8", "3.2", "-3", 750 x 500) -> "1.67"     ("-4", "4", "-3", 750 x 500) -> "2.33"
// Returns nullopt and changes nothing when one of the texts is not wholly a number. Otherwise
// reads them in order and faults as the arithmetic does (overflow beyond the double range,
// inf - inf, inf * 0, x / 0).
std::optional<std::string> UpdateWindowLimits(TDraw3D &view, std::string_view x1,
                                              std::string_view x2, std::string_view y1,
                                              int clientWidth, int clientHeight);
