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
    // Saturated far beyond any decimal exponent a double can show, and far
    // beyond the length of any text, so that the magnitude below stays right.
    constexpr long long exponentCap = 1000000000000000;  // 10^15
    long long exponent = 0;
    if (i < end && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool expNegative = false;
        if (i < end && (text[i] == '+' || text[i] == '-')) expNegative = text[i++] == '-';
        std::size_t expDigits = 0;
        for (; i < end && isDigit(text[i]); ++i, ++expDigits)
            if (exponent < exponentCap) exponent = exponent * 10 + (text[i] - '0');
        if (expDigits == 0) return std::nullopt;
        if (expNegative) exponent = -exponent;
    }
    if (i != end) return std::nullopt;

    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + end, value);
    if (ec == std::errc::result_out_of_range) {
        // Beyond the range of a double, above or below: an overflow is not a
        // usable number, a value below the smallest subnormal reads as zero.
        // With the first non-zero digit at decimal place m (10^(m-1) for the
        // digit just before the point, 10^-1 just after it), the value lies
        // in [10^(m-1), 10^m) times 10^exponent; out of range, so far from 1
        // that the sign of m + exponent tells which side.
        long long m = 0;
        std::size_t k = start;
        while (k < end && text[k] == '0') ++k;
        if (k < end && isDigit(text[k])) {
            while (k < end && isDigit(text[k])) ++k, ++m;  // non-zero integer part
        } else if (k < end && text[k] == '.') {
            ++k;
            while (k < end && text[k] == '0') ++k, --m;  // zeros after the point
        }
        if (m + exponent > 0) return std::nullopt;
        return negative ? -0.0 : 0.0;
    }
    if (ec != std::errc() || ptr != text.data() + end) return std::nullopt;
    return negative ? -value : value;
}
