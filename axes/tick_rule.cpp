#include "tick_rule.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>

namespace {

constexpr int kMostTicks = 8;
constexpr std::array<int, 3> kMantissas = {1, 2, 5};

// The multiple `multiple` * 10^exponent as plain decimal text with a hyphen for the sign:
// (-5, -1) -> "-0.5", (25, 0) -> "25", (2, 3) -> "2000", (0, -2) -> "0".
std::string DecimalText(std::int64_t multiple, int exponent) {
    if (multiple == 0) {
        return "0";
    }
    std::string digits = std::to_string(multiple < 0 ? -multiple : multiple);
    if (exponent >= 0) {
        digits.append(static_cast<std::size_t>(exponent), '0');
    } else {
        const auto decimals = static_cast<std::size_t>(-exponent);
        if (digits.size() <= decimals) {
            digits.insert(0, decimals + 1 - digits.size(), '0');
        }
        digits.insert(digits.size() - decimals, 1, '.');
    }
    return multiple < 0 ? "-" + digits : digits;
}

// The hyphen of a plain text as the minus sign.
std::string WithMinusSign(std::string text) {
    if (!text.empty() && text.front() == '-') {
        text.replace(0, 1, kMinusSign);
    }
    return text;
}

// The double nearest to multiple * 10^exponent, read from its decimal text.
double ValueOf(std::int64_t multiple, int exponent) {
    const std::string text = std::to_string(multiple) + "e" + std::to_string(exponent);
    return std::strtod(text.c_str(), nullptr);
}

// A step mantissa * 10^exponent and the range of whole multiples of it that lie in lo..hi.
struct TStep {
    int mantissa = 1;
    int exponent = 0;
    std::int64_t first = 0; // of the step
    std::int64_t last = -1;

    std::int64_t Count() const { return last - first + 1; }
};

TStep StepIn(double lo, double hi, int mantissa, int exponent) {
    const long double step = ValueOf(mantissa, exponent);
    TStep s{mantissa, exponent};
    if (step == 0.0L) { // below the smallest double: no count to give
        s.last = std::numeric_limits<std::int64_t>::max() - 1;
        return s;
    }
    // The quotients are estimates; each end is then moved until the multiples' own values,
    // read from their texts, lie inside the range.
    s.first = static_cast<std::int64_t>(std::ceil(lo / step));
    s.last = static_cast<std::int64_t>(std::floor(hi / step));
    const auto value = [&](std::int64_t n) { return ValueOf(n * mantissa, exponent); };
    while (value(s.first) < lo) {
        ++s.first;
    }
    while (value(s.first - 1) >= lo) {
        --s.first;
    }
    while (value(s.last) > hi) {
        --s.last;
    }
    while (value(s.last + 1) <= hi) {
        ++s.last;
    }
    return s;
}

// One tick for a range of no width: the value's shortest text.
TTicks SingleTick(double value) {
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value == 0.0 ? 0.0 : value,
                                      std::chars_format::fixed);
    std::string text(buffer, result.ptr);
    const std::size_t point = text.find('.');
    TTicks ticks;
    ticks.decimals = point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
    ticks.values.push_back(value == 0.0 ? 0.0 : value);
    ticks.labels.push_back(WithMinusSign(std::move(text)));
    return ticks;
}

// The ticks of lo..hi, worked out afresh.
TTicks TicksOf(double lo, double hi) {
    if (!std::isfinite(lo) || !std::isfinite(hi)) {
        return {};
    }
    if (lo > hi) {
        std::swap(lo, hi);
    }
    if (lo == hi) {
        return SingleTick(lo);
    }
    // Start a decade below the step that would give about eight ticks; extended precision keeps
    // hi - lo finite for any two doubles.
    const long double range = static_cast<long double>(hi) - lo;
    int exponent = static_cast<int>(std::floor(std::log10(range / kMostTicks))) - 1;
    for (;; ++exponent) {
        for (const int mantissa : kMantissas) {
            const TStep step = StepIn(lo, hi, mantissa, exponent);
            if (step.Count() > kMostTicks) {
                continue;
            }
            TTicks ticks;
            ticks.decimals = exponent < 0 ? -exponent : 0;
            for (std::int64_t n = step.first; n <= step.last; ++n) {
                ticks.values.push_back(ValueOf(n * mantissa, exponent));
                ticks.labels.push_back(WithMinusSign(DecimalText(n * mantissa, exponent)));
            }
            return ticks;
        }
    }
}

// The ranges asked for last, with their ticks: a picture with the box and the colour bar asks
// for its three ranges six times, and a gesture's frames for the same ones frame after frame,
// each some dozen decimal conversions. Kept by the ends' bits, so a hit is the same question;
// the oldest goes first. One per thread: nothing is shared.
class TRecentTicks {
  public:
    const TTicks &For(double lo, double hi) {
        const auto key =
            std::pair{std::bit_cast<std::uint64_t>(lo), std::bit_cast<std::uint64_t>(hi)};
        for (const TEntry &entry : entries_) {
            if (entry.ticks && entry.key == key) {
                return *entry.ticks;
            }
        }
        TEntry &oldest = entries_[next_];
        next_ = (next_ + 1) % entries_.size();
        oldest = {key, TicksOf(lo, hi)};
        return *oldest.ticks;
    }

  private:
    struct TEntry {
        std::pair<std::uint64_t, std::uint64_t> key;
        std::optional<TTicks> ticks;
    };

    std::array<TEntry, 8> entries_;
    std::size_t next_ = 0;
};

} // namespace

TTicks TicksFor(double lo, double hi) {
    thread_local TRecentTicks recent;
    return recent.For(lo, hi);
}

std::string ShortTickLabel(double value, const std::string &label) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string text(buffer, result.ptr); // "2.5e+06", "-1e-05"
    const std::size_t e = text.find('e');
    if (e == std::string::npos) {
        return label;
    }
    const int exponent = std::atoi(text.c_str() + e + 1);
    if (exponent == 0) {
        return label;
    }
    const std::string shortText =
        WithMinusSign(text.substr(0, e)) + "e" +
        (exponent < 0 ? std::string(kMinusSign) + std::to_string(-exponent)
                      : std::to_string(exponent));
    return shortText.size() < label.size() ? shortText : label;
}

namespace {

// `value` rounded to `decimals` digits after the point, the zeros after its last digit left out.
std::string RoundedText(double value, int decimals) {
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string text(buffer, result.ptr);
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    if (text == "-0") {
        text = "0";
    }
    return WithMinusSign(std::move(text));
}

} // namespace

TRangeTexts RangeTexts(double lo, double hi) {
    if (lo > hi) {
        std::swap(lo, hi);
    }
    const int decimals = TicksFor(lo, hi).decimals + 1;
    return {RoundedText(lo, decimals), RoundedText(hi, decimals)};
}
