// The Real6 conversions on arbitrary six-byte patterns, doubles and extended values.
//
//  - bytes: widening is exact (the value the layout describes) and converting back gives the same
//    bytes, all six zero when the exponent byte is 0;
//  - doubles and extended values: the result is the value rounded to 40 significant bits, a tie
//    away from zero, +0 below 2^-128, "Floating point overflow" from 2^127 on (infinities too),
//    "Invalid floating point operation" for NaN; so it lies within 2^-40 relative of the input,
//    is never -0, and survives a round trip through double unchanged.
//
// The first input byte chooses the kind; the bytes after it are the value.

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

#include "fault.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "real6.h"

namespace {

constexpr int kBias = 129;
constexpr int kFractionBits = 39;

// The value a six-byte pattern stands for, read straight from the layout.
long double ValueOfBytes(const Real6::Bytes &b) {
    if (b[0] == 0) {
        return 0;
    }
    std::uint64_t field = 0;
    for (int i = 5; i >= 1; --i) {
        field = field << 8 | b[static_cast<std::size_t>(i)];
    }
    const std::uint64_t fraction = field & ((std::uint64_t{1} << kFractionBits) - 1);
    const bool negative = (field >> kFractionBits) != 0;
    const long double magnitude =
        std::ldexp(static_cast<long double>((std::uint64_t{1} << kFractionBits) | fraction),
                   b[0] - kBias - kFractionBits);
    return negative ? -magnitude : magnitude;
}

struct Expected {
    std::optional<FaultKind> fault;
    long double value = 0;
};

// x rounded to 40 significant bits, ties away from zero, with the range rules applied.
Expected Rounded(long double x) {
    if (std::isnan(x)) {
        return {FaultKind::InvalidOperation};
    }
    if (std::isinf(x)) {
        return {FaultKind::Overflow};
    }
    if (x == 0) {
        return {};
    }
    int exponent = 0;
    const long double fraction = std::frexp(std::fabs(x), &exponent); // [0.5, 1)
    const long double scaled = std::ldexp(fraction, 40);              // [2^39, 2^40), exact
    const long double below = std::floor(scaled);
    const long double kept = scaled - below >= 0.5L ? below + 1 : below;
    const long double magnitude = std::ldexp(kept, exponent - 40);
    if (magnitude < 0x1p-128L) {
        return {};
    }
    if (magnitude >= 0x1p127L) {
        return {FaultKind::Overflow};
    }
    return {std::nullopt, x < 0 ? -magnitude : magnitude};
}

void CheckConversion(long double x) {
    const Expected expected = Rounded(x);
    std::optional<Real6> result;
    std::optional<FaultKind> fault;
    try {
        result = Real6::FromExtended(x);
    } catch (const FloatFault &f) {
        fault = f.Kind();
    }
    FUZZ_CHECK(fault == expected.fault, "%La: fault %d, expected %d", x,
               fault ? static_cast<int>(*fault) : -1,
               expected.fault ? static_cast<int>(*expected.fault) : -1);
    if (!result) {
        return;
    }
    const long double widened = result->ToExtended();
    FUZZ_CHECK(widened == expected.value, "%La became %La, expected %La", x, widened,
               expected.value);
    FUZZ_CHECK(!std::signbit(widened) || widened != 0, "%La became -0", x);
    FUZZ_CHECK(widened == 0 || std::fabs(widened - x) <= std::ldexp(std::fabs(x), -40),
               "%La became %La, more than 2^-40 relative away", x, widened);
    FUZZ_CHECK(Real6::FromDouble(result->ToDouble()) == *result, "%La: round trip through double",
               x);
}

void CheckBytes(const Real6::Bytes &bytes) {
    const Real6 r = Real6::FromBytes(bytes);
    const long double value = ValueOfBytes(bytes);
    FUZZ_CHECK(r.ToExtended() == value, "widened to %La, the layout says %La", r.ToExtended(),
               value);
    FUZZ_CHECK(static_cast<long double>(r.ToDouble()) == value, "double %a, the layout says %La",
               r.ToDouble(), value);
    const Real6::Bytes back = Real6::FromExtended(r.ToExtended()).GetBytes();
    const Real6::Bytes expected = bytes[0] == 0 ? Real6::Bytes{} : bytes;
    FUZZ_CHECK(back == expected, "round trip of %La changed the bytes", value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const std::uint8_t kind = data[0] % 3;
    ++data;
    --size;
    if (kind == 0 && size >= 6) {
        Real6::Bytes bytes;
        std::memcpy(bytes.data(), data, bytes.size());
        CheckBytes(bytes);
    } else if (kind == 1 && size >= sizeof(double)) {
        double d = 0;
        std::memcpy(&d, data, sizeof d);
        CheckConversion(d);
    } else if (kind == 2 && size >= kExtendedBytes) {
        CheckConversion(ExtendedOf(data));
    }
    return 0;
}
