#include "quoted_text.h"

#include <utf8.h>
#include <vector>

namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

bool IsContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Calls `visit` with the index of each character's first byte, in order, until it returns
// false. A character is a well-formed UTF-8 sequence, or one byte of a sequence that is not.
template <typename Visit> void ForEachCharacter(std::string_view text, Visit visit) {
    auto wellFormedEnd = text.begin(); // from the last check on, the text is well-formed up to it
    for (auto at = text.begin(); at != text.end(); ++at) {
        if (at >= wellFormedEnd) {
            wellFormedEnd = utf8::find_invalid(at, text.end());
        }
        const bool illFormedByte = at == wellFormedEnd;
        if ((illFormedByte || !IsContinuationByte(*at)) &&
            !visit(static_cast<std::size_t>(at - text.begin()))) {
            return;
        }
    }
}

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
    std::string_view::size_type cut = std::string_view::npos;
    ForEachCharacter(text, [&](std::size_t start) {
        if (characters++ == kShownCharacters) {
            cut = start;
            return false;
        }
        return true;
    });
    if (cut == std::string_view::npos) {
        return std::string(text);
    }
    std::string start(text.substr(0, cut));
    start += kEllipsis;
    return start;
}

std::string ShortenedFromStart(std::string_view text) {
    std::vector<std::size_t> starts;
    ForEachCharacter(text, [&starts](std::size_t start) {
        starts.push_back(start);
        return true;
    });
    if (starts.size() <= kShownCharacters) {
        return std::string(text);
    }
    std::string end(kEllipsis);
    end += text.substr(starts[starts.size() - kShownCharacters]);
    return end;
}

std::string ShownText(std::string_view text) { return Escaped(Shortened(text)); }

std::string Quoted(std::string_view text) { return InQuotes(ShownText(text)); }

std::string QuotedName(std::string_view name) {
    return InQuotes(Escaped(ShortenedFromStart(name)));
}
