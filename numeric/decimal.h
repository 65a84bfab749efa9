#pragma once
// Exact decimal numbers: the value of a number text as it is written, and sums and whole
// multiples of such values, worked out digit by digit and written out in full. No rounding
// anywhere, so that a sum of texts reads back as the texts' exact sum.

#include <cstddef>
#include <cstdint>
#include <string>

// (negative ? -1 : 1) * digits * 10^exponent, the digits most significant first.
struct TDecimal {
    bool negative = false;
    std::string digits;
    std::int64_t exponent = 0;
};

// The same value with no leading or trailing zeros in its digits; zero has no digits, no sign
// and the exponent 0:
//   (false, "02500", -2) -> (false, "25", 0)    (true, "000", 5) -> (false, "", 0)
TDecimal Normalised(const TDecimal &decimal);

// decimal * k for k >= 0, normalised: ("25", -1) * 3 -> ("75", -1)   ("5", 0) * 0 -> zero
TDecimal Times(const TDecimal &decimal, int k);

// a + b, normalised; both must be normalised. Throws std::length_error when putting both on the
// smaller exponent would take more than `maxDigits` zeros:
//   ("3", 1) + ("25", -1) -> ("325", -1)    ("1", 0) + (-, "1", 0) -> zero
TDecimal Sum(const TDecimal &a, const TDecimal &b, std::size_t maxDigits);

// In full: "-" for a value below zero, the integer digits ("0" when there are none), then "."
// and the fraction when there is one; no exponent. Throws std::length_error when that would be
// longer than `maxLength` characters:
//   ("325", -1) -> "32.5"    (-, "5", -3) -> "-0.005"    ("3", 2) -> "300"    zero -> "0"
std::string PlainText(const TDecimal &decimal, std::size_t maxLength);
