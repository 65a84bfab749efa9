#include "TextConversion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "extended.h"

// ---------------------------------------------------------------------------------------------
// TextToReal
//
// Two stages: a scan that only records positions and counts (no floating point), and an
// evaluation. A malformed text costs the scan plus one pass over its digits and never faults.
//
// Rounding of a well-formed text:
//  - at most 19 digits and |k| <= 27 (k = exponent - digits after the point): the digits
//    accumulated exactly (they fit in 64 bits) and one multiplication by 10^k or one
//    division by 10^-k, both exact powers; so the result is the decimal value rounded once.
//  - otherwise: the decimal value correctly rounded to extended, by the
//    C library's strtold on the digits and k (glibc rounds exactly for any number of digits).
//    This agrees with the first rule where both apply and keeps texts of thousands of digits
//    sane: "1" followed by 6000 zeros and "e-5119" is 10^881, not an overflow of the
//    accumulation (which would overflow after 4933 digits).
//    Only a true value beyond the extended range faults with Overflow; one below it becomes a
//    subnormal or 0 silently.
//  - k >= 5120 gives infinity and k <= -5120 gives 0, whatever the digits (also none or zeros).
//    So a text with 5120 or more digits after the point and no exponent is 0.
//  - no digits or only zeros, with k in range, give 0 (never 0 * infinity).
//  - the sign comes last: "-0" and "-1e-6000" give -0.
//
// A malformed text yields the integer of the digits read before the stop, accumulated digit
// by digit (v := 10 v + digit, rounded in extended at each step). It never faults: an integer
// beyond the extended range (more than 4932 digits) saturates to +infinity.
//
// Safety: any byte is an ordinary character (no locale, no <cctype> on signed chars); the exponent
// is accumulated with saturation so no integer overflows; error positions beyond the 32-bit range
// (texts over 2 GiB) saturate to INT32_MAX.
// ---------------------------------------------------------------------------------------------

namespace {

using ext::Extended;

// k at or beyond this magnitude: infinity (k > 0) or 0 (k < 0), whatever the digits.
constexpr std::int64_t kExponentLimit = 5120;
// Up to this many digits the accumulated integer is exact (10^19 - 1 < 2^64).
constexpr std::size_t kExactDigits = 19;
// 10^k is exact in extended up to k = 27 (5^27 < 2^64).
constexpr int kMaxExactPower = 27;

constexpr std::array<Extended, kMaxExactPower + 1> MakePowersOfTen() {
    std::array<Extended, kMaxExactPower + 1> powers{};
    powers[0] = 1.0L;
    for (std::size_t i = 1; i < powers.size(); ++i) {
        powers[i] = powers[i - 1] * 10.0L; // exact: every product fits in 64 bits
    }
    return powers;
}

constexpr std::array<Extended, kMaxExactPower + 1> kPowersOfTen = MakePowersOfTen();
static_assert(kPowersOfTen[27] == 1e27L);

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr int DigitValue(char c) { return c - '0'; }

struct Scan {
    bool wellFormed = false;
    std::size_t stop = 0; // index of the first unusable character (text size: ended early)
    bool negative = false;
    std::size_t mantissaBegin = 0; // [begin, end): digits with at most one point
    std::size_t mantissaEnd = 0;
    std::size_t fractionDigits = 0;
    std::int64_t exponent = 0; // saturated to +/-(text size + 2 * kExponentLimit)
};

Scan ScanNumber(std::string_view text) {
    const std::size_t n = text.size();
    Scan s;
    std::size_t i = 0;
    while (i < n && text[i] == ' ') { // blanks: the space only, a tab is an ordinary character
        ++i;
    }
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        s.negative = text[i] == '-';
        ++i;
    }
    s.mantissaBegin = s.mantissaEnd = i;
    s.stop = i;
    if (i == n) { // empty, or only blanks and a sign: error at length + 1
        return s;
    }
    while (i < n && IsDigit(text[i])) {
        ++i;
    }
    if (i < n && text[i] == '.') {
        ++i;
        const std::size_t fractionBegin = i;
        while (i < n && IsDigit(text[i])) {
            ++i;
        }
        s.fractionDigits = i - fractionBegin;
    }
    s.mantissaEnd = i;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool exponentNegative = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            exponentNegative = text[i] == '-';
            ++i;
        }
        if (i == n || !IsDigit(text[i])) { // an exponent needs at least one digit
            s.stop = i;
            return s;
        }
        // Saturating well past any k that matters: with |exponent| at the limit, |k| is still
        // at least 2 * kExponentLimit, since there are at most n digits after the point.
        const std::int64_t limit = static_cast<std::int64_t>(n) + 2 * kExponentLimit;
        std::int64_t exponent = 0;
        while (i < n && IsDigit(text[i])) {
            exponent = exponent >= limit / 10 ? limit : exponent * 10 + DigitValue(text[i]);
            ++i;
        }
        s.exponent = exponentNegative ? -exponent : exponent;
    }
    s.stop = i;
    s.wellFormed = i == n;
    return s;
}

