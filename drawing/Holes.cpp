/*
 * Words a drawing's count of undefined samples, with digits grouped for reading.
 */
#include "Holes.h"

std::string GroupedDigits(std::int64_t n) {
    std::string digits = std::to_string(n);
    const std::size_t first = digits.front() == '-' ? 1 : 0;
    // From the right, so insertions leave earlier positions valid: 1234567 gets blanks at 4, then
    // 1; -123 gets none.
    for (std::size_t at = digits.size(); at > first + 3; at -= 3) {
        digits.insert(at - 3, 1, ' ');
    }
    return digits;
}

std::string TSampleCount::Text() const {
    if (AllUndefined()) {
        return "all " + GroupedDigits(samples) + " samples undefined";
    }
    return GroupedDigits(undefined) + " of " + GroupedDigits(samples) + " samples undefined";
}
