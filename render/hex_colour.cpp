#include "hex_colour.h"

#include <charconv>
#include <cstdint>

std::optional<TLineColour> HexColour(std::string_view text) {
    constexpr std::size_t kLength = 7; // '#' and two digits each for red, green and blue
    if (text.size() != kLength || text.front() != '#') {
        return std::nullopt;
    }
    std::uint8_t channels[3] = {};
    for (std::size_t k = 0; k < 3; ++k) {
        const char *first = text.data() + 1 + 2 * k;
        const char *last = first + 2;
        // For an unsigned type from_chars reads no sign and no "0x": two hex digits, or fewer.
        const auto [end, error] = std::from_chars(first, last, channels[k], 16);
        if (error != std::errc() || end != last) {
            return std::nullopt;
        }
    }
    return TLineColour{channels[0], channels[1], channels[2]};
}
