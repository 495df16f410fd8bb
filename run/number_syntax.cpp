#include "run/number_syntax.h"

#include <charconv>
#include <system_error>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

} // namespace

std::optional<double> parseNumber(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && isBlank(text[i])) ++i;
    std::size_t end = n;
    while (end > i && isBlank(text[end - 1])) --end;

    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t start = i;  // first character of the unsigned number

    // Mantissa: digits, optional point, digits; at least one digit in all.
    std::size_t digits = 0;
    while (i < end && isDigit(text[i])) ++i, ++digits;
    if (i < end && text[i] == '.') {
        ++i;
        while (i < end && isDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return std::nullopt;

    // Exponent: E or e, optional sign, at least one digit.
    long exponent = 0;
    if (i < end && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool expNegative = false;
        if (i < end && (text[i] == '+' || text[i] == '-')) expNegative = text[i++] == '-';
        std::size_t expDigits = 0;
        for (; i < end && isDigit(text[i]); ++i, ++expDigits)
            if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
        if (expDigits == 0) return std::nullopt;
        if (expNegative) exponent = -exponent;
    }
    if (i != end) return std::nullopt;

    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + end, value);
    if (ec == std::errc::result_out_of_range) {
        // An underflow reads as zero; an overflow is not a usable number. The
        // magnitude is about 10^(integer digits + exponent).
        std::size_t k = start;
        while (k < end && text[k] == '0') ++k;
        long integerDigits = 0;
        while (k < end && isDigit(text[k])) ++k, ++integerDigits;
        if (integerDigits + exponent > 0) return std::nullopt;
        return negative ? -0.0 : 0.0;
    }
    if (ec != std::errc() || ptr != text.data() + end) return std::nullopt;
    return negative ? -value : value;
}
