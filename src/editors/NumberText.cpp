/*
 * Formats numbers with std::to_chars and parses typed text with std::from_chars. ReadNumber first
 * walks the text by hand, so that walk decides what counts as a number and from_chars supplies the
 * value. The walk also tracks the decimal magnitude, which later tells an overflow from an
 * underflow.
 */
#include "editors/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace {

std::string GeneralText(double value, int digits) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Inf" : "Inf";
    if (value == 0) return "0";  // a negative zero shows as plain 0
    // Room enough for 15 digits: a long case such as -1.23456789012345e-308 takes 22 characters.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    return std::string(buffer, result.ptr);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

}  // namespace

std::string IntText(long value) {
    return std::to_string(value);
}

std::string FloatText(float value) {
    // Widening to double is exact, and 7 digits cut off the float's binary tail: 0.1f is about
    // 0.100000001490116 as a double and shows as 0.1.
    return GeneralText(static_cast<double>(value), 7);
}

std::string DoubleText(double value) {
    return GeneralText(value, 15);
}

std::optional<double> ReadNumber(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);

    bool negative = false;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t mantissaStart = i;
    std::size_t intDigits = 0, fracDigits = 0;
    // Decimal magnitude of the first nonzero digit, used only to tell overflow from underflow.
    long firstNonzero = 0;
    bool seenNonzero = false;
    while (i < text.size() && IsDigit(text[i])) {
        if (!seenNonzero && text[i] != '0') seenNonzero = true;
        if (seenNonzero) ++firstNonzero;
        ++intDigits;
        ++i;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            if (!seenNonzero) {
                if (text[i] != '0')
                    seenNonzero = true;
                else
                    --firstNonzero;
            }
            ++fracDigits;
            ++i;
        }
    }
    if (intDigits + fracDigits == 0) return std::nullopt;
    long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            expNegative = text[i] == '-';
            ++i;
        }
        std::size_t expDigits = 0;
        while (i < text.size() && IsDigit(text[i])) {
            // Stops growing at 100000 or more, so a long run of digits cannot overflow; the digits
            // are still consumed and counted.
            if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
            ++expDigits;
            ++i;
        }
        if (expDigits == 0) return std::nullopt;
        if (expNegative) exponent = -exponent;
    }
    if (i != text.size()) return std::nullopt;

    double value = 0;
    // Starts after the sign, because from_chars rejects a leading plus; the minus is applied at
    // the end.
    std::string_view number = text.substr(mantissaStart);
    auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // The sum is positive for a huge number: 1e400 gives 1 + 400 = 401 and infinity, while
        // 0.001e-400 gives -2 - 400 = -402 and zero.
        value = seenNonzero && firstNonzero + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (ec != std::errc() || ptr != number.data() + number.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}
