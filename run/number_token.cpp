#include "run/number_token.h"

#include <cstdint>

#include "run/number_syntax.h"

namespace {

// 10^k for k = 0..22, the powers of ten that are exact doubles.
constexpr double powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::optional<double> parseToken(std::string_view token) {
    // sign, digits [. digits] [E|e [sign] digits]: the decimal value m 10^q
    // with m the digits as one integer.
    const char* p = token.data();
    const char* const end = p + token.size();
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    std::uint64_t m = 0;
    int significant = 0;  // digits of m from its first non-zero one
    int mantissaDigits = 0;
    int decimals = 0;
    bool tooLong = false;
    auto take = [&](char c) {
        ++mantissaDigits;
        if (m == 0 && c == '0') return;
        if (significant == 19) {
            tooLong = true;  // m might overflow 64 bits
            return;
        }
        m = m * 10 + static_cast<std::uint64_t>(c - '0');
        ++significant;
    };
    while (p < end && isDigit(*p)) take(*p++);
    if (p < end && *p == '.') {
        ++p;
        for (; p < end && isDigit(*p); ++p, ++decimals) take(*p);
    }
    int exponent = 0;
    bool exponentOk = true;
    if (p < end && (*p == 'E' || *p == 'e')) {
        ++p;
        bool expNegative = false;
        if (p < end && (*p == '+' || *p == '-')) expNegative = *p++ == '-';
        int expDigits = 0;
        for (; p < end && isDigit(*p); ++p, ++expDigits)
            if (exponent < 10000) exponent = exponent * 10 + (*p - '0');
        if (expDigits == 0) exponentOk = false;
        if (expNegative) exponent = -exponent;
    }
    const int q = exponent - decimals;
    if (p != end || mantissaDigits == 0 || !exponentOk || tooLong || m > (std::uint64_t{1} << 53) || q < -22 ||
        q > 22)
        return parseNumber(token);

    // m and 10^|q| are exact doubles: one rounding, the same as from_chars.
    const double mantissa = static_cast<double>(m);
    const double value = q < 0 ? mantissa / powersOfTen[-q] : mantissa * powersOfTen[q];
    return negative ? -value : value;
}
