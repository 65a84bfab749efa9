#include "quoted_text.h"

#include <utf8.h>

namespace {

bool IsContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The escape of a control character, or nothing for any other byte.
std::string_view EscapeOf(char byte, char (&hex)[5]) {
    constexpr char kDigits[] = "0123456789abcdef";
    const auto code = static_cast<unsigned char>(byte);
    switch (byte) {
    case '\n':
        return "\\n";
    case '\t':
        return "\\t";
    case '\r':
        return "\\r";
    default:
        break;
    }
    if (code >= 0x20 && code != 0x7F) {
        return {};
    }
    hex[0] = '\\';
    hex[1] = 'x';
    hex[2] = kDigits[code >> 4];
    hex[3] = kDigits[code & 0xF];
    return {hex, 4};
}

// Each control character of the text as its escape.
std::string Escaped(std::string_view text) {
    std::string shown;
    char hex[5];
    for (const char byte : text) {
        const std::string_view escape = EscapeOf(byte, hex);
        if (escape.empty()) {
            shown += byte;
        } else {
            shown += escape;
        }
    }
    return shown;
}

// Built piece by piece: GCC 12 warns wrongly (-Wrestrict) about an inlined "\"" + ... sum.
std::string InQuotes(const std::string &text) {
    std::string quoted(1, '"');
    quoted += text;
    quoted += '"';
    return quoted;
}

} // namespace

std::string Shortened(std::string_view text) {
    std::size_t characters = 0;
    auto wellFormedEnd = text.begin(); // from the last check on, the text is well-formed up to it
    for (auto at = text.begin(); at != text.end(); ++at) {
        if (at >= wellFormedEnd) {
            wellFormedEnd = utf8::find_invalid(at, text.end());
        }
        const bool illFormedByte = at == wellFormedEnd;
        if ((illFormedByte || !IsContinuationByte(*at)) && characters++ == kShownCharacters) {
            std::string start(text.begin(), at);
            start += "\xE2\x80\xA6";
            return start;
        }
    }
    return std::string(text);
}

std::string ShownText(std::string_view text) { return Escaped(Shortened(text)); }

std::string Quoted(std::string_view text) { return InQuotes(ShownText(text)); }

std::string QuotedName(std::string_view name) { return InQuotes(Escaped(name)); }
