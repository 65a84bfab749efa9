/*
 * Checks a typed colour in three steps, each with its own message: the leading '#', then the
 * characters, then their number. A stray character is therefore reported before a wrong length,
 * and only text that passes all three is turned into bytes.
 */
#include "colour_text.h"

#include <cstdint>

#include "quoted_text.h"

namespace {

constexpr std::size_t kHexDigits = 6;
constexpr char kFormHint[] = " (as #rrggbb)";

// The value of a hex digit, or -1 for any other character.
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

TColourReading Problem(std::string_view text, const std::string &why) {
    return {std::nullopt, Quoted(text) + " " + why + kFormHint};
}

} // namespace

TColourReading ReadColourText(std::string_view text) {
    // The empty test comes first because front() on an empty view is undefined.
    if (text.empty() || text.front() != '#') {
        return Problem(text, "needs a '#' before its six hex digits");
    }
    const std::string_view digits = text.substr(1);
    for (const char c : digits) {
        if (HexValue(c) >= 0) {
            continue;
        }
        // A byte of a multi-byte character is not shown on its own.
        const bool ascii = static_cast<unsigned char>(c) < 0x80;
        return Problem(text, ascii ? "has '" + ShownText(std::string_view(&c, 1)) +
                                         "' where a hex digit belongs"
                                   : "has a character that is not a hex digit");
    }
    // A lone '#' skips the loop and ends here, with a count of 0.
    if (digits.size() != kHexDigits) {
        return Problem(text, "has " + std::to_string(digits.size()) +
                                 " hex digits after '#', not " + std::to_string(kHexDigits));
    }
    const auto byte = [&](std::size_t i) {
        // Both digits are known to be hex by now, so no -1 enters the sum: "e7" gives 14 * 16 + 7
        // = 231.
        return static_cast<std::uint8_t>(HexValue(digits[i]) * 16 + HexValue(digits[i + 1]));
    };
    return {
        TRgb{byte(0),  byte(2), byte(4)},
        {       }
    };
}