// The integer of the digits in [begin, end), skipping the point: v := 10 v + digit, each step
// rounded to extended; saturates to +infinity without a fault.
Extended AccumulateDigits(std::string_view text, std::size_t begin, std::size_t end) {
    Extended v = 0.0L;
    for (std::size_t i = begin; i < end; ++i) {
        if (IsDigit(text[i])) {
            v = v * 10.0L + static_cast<Extended>(DigitValue(text[i]));
        }
    }
    return v;
}

// The value of a well-formed text, before the sign.
Extended Evaluate(std::string_view text, const Scan &s) {
    const std::int64_t k = s.exponent - static_cast<std::int64_t>(s.fractionDigits);
    if (k >= kExponentLimit) {
        return HUGE_VALL;
    }
    if (k <= -kExponentLimit) {
        return 0.0L;
    }

    // The significant digits: leading zeros (and the point) do not change the integer.
    std::string digits;
    std::size_t i = s.mantissaBegin;
    while (i < s.mantissaEnd && (text[i] == '0' || text[i] == '.')) {
        ++i;
    }
    for (; i < s.mantissaEnd; ++i) {
        if (text[i] != '.') {
            digits.push_back(text[i]);
        }
    }
    if (digits.empty()) { // no digits or only zeros
        return 0.0L;
    }

    if (digits.size() <= kExactDigits && k >= -kMaxExactPower && k <= kMaxExactPower) {
        std::uint64_t integer = 0; // exact: below 10^19
        for (const char c : digits) {
            integer = integer * 10 + static_cast<std::uint64_t>(DigitValue(c));
        }
        const auto v = static_cast<Extended>(integer);
        return k >= 0 ? ext::Mul(v, kPowersOfTen[static_cast<std::size_t>(k)])
                      : ext::Div(v, kPowersOfTen[static_cast<std::size_t>(-k)]);
    }

    // Correctly rounded by the C library: plain digits and an exponent, no point, so the locale
    // has nothing to say.
    digits.push_back('e');
    digits += std::to_string(k);
    const Extended v = std::strtold(digits.c_str(), nullptr);
    if (!ext::IsFinite(v)) {
        ext::Raise(FaultKind::Overflow); // a true value beyond the extended range
    }
    return v; // below the range: a subnormal or 0, silently
}

std::int32_t Position(std::size_t index) { // 1-based, saturated to the 32-bit range
    constexpr auto kMax = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int32_t>(std::min(index, kMax - 1) + 1);
}

} // namespace

TTextValue TextToReal(std::string_view text) {
    const Scan s = ScanNumber(text);
    TTextValue result;
    if (!s.wellFormed) {
        result.ErrorPos = Position(s.stop);
        result.Value = AccumulateDigits(text, s.mantissaBegin, std::min(s.stop, s.mantissaEnd));
        return result;
    }
    const Extended v = Evaluate(text, s);
    result.Value = s.negative ? -v : v;
    return result;
}

std::int32_t TextErrorPos(std::string_view text) {
    const Scan s = ScanNumber(text);
    return s.wellFormed ? 0 : Position(s.stop);
}

std::size_t NumberLength(std::string_view text) {
    if (text.empty() || text[0] == ' ' || text[0] == '+' || text[0] == '-') {
        return 0;
    }
    const Scan s = ScanNumber(text);
    const std::string_view mantissa = text.substr(0, s.mantissaEnd);
    const std::size_t points = mantissa.find('.') == std::string_view::npos ? 0 : 1;
    if (mantissa.size() == points) { // no digit: "." or nothing
        return 0;
    }
    // The scan stops after the exponent's last digit, or at the character that an exponent
    // letter or its sign leaves without a digit.
    const bool exponentRead = s.stop > s.mantissaEnd && IsDigit(text[s.stop - 1]);
    return exponentRead ? s.stop : s.mantissaEnd;
}

