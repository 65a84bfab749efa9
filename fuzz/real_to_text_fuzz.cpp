// RealToText on arbitrary doubles and extended values, widths and decimals. The text is never
// empty and never shorter than the width; past the padding blanks it is "Nan", "+Inf", "-Inf" or
// a sign for a set sign bit, the integer part without leading zeros and exactly the decimals
// asked for (0 to 18). Within the double range, the values the program formats, TextToReal reads
// the text back within half a unit of its last decimal (plus the 17 decimals, or 18 significant
// digits, on which the rounding is decided); near the top of the extended range the 18 digits
// may round beyond it.
//
// Input: one byte for the width, one for the decimals, then 8 bytes of a double or, after a
// marker byte of 1, 10 bytes of an extended value.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "TextConversion.h"
#include "fuzz_check.h"
#include "fuzz_input.h"

namespace {

constexpr int kMaxDecimals = 18;
constexpr int kMaxWidth = 255;

bool AllDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

void Check(long double value, int width, int decimals) {
    const std::string text = RealToText(value, width, decimals);
    FUZZ_CHECK(!text.empty(), "empty text for %La", value);
    const auto wanted = static_cast<std::size_t>(std::clamp(width, 0, kMaxWidth));
    FUZZ_CHECK(text.size() >= wanted, "\"%s\" is shorter than %d", text.c_str(), width);
    const std::size_t first = text.find_first_not_of(' ');
    FUZZ_CHECK(first != std::string::npos, "only blanks for %La", value);
    FUZZ_CHECK(first == 0 || text.size() == wanted, "\"%s\": blanks beyond the width %d",
               text.c_str(), width);
    const std::string_view core = std::string_view(text).substr(first);

    if (std::isnan(value)) {
        FUZZ_CHECK(core == "Nan", "\"%s\" for NaN", text.c_str());
        return;
    }
    if (std::isinf(value)) {
        FUZZ_CHECK(core == (value > 0 ? "+Inf" : "-Inf"), "\"%s\" for %La", text.c_str(), value);
        return;
    }

    const bool minus = core.front() == '-';
    FUZZ_CHECK(minus == static_cast<bool>(std::signbit(value)), "\"%s\" for %La", text.c_str(),
               value);
    const std::string_view number = core.substr(minus ? 1 : 0);
    const int places = std::clamp(decimals, 0, kMaxDecimals);
    const std::size_t point = number.find('.');
    const std::string_view integer = number.substr(0, point);
    FUZZ_CHECK(AllDigits(integer) && (integer == "0" || integer.front() != '0'),
               "integer part of \"%s\"", text.c_str());
    if (places == 0) {
        FUZZ_CHECK(point == std::string_view::npos, "a point in \"%s\"", text.c_str());
    } else {
        FUZZ_CHECK(point != std::string_view::npos && AllDigits(number.substr(point + 1)) &&
                       number.size() - point - 1 == static_cast<std::size_t>(places),
                   "\"%s\" has not %d decimals", text.c_str(), places);
    }

    const long double magnitude = std::fabs(value);
    if (magnitude > DBL_MAX) {
        return;
    }
    const TTextValue back = TextToReal(core);
    FUZZ_CHECK(back.ErrorPos == 0, "\"%s\" does not read back (stop at %d)", text.c_str(),
               back.ErrorPos);
    const long double tolerance = 0.5L * std::pow(10.0L, -places) + 1e-17L + magnitude * 1e-17L;
    FUZZ_CHECK(std::fabs(back.Value - value) <= tolerance, "\"%s\" reads back as %La, not %La",
               text.c_str(), back.Value, value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 2 + sizeof(double)) {
        return 0;
    }
    // Widths from -2 to 40 and decimals from -2 to 20, to cover the clamping at both ends.
    const int width = data[0] % 43 - 2;
    const int decimals = data[1] % 23 - 2;
    if (data[2] == 1 && size >= 3 + kExtendedBytes) {
        Check(ExtendedOf(data + 3), width, decimals);
        return 0;
    }
    double d = 0;
    std::memcpy(&d, data + 2, sizeof d);
    Check(d, width, decimals);
    return 0;
}
