#pragma once
// What a text of an edit is, as a person reads the number rules, written independently of the
// program's scanner so that the fuzz targets and the soak test can hold TextToReal to them.
//
//   blanks* sign? digits* ('.' digits*)? (('e' | 'E') sign? digits+)?
//
// Blanks are the space only. A text that ends after the blanks and the sign stops at length + 1,
// as does one that ends inside the exponent before its first digit; any other character that
// does not fit stops the scan at its own 1-based position.

#include <cstdint>
#include <string>
#include <string_view>

struct TNumberShape {
    std::int32_t errorPos = 0;       // 0: the whole text is a number
    bool negative = false;           // a '-' sign before the digits
    std::string digits;              // mantissa digits read before the stop, point left out
    std::int64_t fractionDigits = 0; // of those, the ones after the point
    std::int64_t exponent = 0;       // saturated far beyond any exponent that matters
};

inline TNumberShape ShapeOf(std::string_view text) {
    constexpr std::int64_t kSaturated = 1'000'000'000;
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const auto stopAt = [&text](std::size_t index) {
        return static_cast<std::int32_t>(index < text.size() ? index + 1 : text.size() + 1);
    };
    TNumberShape shape;
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        shape.negative = text[i] == '-';
        ++i;
    }
    if (i == text.size()) {
        shape.errorPos = stopAt(i);
        return shape;
    }
    bool afterPoint = false;
    for (; i < text.size(); ++i) {
        if (isDigit(text[i])) {
            shape.digits.push_back(text[i]);
            shape.fractionDigits += afterPoint ? 1 : 0;
        } else if (text[i] == '.' && !afterPoint) {
            afterPoint = true;
        } else {
            break;
        }
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            ++i;
        }
        if (i == text.size() || !isDigit(text[i])) {
            shape.errorPos = stopAt(i);
            return shape;
        }
        for (; i < text.size() && isDigit(text[i]); ++i) {
            shape.exponent =
                shape.exponent >= kSaturated ? kSaturated : shape.exponent * 10 + (text[i] - '0');
        }
        shape.exponent = negativeExponent ? -shape.exponent : shape.exponent;
    }
    if (i < text.size()) {
        shape.errorPos = stopAt(i);
    }
    return shape;
}

// A field's text is accepted when, without blanks on either side, it is wholly a number.
inline bool IsWholeNumber(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return false;
    }
    const auto last = text.find_last_not_of(' ');
    return ShapeOf(text.substr(first, last - first + 1)).errorPos == 0;
}
