#pragma once
// Conversions between the texts of the panel's edits and numbers.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "decimal.h"

struct TTextValue {
    long double Value = 0.0L;  // extended result
    std::int32_t ErrorPos = 0; // 0 when the whole text was used, else the 1-based position of
                               // the first character that could not be used
};

// Reads a decimal number: leading spaces, optional sign, digits with an optional point and an
// optional exponent. Examples (value, error position):
//   "2.5" -> (2.5, 0)     "  -2.5" -> (-2.5, 0)   "-2.5 " -> (25, 5)   "-3,8" -> (3, 3)
//   "1.2.3" -> (12, 4)    "3e1" -> (30, 0)        "3e" -> (3, 3)       "- 2" -> (0, 2)
//   "-" -> (0, 2)         "" -> (0, 1)            "." -> (0, 0)        "1e5120" -> (inf, 0)
// On an error the value is the integer of the digits read so far, unsigned and unscaled.
// Throws FloatFault(Overflow) for a well-formed number beyond the extended range.
TTextValue TextToReal(std::string_view text);

// The error position TextToReal gives for `text`, found without forming the value, so it never
// faults: "1e5000" -> 0, "-3,8" -> 3, "" -> 1.
std::int32_t TextErrorPos(std::string_view text);

// The length of the number that `text` begins with, by TextToReal's rules, for a number that
// stands within a longer text (a formula): digits with an optional point, at least one digit,
// then an optional exponent that has digits. No blank or sign before it; an exponent letter
// without digits after it is not part of it.
//   "2.5*x" -> 3   "5." -> 2   ".5" -> 2   "2e-3+x" -> 4   "2e" -> 1   "2e+x" -> 1
//   "." -> 0       "e5" -> 0   "-1" -> 0   " 1" -> 0       "1.2.3" -> 3
std::size_t NumberLength(std::string_view text);

// The exact value of a text TextToReal reads whole: (negative ? -1 : 1) * digits * 10^exponent,
// the digits as written with the point taken out (leading zeros kept; none for "." or "e5").
//   "-2.50" -> (true, "250", -2)   "3e1" -> (false, "3", 1)   ".5e-1" -> (false, "5", -2)
//   "2.5 " -> nullopt (as TextToReal, it takes no trailing blank)
// An exponent beyond the size of the text plus 10240 is cut to that (a text's value is then an
// overflow or 0 to TextToReal anyway).
std::optional<TDecimal> DecimalOfText(std::string_view text);

// Formats a value with `decimals` decimals, padded with leading blanks to `width`:
//   RealToText(1.6666666666666667, 4, 2) -> "1.67"   RealToText(-0.004, 4, 2) -> "-0.00"
//   RealToText(0.125, 4, 2) -> "0.13"   RealToText(2.675, 4, 2) -> "2.67" (the double is below)
//   RealToText(inf, 4, 2) -> "+Inf"
std::string RealToText(long double value, int width, int decimals);
