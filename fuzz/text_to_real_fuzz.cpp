// TextToReal on arbitrary bytes. For every text: the scan stops where the number rules say, a
// malformed text yields the unsigned, unscaled integer of its digits, and a number is the decimal
// value rounded to extended (exactly so for up to 19 digits and |k| <= 27, k being the exponent
// less the digits after the point), infinite from k = 5120 on and 0 from k = -5120 down. Nothing
// is ever NaN, and only a number beyond the extended range overflows.

#include <cerrno>
#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "TextConversion.h"
#include "fault.h"
#include "fuzz_check.h"
#include "number_grammar.h"

namespace {

constexpr std::int64_t kExponentLimit = 5120;
constexpr std::size_t kExactDigits = 19;
constexpr std::int64_t kExactPower = 27;

// The C library's correctly rounded reading of sign, digits and k.
long double Reference(const TNumberShape &shape, std::int64_t k) {
    std::string text = shape.negative ? "-" : "";
    text += shape.digits.empty() ? "0" : shape.digits;
    text += 'e';
    text += std::to_string(k);
    return std::strtold(text.c_str(), nullptr);
}

// One unit in the last place of an extended value of magnitude |x| (subnormal spacing below).
long double Ulp(long double x) {
    const long double magnitude = std::fabs(x);
    if (magnitude < LDBL_MIN) {
        return LDBL_TRUE_MIN;
    }
    return std::nextafter(magnitude, HUGE_VALL) - magnitude;
}

void CheckMalformed(const TNumberShape &shape, const TTextValue &result) {
    FUZZ_CHECK(!std::signbit(result.Value), "a malformed text gives the unsigned digit integer");
    if (shape.digits.size() <= kExactDigits) {
        const std::uint64_t integer =
            shape.digits.empty() ? 0 : std::strtoull(shape.digits.c_str(), nullptr, 10);
        FUZZ_CHECK(result.Value == static_cast<long double>(integer), "digits %s, value %La",
                   shape.digits.c_str(), result.Value);
        return;
    }
    // Longer integers are accumulated digit by digit, each step rounded: one rounding error of
    // relative 2^-64 per digit at most, or infinity once the integer leaves the range.
    const long double exact = std::strtold(shape.digits.c_str(), nullptr);
    if (std::isinf(exact)) {
        FUZZ_CHECK(result.Value >= LDBL_MAX / 2, "%zu digits, value %La", shape.digits.size(),
                   result.Value);
        return;
    }
    const long double tolerance =
        static_cast<long double>(shape.digits.size()) * std::ldexp(exact, -63);
    FUZZ_CHECK(std::fabs(result.Value - exact) <= tolerance || std::isinf(result.Value),
               "%zu digits, value %La, integer %La", shape.digits.size(), result.Value, exact);
}

void CheckNumber(const TNumberShape &shape, const TTextValue &result) {
    const std::int64_t k = shape.exponent - shape.fractionDigits;
    if (k >= kExponentLimit) {
        FUZZ_CHECK(std::isinf(result.Value) && std::signbit(result.Value) == shape.negative,
                   "k = %" PRId64 ", value %La", k, result.Value);
        return;
    }
    if (k <= -kExponentLimit) {
        FUZZ_CHECK(result.Value == 0, "k = %" PRId64 ", value %La", k, result.Value);
        return;
    }
    const long double expected = Reference(shape, k);
    if (expected != 0) {
        FUZZ_CHECK(std::signbit(result.Value) == shape.negative, "value %La", result.Value);
    }
    const bool exactClass = shape.digits.size() <= kExactDigits && std::llabs(k) <= kExactPower;
    if (exactClass) {
        FUZZ_CHECK(result.Value == expected, "k = %" PRId64 ", value %La, decimal value %La", k,
                   result.Value, expected);
        return;
    }
    // Beyond that the value may lie one unit in the last place off the correctly rounded one.
    FUZZ_CHECK(std::isfinite(result.Value) || std::fabs(expected) >= LDBL_MAX,
               "value %La for a number in range (%La)", result.Value, expected);
    if (std::isinf(expected)) {
        FUZZ_CHECK(std::fabs(result.Value) == LDBL_MAX, "value %La for a number beyond the range",
                   result.Value);
        return;
    }
    FUZZ_CHECK(std::fabs(result.Value - expected) <= Ulp(expected),
               "k = %" PRId64 ", value %La, decimal value %La", k, result.Value, expected);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const TNumberShape shape = ShapeOf(text);
    TTextValue result;
    try {
        result = TextToReal(text);
    } catch (const FloatFault &fault) {
        const std::int64_t k = shape.exponent - shape.fractionDigits;
        FUZZ_CHECK(fault.Kind() == FaultKind::Overflow, "fault %s", fault.what());
        FUZZ_CHECK(shape.errorPos == 0, "a malformed text overflowed (stop at %d)", shape.errorPos);
        FUZZ_CHECK(k < kExponentLimit && std::fabs(Reference(shape, k)) >= LDBL_MAX,
                   "overflow for k = %" PRId64 " and decimal value %La", k, Reference(shape, k));
        return 0;
    }
    FUZZ_CHECK(!std::isnan(result.Value), "NaN");
    FUZZ_CHECK(result.ErrorPos == shape.errorPos, "error position %d, expected %d", result.ErrorPos,
               shape.errorPos);
    FUZZ_CHECK(result.ErrorPos >= 0 && static_cast<std::size_t>(result.ErrorPos) <= size + 1,
               "error position %d for %zu characters", result.ErrorPos, size);
    if (shape.errorPos != 0) {
        CheckMalformed(shape, result);
    } else {
        CheckNumber(shape, result);
    }
    return 0;
}
