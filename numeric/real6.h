#pragma once
// Real6: a real number in six bytes with 40 significant bits.
//
// Byte 0 is the exponent e (bias 129); bytes 1..5, read as a 40-bit little-endian number, hold
// the 39-bit fraction f in bits 0..38 and the sign in bit 39. e = 0 means 0; otherwise the value
// is (-1)^s * (1 + f / 2^39) * 2^(e - 129). No infinities, NaN, subnormals or negative zero.
//
//   Real6::FromExtended(1)     -> bytes 81 00 00 00 00 00
//   Real6::FromExtended(-2.5)  -> bytes 82 00 00 00 00 A0
//   Real6::FromExtended(0.1)   -> bytes 7D CD CC CC CC 4C, widening to 0.10000000000002274
//   Real6::FromExtended(2^-129)-> all bytes 0 (magnitudes below 2^-128 become +0)
//   Real6::FromExtended(2^127 - 2^86) -> throws FloatFault(Overflow), as does infinity
//
// Conversion rounds the magnitude to 40 significant bits, a tie going away from zero. Widening
// to double or extended is exact.

#include <array>
#include <bit>
#include <cstdint>

class Real6 {
  public:
    using Bytes = std::array<std::uint8_t, 6>;

    Real6() = default; // zero

    // Magnitudes from here on round to 2^127 and overflow; every double below converts.
    static constexpr double kOverflowFrom = 0x1p127 - 0x1p86;

    // Rounds to 40 significant bits; throws FloatFault(Overflow) from 2^127 - 2^86 on
    // (infinity included) and FloatFault(InvalidOperation) for NaN.
    static Real6 FromExtended(long double value);

    // The same rounding of a double, read from its bits (no trip through the x87 unit's memory
    // image, which stalls store forwarding).
    static Real6 FromDouble(double value);

    // FromDouble(value).ToDouble() in one step, on the double's bits: the sweep rounds every sample
    // of the built-in function so. The 13 bits below the kept 39 of the fraction round the
    // magnitude, a tie away from zero (a carry out of the fraction raises the exponent), and the
    // result's exponent decides zero or overflow as FromDouble's does.
    static double RoundDouble(double value) {
        constexpr std::uint64_t kDropped = std::uint64_t{1} << 13;
        constexpr std::uint64_t kSign = std::uint64_t{1} << 63;
        constexpr std::uint64_t kExponentAll = 0x7FF;
        // Double biased exponents of the magnitudes a Real6 holds: 2^-128 up to below 2^127.
        constexpr std::uint64_t kLowestExponent = 1023 - 128;
        constexpr std::uint64_t kHighestExponent = 1023 + 126;
        const auto bits = std::bit_cast<std::uint64_t>(value);
        if (((bits >> 52) & kExponentAll) == kExponentAll) {
            RaiseNotFinite(bits);
        }
        const std::uint64_t magnitude = ((bits & ~kSign) + kDropped / 2) & ~(kDropped - 1);
        const std::uint64_t exponent = magnitude >> 52;
        if (exponent < kLowestExponent) { // below 2^-128 (zero and subnormals too): +0
            return 0.0;
        }
        if (exponent > kHighestExponent) {
            RaiseOverflow();
        }
        return std::bit_cast<double>(magnitude | (bits & kSign));
    }

    // The stored bytes, taken as they are (any exponent byte of 0 means zero).
    static Real6 FromBytes(const Bytes &bytes) {
        Real6 r;
        r.bytes_ = bytes;
        return r;
    }

    const Bytes &GetBytes() const { return bytes_; }

    double ToDouble() const; // exact: every Real6 is a double

    long double ToExtended() const { return ToDouble(); }

    friend bool operator==(const Real6 &, const Real6 &) = default;

    static constexpr int kExponentBias = 129;
    static constexpr int kSignificantBits = 40;

  private:
    [[noreturn]] static void RaiseNotFinite(std::uint64_t bits); // as FromDouble: inf or NaN
    [[noreturn]] static void RaiseOverflow();

    Bytes bytes_{};
};
