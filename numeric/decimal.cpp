/*
 * Does school arithmetic on digit strings, with sign and exponent carried beside them. Results
 * computed by Times and Sum pass through Normalised, which turns a zero of any length into empty
 * digits, the form Sum and PlainText test for. Both of these check a length limit before they
 * write out an exponent as zeros, so a huge exponent throws instead of filling memory.
 */
#include "decimal.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Magnitudes written to the same length, most significant digit first.
std::string Add(const std::string &a, const std::string &b) {
    std::string sum(a.size(), '0');
    int carry = 0;
    for (std::size_t i = a.size(); i-- > 0;) {
        const int value = (a[i] - '0') + (b[i] - '0') + carry;
        sum[i] = static_cast<char>('0' + value % 10);
        carry = value / 10;
    }
    return carry > 0 ? "1" + sum : sum;
}

// Needs larger >= smaller, since a borrow left after the first digit is dropped. 52 - 17: 2 - 7
// borrows and leaves 5, then 5 - 1 - 1 leaves 3.
std::string Subtract(const std::string &larger, const std::string &smaller) {
    std::string difference(larger.size(), '0');
    int borrow = 0;
    for (std::size_t i = larger.size(); i-- > 0;) {
        int value = (larger[i] - '0') - (smaller[i] - '0') - borrow;
        borrow = value < 0 ? 1 : 0;
        difference[i] = static_cast<char>('0' + value + 10 * borrow);
    }
    return difference;
}

[[noreturn]] void TooLong() { throw std::length_error("a decimal longer than asked for"); }

} // namespace

TDecimal Normalised(const TDecimal &decimal) {
    const std::size_t first = decimal.digits.find_first_not_of('0');
    if (first == std::string::npos) {
        return {};
    }
    const std::size_t last = decimal.digits.find_last_not_of('0');
    return {decimal.negative, decimal.digits.substr(first, last - first + 1),
            decimal.exponent + static_cast<std::int64_t>(decimal.digits.size() - 1 - last)};
}

// Each digit is multiplied by the whole of k, so the final carry can have several digits: "5" *
// 250 writes 0 and carries 125, giving "1250".
TDecimal Times(const TDecimal &decimal, int k) {
    std::string product(decimal.digits.size(), '0');
    std::int64_t carry = 0;
    for (std::size_t i = decimal.digits.size(); i-- > 0;) {
        const std::int64_t value = (decimal.digits[i] - '0') * static_cast<std::int64_t>(k) + carry;
        product[i] = static_cast<char>('0' + value % 10);
        carry = value / 10;
    }
    if (carry > 0) {
        product.insert(0, std::to_string(carry));
    }
    return Normalised({decimal.negative, product, decimal.exponent});
}

TDecimal Sum(const TDecimal &a, const TDecimal &b, std::size_t maxDigits) {
    // Zero has the exponent 0, so aligning with it could pad the other operand for nothing, or
    // even throw.
    if (a.digits.empty()) {
        return b;
    }
    if (b.digits.empty()) {
        return a;
    }
    // Both on the smaller exponent, then to one length.
    const std::int64_t exponent = std::min(a.exponent, b.exponent);
    const auto aligned = [exponent, maxDigits](const TDecimal &d) {
        const std::int64_t shift = d.exponent - exponent;
        if (shift > static_cast<std::int64_t>(maxDigits)) {
            TooLong();
        }
        return d.digits + std::string(static_cast<std::size_t>(shift), '0');
    };
    std::string x = aligned(a);
    std::string y = aligned(b);
    const std::size_t length = std::max(x.size(), y.size());
    x.insert(0, length - x.size(), '0');
    y.insert(0, length - y.size(), '0');
    // For opposite signs the larger magnitude gives the sign; equal ones leave only zeros, which
    // Normalised strips along with the sign.
    if (a.negative == b.negative) {
        return Normalised({a.negative, Add(x, y), exponent});
    }
    // Strings of one length compare as the numbers they write.
    return x >= y ? Normalised({a.negative, Subtract(x, y), exponent})
                  : Normalised({b.negative, Subtract(y, x), exponent});
}

std::string PlainText(const TDecimal &decimal, std::size_t maxLength) {
    if (decimal.digits.empty()) {
        return "0";
    }
    const auto size = static_cast<std::int64_t>(decimal.digits.size());
    // At least 1, for the "0" before the point: ("5", -3) counts 1 + 1 + 3 = 5 characters,
    // "0.005".
    const std::int64_t integerDigits = std::max<std::int64_t>(size + decimal.exponent, 1);
    const std::int64_t fractionDigits = std::max<std::int64_t>(-decimal.exponent, 0);
    if ((decimal.negative ? 1 : 0) + integerDigits + (fractionDigits > 0 ? 1 + fractionDigits : 0) >
        static_cast<std::int64_t>(maxLength)) {
        TooLong();
    }
    std::string text = decimal.negative ? "-" : "";
    if (decimal.exponent >= 0) {
        return text + decimal.digits + std::string(static_cast<std::size_t>(decimal.exponent), '0');
    }
    // Leading zeros make room for the point: 5 * 10^-3 -> "0005" -> "0.005".
    const std::string padded =
        std::string(static_cast<std::size_t>(std::max<std::int64_t>(fractionDigits + 1 - size, 0)),
                    '0') +
        decimal.digits;
    const std::size_t point = padded.size() - static_cast<std::size_t>(fractionDigits);
    return text + padded.substr(0, point) + "." + padded.substr(point);
}
