#pragma once
// Ticks at round numbers: for a range lo..hi, the values 1, 2 or 5 times a power of ten that a
// scale of that range is marked with, and their texts.
//
// The step is the smallest of ..., 0.1, 0.2, 0.5, 1, 2, 5, 10, ... that puts at most eight ticks
// inside the closed range; that gives four to eight everywhere except where a step of 2·10^k
// would give nine and 5·10^k gives three: there it is three (a label fewer beats labels that
// crowd). Every tick is a whole multiple of the step.
//
//   0 .. 1           -> 0, 0.2, 0.4, 0.6, 0.8, 1.0               (step 0.2, one decimal)
//   0 .. 7.99        -> 0, 1, ..., 7                             (step 1)
//   0 .. 8           -> 0, 2, 4, 6, 8                            (step 1 would give nine)
//   -2.5 .. 2.5      -> −2, −1, 0, 1, 2
//   0 .. 0.3         -> 0, 0.05, 0.10, 0.15, 0.20, 0.25, 0.30    (step 0.05, two decimals)
//   3 .. 3           -> 3                     (a zero-width range: one tick, its shortest text)
//   1 .. 19          -> 5, 10, 15                                (nine or three: three)
//
// Texts: the decimal digits of the multiple, never a float's digits, so 0.3 reads "0.3" and not
// "0.30000000000000004"; every tick of one range has the same number of decimals (that of the
// step), so all texts of a range differ; zero reads "0" (never "-0" or "0.0"); a negative value
// starts with the minus sign U+2212 ("−0.5"), never a hyphen. A value is the double nearest to
// its text. Huge and tiny ranges keep plain decimals ("500000000000", "0.000000001");
// ShortTickLabel gives the exponent form for a label that does not fit.
//
// A range with an infinite or NaN end has no ticks. lo > hi is read as hi..lo.
//
// Costs: a range's ticks take some dozen conversions between decimal text and doubles, a couple
// of microseconds; the last eight ranges asked for (on each thread) are kept, so asking again
// costs a copy.

#include <string>
#include <vector>

struct TTicks {
    std::vector<double> values;      // increasing
    std::vector<std::string> labels; // one per value, UTF-8
    int decimals = 0;                // digits after the point in every label but "0"
};

TTicks TicksFor(double lo, double hi);

// The minus sign the labels use, U+2212 in UTF-8.
inline constexpr const char *kMinusSign = "\xE2\x88\x92";

// A shorter text of the same value where exponent form is shorter than `label`
// ("2500000" -> "2.5e6", "−0.00001" -> "−1e−5"); else `label` itself.
std::string ShortTickLabel(double value, const std::string &label);

// The range lo..hi of a picture's heights as text, each end written as the labels write
// numbers (the minus sign, plain decimals, zero as "0") to one decimal more than the ticks of
// the range have, with the zeros after the last digit left out:
//   -0.6187 .. 1       -> "−0.62", "1"      (ticks 0.2 apart: one decimal, so two here)
//   0.004 .. 7.96      -> "0", "8"          (ticks 1 apart)
//   3 .. 3             -> "3", "3"
//   -0.0001 .. 0.0001  -> "−0.0001", "0.0001"
struct TRangeTexts {
    std::string lo;
    std::string hi;
};

TRangeTexts RangeTexts(double lo, double hi);
