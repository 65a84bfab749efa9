#pragma once
// Extended-precision arithmetic with explicit faults.
//
// Every value the program stores is a double (or a Real6); the operations that produce one stored
// value run in the x87 80-bit format (long double, 64-bit significand) and are rounded once, to
// nearest, when the value is stored (ext::ToDouble). Each helper here performs one operation and
// throws FloatFault exactly where the floating-point unit would fault with invalid-operation,
// division-by-zero and overflow unmasked:
//
//   ext::Div(1, 0)            -> throws DivisionByZero
//   ext::Div(0, 0)            -> throws InvalidOperation
//   ext::Sub(inf, inf)        -> throws InvalidOperation
//   ext::Mul(LDBL_MAX, 2)     -> throws Overflow
//   ext::ToDouble(1e400L)     -> throws Overflow
//   ext::ToDouble(1e-400L)    -> 0.0 (underflow is silent)
//   ext::RoundToInt32(2.5L)   -> 2 (halves go to the even integer)
//   ext::RoundToInt32(0x1p31L)-> throws InvalidOperation
//   ext::Sin(0x1p63L)         -> 0 (arguments of magnitude 2^63 or more give 0)
//
// Operations on infinite operands that have a defined result (inf + 1, inf * 2) do not fault.

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "fault.h"

static_assert(LDBL_MANT_DIG == 64, "long double must be the x87 80-bit extended format");

namespace ext {

using Extended = long double;

// Nearest extended values to pi and to 1/180.
inline constexpr Extended kPi = 3.14159265358979323846264338327950288L;
inline constexpr Extended kOneOver180 = 1.0L / 180.0L;
// Sine and cosine of arguments at least this large (in magnitude) are 0.
inline constexpr Extended kTrigLimit = 0x1p63L;

[[noreturn]] void Raise(FaultKind kind);

// Slow paths, taken only when a result is not finite: decide which fault (if any) it is.
Extended CheckSum(Extended result, Extended a, Extended b);
Extended CheckProduct(Extended result, Extended a, Extended b);
Extended CheckQuotient(Extended result, Extended a, Extended b);

// x - x is 0 for every finite x and NaN for an infinity or a NaN. (Comparing |x| with LDBL_MAX
// reloads that 80-bit constant from memory at every check.)
inline bool IsFinite(Extended x) { return x - x == 0.0L; }

inline Extended Add(Extended a, Extended b) {
    const Extended r = a + b;
    return IsFinite(r) ? r : CheckSum(r, a, b);
}

inline Extended Sub(Extended a, Extended b) {
    const Extended r = a - b;
    return IsFinite(r) ? r : CheckSum(r, a, -b);
}

inline Extended Mul(Extended a, Extended b) {
    const Extended r = a * b;
    return IsFinite(r) ? r : CheckProduct(r, a, b);
}

inline Extended Div(Extended a, Extended b) {
    if (b == 0.0L) {
        return CheckQuotient(0.0L, a, b);
    }
    const Extended r = a / b;
    return IsFinite(r) ? r : CheckQuotient(r, a, b);
}

// Square root; negative arguments (not -0) are an invalid operation.
Extended Sqrt(Extended x);

// Rounds once to the nearest double (ties to even). A finite value beyond the double range
// overflows; a value below it becomes a subnormal or 0 silently.
inline double ToDouble(Extended x) {
    const double r = static_cast<double>(x);
    if (std::fabs(r) <= DBL_MAX || !IsFinite(x)) {
        return r;
    }
    Raise(FaultKind::Overflow);
}

// The store RoundToInt32 rounds with, without the range test: x rounded to the nearest 64-bit
// integer (halves to even), or -2^63 for NaN, an infinity and anything from 2^63 on.
inline std::int64_t RoundToInt64Unchecked(Extended x) {
    std::int64_t n;
    asm("fistpll %0" : "=m"(n) : "t"(x) : "st");
    return n;
}

inline bool IsInt32(std::int64_t n) { return n >= -0x80000000LL && n <= 0x7FFFFFFFLL; }

// Rounds to the nearest 32-bit integer, an exact half to the even one. Out of range (or NaN) is
// an invalid operation: 2^31 - 0.6 gives 2^31 - 1, 2^31 - 0.5 faults.
//
// One x87 store does the rounding, in the unit's round-to-nearest-even mode: to a 64-bit integer,
// which holds every in-range result exactly and turns anything it cannot hold (NaN, infinity,
// 2^63 and beyond) into the "integer indefinite" -2^63, out of range like them. The standard
// library has no inline equivalent: std::llrint is a call into libm whose result out of range is
// unspecified, and std::rint (frndint) followed by a range test took 70 instead of 15 us for the
// 10000 pixel coordinates of a default Start.
inline std::int32_t RoundToInt32(Extended x) {
    const std::int64_t n = RoundToInt64Unchecked(x);
    if (!IsInt32(n)) {
        Raise(FaultKind::InvalidOperation);
    }
    return static_cast<std::int32_t>(n);
}

// Degrees to radians: (pi * x) * (1/180), both constants extended.
inline Extended Rad(Extended degrees) { return Mul(Mul(kPi, degrees), kOneOver180); }

// Sine and cosine, correct to the extended format; 0 for |x| >= 2^63.
Extended Sin(Extended x);
Extended Cos(Extended x);

} // namespace ext
