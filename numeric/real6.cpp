#include "real6.h"

#include <bit>
#include <cstring>

#include "extended.h"

// Both conversions work on the bits of the x87 80-bit format (64-bit significand with an explicit
// integer bit, 15-bit exponent with bias 16383, sign), so they are exact and cheap: the surface
// sweep converts three values per sample.

namespace {

// The x87 extended format, as stored in memory on x86 (little-endian, 10 of 16 bytes used).
struct ExtendedBits {
    std::uint64_t significand = 0;  // bit 63 is the explicit integer bit
    std::uint16_t signExponent = 0; // bit 15 sign, bits 0..14 biased exponent
};

constexpr int kExtendedBias = 16383;
constexpr std::uint16_t kExtendedExponentMask = 0x7FFF;
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

// Real6 fields inside the 40-bit number of bytes 1..5.
constexpr int kFractionBits = Real6::kSignificantBits - 1;              // 39
constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << kFractionBits; // 2^39
constexpr std::uint64_t kFractionMask = kHiddenBit - 1;
constexpr std::uint64_t kSignBit = kHiddenBit; // the sign takes bit 39, where the hidden bit was
constexpr int kMaxExponentByte = 255;

// The double format, through which Real6 values are widened (all of them are normal doubles).
constexpr std::uint64_t kDoubleBias = 1023;
constexpr int kDoubleFractionBits = 52;
constexpr std::uint64_t kDoubleFractionMask = (std::uint64_t{1} << kDoubleFractionBits) - 1;
constexpr int kDoubleExponentAll = 0x7FF; // infinity or NaN

// The 64-bit significand keeps its top 40 bits; the lower 24 decide the rounding.
constexpr int kDroppedBits = 64 - Real6::kSignificantBits;
constexpr std::uint64_t kDroppedMask = (std::uint64_t{1} << kDroppedBits) - 1;
constexpr std::uint64_t kHalf = std::uint64_t{1} << (kDroppedBits - 1);

static_assert(sizeof(long double) >= 10);
static_assert(std::endian::native == std::endian::little, "the byte layouts assume x86");

ExtendedBits BitsOf(long double value) {
    unsigned char raw[sizeof(long double)];
    std::memcpy(raw, &value, sizeof value);
    ExtendedBits bits;
    std::memcpy(&bits.significand, raw, sizeof bits.significand);
    std::memcpy(&bits.signExponent, raw + 8, sizeof bits.signExponent);
    return bits;
}

// Rounds |value| = significand * 2^(exponent - 63), significand in [2^63, 2^64), to 40 bits (a
// tie away from zero) and packs it: byte 0 the exponent, bytes 1..5 the 40-bit field, least
// significant byte first, as one 48-bit little-endian word. 0 (+0) below 2^-128; Overflow from
// 2^127 on.
std::uint64_t Pack(bool negative, int exponent, std::uint64_t significand64) {
    std::uint64_t significand = significand64 >> kDroppedBits; // 40 bits, top bit set
    if ((significand64 & kDroppedMask) >= kHalf) {
        ++significand;
        if (significand == (kHiddenBit << 1)) { // carried into bit 40: 1.11..1 became 10.0
            significand = kHiddenBit;
            ++exponent;
        }
    }

    const int exponentByte = exponent + Real6::kExponentBias;
    if (exponentByte < 1) { // rounded magnitude below 2^-128: +0, whatever the sign
        return 0;
    }
    if (exponentByte > kMaxExponentByte) { // rounded magnitude 2^127 or more
        ext::Raise(FaultKind::Overflow);
    }

    const std::uint64_t field = (significand & kFractionMask) | (negative ? kSignBit : 0);
    return static_cast<std::uint64_t>(exponentByte) | (field << 8);
}

// The Real6 of a word Pack made, copied in one piece: byte-wise stores read back as a word stall
// store forwarding.
Real6 FromWord(std::uint64_t word) {
    Real6::Bytes bytes;
    std::memcpy(bytes.data(), &word, bytes.size());
    return Real6::FromBytes(bytes);
}

} // namespace

Real6 Real6::FromExtended(long double value) {
    const ExtendedBits bits = BitsOf(value);
    const int biased = bits.signExponent & kExtendedExponentMask;
    if (biased == kExtendedExponentMask) { // infinity or NaN (or a pseudo-infinity)
        ext::Raise(bits.significand == kIntegerBit ? FaultKind::Overflow
                                                   : FaultKind::InvalidOperation);
    }
    if (biased == 0) { // zero or an extended subnormal: far below 2^-128
        return Real6{};
    }
    if ((bits.significand & kIntegerBit) == 0) { // unnormal: an invalid operand on the x87
        ext::Raise(FaultKind::InvalidOperation);
    }
    return FromWord(
        Pack((bits.signExponent & 0x8000) != 0, biased - kExtendedBias, bits.significand));
}

// The same rounding from a double's bits, which widen exactly to the extended format: the
// 52-bit fraction below the hidden bit, made explicit, is the top of a 64-bit significand.
Real6 Real6::FromDouble(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const int biased = static_cast<int>(bits >> kDoubleFractionBits) & kDoubleExponentAll;
    const std::uint64_t fraction = bits & kDoubleFractionMask;
    if (biased == kDoubleExponentAll) {
        ext::Raise(fraction == 0 ? FaultKind::Overflow : FaultKind::InvalidOperation);
    }
    if (biased == 0) { // zero or a double subnormal: far below 2^-128
        return Real6{};
    }
    const std::uint64_t significand = kIntegerBit | (fraction << (63 - kDoubleFractionBits));
    return FromWord(Pack((bits >> 63) != 0, biased - static_cast<int>(kDoubleBias), significand));
}

void Real6::RaiseNotFinite(std::uint64_t bits) {
    ext::Raise((bits & kDoubleFractionMask) == 0 ? FaultKind::Overflow
                                                 : FaultKind::InvalidOperation);
}

void Real6::RaiseOverflow() { ext::Raise(FaultKind::Overflow); }

double Real6::ToDouble() const {
    // Every Real6 is a normal double: build the double's bits in a register and widen it. (Going
    // through the 80-bit memory image costs two store-forwarding stalls per call.)
    std::uint32_t low = 0;  // bytes 0..3
    std::uint16_t high = 0; // bytes 4..5
    std::memcpy(&low, bytes_.data(), sizeof low);
    std::memcpy(&high, bytes_.data() + sizeof low, sizeof high);
    const std::uint64_t word = low | (std::uint64_t{high} << 32);
    const std::uint64_t exponentByte = word & 0xFF;
    if (exponentByte == 0) {
        return 0.0;
    }
    const std::uint64_t field = word >> 8;
    const std::uint64_t doubleBits =
        ((field & kSignBit) << (63 - kFractionBits)) |
        ((exponentByte + kDoubleBias - kExponentBias) << kDoubleFractionBits) |
        ((field & kFractionMask) << (kDoubleFractionBits - kFractionBits));
    return std::bit_cast<double>(doubleBits);
}
