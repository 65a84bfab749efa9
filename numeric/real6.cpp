#include "real6.h"

#include <cstring>

#include "extended.h"

// Both conversions work on the bits of the x87 80-bit format (64-bit significand with an explicit
// integer bit, 15-bit exponent with bias 16383, sign), so they are exact and cheap: the surface
// sweep converts three values per sample.

namespace {

// The x87 extended format, as stored in memory on x86 (little-endian, 10 of 16 bytes used).
struct ExtendedBits {
    std::uint64_t significand = 0; // bit 63 is the explicit integer bit
    std::uint16_t signExponent = 0; // bit 15 sign, bits 0..14 biased exponent
};

constexpr int kExtendedBias = 16383;
constexpr std::uint16_t kExtendedExponentMask = 0x7FFF;
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

// Real6 fields inside the 40-bit number of bytes 1..5.
constexpr int kFractionBits = Real6::kSignificantBits - 1;           // 39
constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << kFractionBits; // 2^39
constexpr std::uint64_t kFractionMask = kHiddenBit - 1;
constexpr std::uint64_t kSignBit = kHiddenBit; // the sign takes bit 39, where the hidden bit was
constexpr int kMaxExponentByte = 255;

// The 64-bit significand keeps its top 40 bits; the lower 24 decide the rounding.
constexpr int kDroppedBits = 64 - Real6::kSignificantBits;
constexpr std::uint64_t kDroppedMask = (std::uint64_t{1} << kDroppedBits) - 1;
constexpr std::uint64_t kHalf = std::uint64_t{1} << (kDroppedBits - 1);

static_assert(sizeof(long double) >= 10);

ExtendedBits BitsOf(long double value) {
    unsigned char raw[sizeof(long double)];
    std::memcpy(raw, &value, sizeof value);
    ExtendedBits bits;
    std::memcpy(&bits.significand, raw, sizeof bits.significand);
    std::memcpy(&bits.signExponent, raw + 8, sizeof bits.signExponent);
    return bits;
}

long double ValueOf(const ExtendedBits &bits) {
    unsigned char raw[sizeof(long double)] = {};
    std::memcpy(raw, &bits.significand, sizeof bits.significand);
    std::memcpy(raw + 8, &bits.signExponent, sizeof bits.signExponent);
    long double value;
    std::memcpy(&value, raw, sizeof value);
    return value;
}

} // namespace

Real6 Real6::FromExtended(long double value) {
    const ExtendedBits bits = BitsOf(value);
    const int biased = bits.signExponent & kExtendedExponentMask;
    const bool negative = (bits.signExponent & 0x8000) != 0;

    if (biased == kExtendedExponentMask) { // infinity or NaN (or a pseudo-infinity)
        if (bits.significand == kIntegerBit) {
            ext::Raise(FaultKind::Overflow);
        }
        ext::Raise(FaultKind::InvalidOperation);
    }
    if (biased == 0) { // zero or an extended subnormal: far below 2^-128
        return Real6{};
    }
    if ((bits.significand & kIntegerBit) == 0) { // unnormal: an invalid operand on the x87
        ext::Raise(FaultKind::InvalidOperation);
    }

    // |value| = significand * 2^(exponent - 63), significand in [2^63, 2^64).
    int exponent = biased - kExtendedBias;
    std::uint64_t significand = bits.significand >> kDroppedBits; // 40 bits, top bit set
    if ((bits.significand & kDroppedMask) >= kHalf) {                // a tie goes away from zero
        ++significand;
        if (significand == (kHiddenBit << 1)) { // carried into bit 40: 1.11..1 became 10.0
            significand = kHiddenBit;
            ++exponent;
        }
    }

    const int exponentByte = exponent + kExponentBias;
    if (exponentByte < 1) { // rounded magnitude below 2^-128: +0, whatever the sign
        return Real6{};
    }
    if (exponentByte > kMaxExponentByte) { // rounded magnitude 2^127 or more
        ext::Raise(FaultKind::Overflow);
    }

    const std::uint64_t field = (significand & kFractionMask) | (negative ? kSignBit : 0);
    Real6 result;
    result.bytes_[0] = static_cast<std::uint8_t>(exponentByte);
    for (int i = 0; i < 5; ++i) { // bytes 1..5, least significant first
        result.bytes_[static_cast<std::size_t>(i + 1)] =
            static_cast<std::uint8_t>(field >> (8 * i));
    }
    return result;
}

long double Real6::ToExtended() const {
    if (bytes_[0] == 0) {
        return 0.0L;
    }
    std::uint64_t field = 0;
    for (int i = 4; i >= 0; --i) {
        field = (field << 8) | bytes_[static_cast<std::size_t>(i + 1)];
    }
    // (1 + f / 2^39) * 2^(e - 129): the 40-bit significand moves to the top of the 64 bits.
    ExtendedBits bits;
    bits.significand = ((field & kFractionMask) | kHiddenBit) << kDroppedBits;
    const int biased = bytes_[0] - kExponentBias + kExtendedBias;
    bits.signExponent = static_cast<std::uint16_t>(biased | ((field & kSignBit) ? 0x8000 : 0));
    return ValueOf(bits);
}
