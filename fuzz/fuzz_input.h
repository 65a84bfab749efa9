#pragma once
// Turning fuzz bytes into the values the targets need.

#include <cstdint>
#include <cstring>

// An extended value from 10 bytes (significand little-endian, then sign and exponent), limited
// to the encodings arithmetic produces: the explicit integer bit is set exactly when the
// exponent is not 0, so there are no unnormals or pseudo-denormals.
inline long double ExtendedOf(const std::uint8_t *bytes) {
    std::uint64_t significand = 0;
    std::uint16_t signExponent = 0;
    std::memcpy(&significand, bytes, sizeof significand);
    std::memcpy(&signExponent, bytes + sizeof significand, sizeof signExponent);
    constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
    constexpr std::uint16_t kExponentMask = 0x7FFF;
    significand = (signExponent & kExponentMask) != 0 ? significand | kIntegerBit
                                                      : significand & ~kIntegerBit;
    unsigned char raw[sizeof(long double)] = {};
    std::memcpy(raw, &significand, sizeof significand);
    std::memcpy(raw + sizeof significand, &signExponent, sizeof signExponent);
    long double x = 0;
    std::memcpy(&x, raw, sizeof x);
    return x;
}

inline constexpr std::size_t kExtendedBytes = 10;