std::optional<TDecimal> DecimalOfText(std::string_view text) {
    const Scan s = ScanNumber(text);
    if (!s.wellFormed) {
        return std::nullopt;
    }
    TDecimal decimal;
    decimal.negative = s.negative;
    for (std::size_t i = s.mantissaBegin; i < s.mantissaEnd; ++i) {
        if (text[i] != '.') {
            decimal.digits += text[i];
        }
    }
    decimal.exponent = s.exponent - static_cast<std::int64_t>(s.fractionDigits);
    return decimal;
}

// ---------------------------------------------------------------------------------------------
// RealToText
// ---------------------------------------------------------------------------------------------

namespace {

// Significant digits of the decimal expansion on which the rounding decides.
constexpr int kExpansionDigits = 18;
constexpr int kMaxDecimals = 18;
// Padding goes no wider than this, which bounds the text for any width asked (a longer number
// is never cut).
constexpr int kMaxWidth = 255;
// A magnitude below this is expanded as magnitude * 10^17, rounded to an integer.
constexpr Extended kSmallMagnitude = 10.0L;
constexpr Extended kTenTo17 = kPowersOfTen[kExpansionDigits - 1];

// A decimal expansion: the value is 0.digits * 10^pointPos, i.e. the first pointPos digits form
// the integer part (pointPos >= 1 here).
struct Expansion {
    std::string digits;
    std::size_t pointPos = 0;
};

Expansion Expand(Extended magnitude) {
    Expansion e;
    if (magnitude < kSmallMagnitude) {
        // magnitude * 10^17 in extended, then to an integer, halves to even (the current
        // rounding mode is to nearest): 18 digits, the units digit first.
        const Extended scaled = std::nearbyint(magnitude * kTenTo17);
        const auto integer = static_cast<std::uint64_t>(scaled); // below 10^18 + 1
        char buf[32];
        std::snprintf(buf, sizeof buf, "%018llu", static_cast<unsigned long long>(integer));
        e.digits = buf;
        e.pointPos = e.digits.size() - (kExpansionDigits - 1); // 1, or 2 when it reached 10^18
        return e;
    }
    // 18 significant digits, exactly rounded by glibc's printf: d.ddddddddddddddddde+X.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*Le", kExpansionDigits - 1, magnitude);
    const std::string text = buf;
    const std::size_t ePos = text.find('e');
    e.digits = text.substr(0, 1) + text.substr(2, ePos - 2);
    e.pointPos = static_cast<std::size_t>(std::atoi(text.c_str() + ePos + 1)) + 1;
    return e;
}

} // namespace

// Decimals outside 0..18 are taken as the nearest of them; width is clamped to 255. NaN gives
// "Nan" and the infinities "+Inf" and "-Inf", padded like any other text.
std::string RealToText(long double value, int width, int decimals) {
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    width = std::min(width, kMaxWidth);
    std::string text;
    if (std::isnan(value)) {
        text = "Nan";
    } else if (std::isinf(value)) {
        text = value > 0 ? "+Inf" : "-Inf";
    } else {
        Expansion e = Expand(std::fabs(value));
        const std::size_t keep = e.pointPos + static_cast<std::size_t>(decimals);
        if (e.digits.size() < keep) { // an expansion shorter than the decimals: exact zeros
            e.digits.append(keep - e.digits.size(), '0');
        }
        // The first dropped digit alone decides: 5 or more rounds the magnitude up.
        const bool roundUp = e.digits.size() > keep && e.digits[keep] >= '5';
        e.digits.resize(keep);
        if (roundUp) {
            std::size_t i = keep;
            while (i > 0 && e.digits[i - 1] == '9') {
                e.digits[--i] = '0';
            }
            if (i > 0) {
                ++e.digits[i - 1];
            } else { // 9.999 -> 10.00: the carry adds a digit
                e.digits.insert(e.digits.begin(), '1');
                ++e.pointPos;
            }
        }
        std::string integer = e.digits.substr(0, e.pointPos);
        const std::size_t firstNonZero = integer.find_first_not_of('0');
        integer = firstNonZero == std::string::npos ? "0" : integer.substr(firstNonZero);

        if (std::signbit(value)) { // even when the rounded magnitude is 0: -0.004 -> -0.00
            text.push_back('-');
        }
        text.append(integer);
        if (decimals > 0) {
            text.push_back('.');
            text.append(e.digits, e.pointPos);
        }
    }
    if (width > 0 && text.size() < static_cast<std::size_t>(width)) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    }
    return text;
}
