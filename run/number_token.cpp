#include "run/number_token.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "run/number_syntax.h"

namespace {

// 10^k for k = 0..22, the powers of ten that are exact doubles.
constexpr double powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal value m 10^q of the short form, or nothing beyond 19 digits
// or 10^22. m and 10^|q| are then exact doubles: one rounding, the same as
// from_chars.
[[gnu::always_inline]] inline bool shortValue(bool negative, std::uint64_t m, int digits, int q, double& value) {
    if (digits == 0 || digits > 19 || m > (std::uint64_t{1} << 53) || q < -22 || q > 22) return false;
    const double mantissa = static_cast<double>(m);
    const double v = q < 0 ? mantissa / powersOfTen[-q] : mantissa * powersOfTen[q];
    value = negative ? -v : v;
    return true;
}

// One character at a time, for a text that may end within a few characters.
const char* scanBytewise(const char* p, const char* const limit, double& value) {
    bool negative = false;
    if (p < limit && (*p == '+' || *p == '-')) negative = *p++ == '-';
    std::uint64_t m = 0;
    const char* const first = p;
    for (; p < limit && isDigit(*p) && p - first < 20; ++p) m = m * 10 + static_cast<std::uint64_t>(*p - '0');
    int digits = static_cast<int>(p - first);
    int decimals = 0;
    if (p < limit && *p == '.') {
        const char* const point = ++p;
        for (; p < limit && isDigit(*p) && digits + (p - point) < 20; ++p)
            m = m * 10 + static_cast<std::uint64_t>(*p - '0');
        decimals = static_cast<int>(p - point);
        digits += decimals;
    }
    if (p < limit && isDigit(*p)) return nullptr;  // more than 19 digits
    int exponent = 0;
    if (p < limit && (*p == 'E' || *p == 'e')) {
        ++p;
        bool expNegative = false;
        if (p < limit && (*p == '+' || *p == '-')) expNegative = *p++ == '-';
        const char* const expFirst = p;
        for (; p < limit && isDigit(*p) && p - expFirst < 6; ++p) exponent = exponent * 10 + (*p - '0');
        if (p == expFirst || (p < limit && isDigit(*p))) return nullptr;
        if (expNegative) exponent = -exponent;
    }
    return shortValue(negative, m, digits, exponent - decimals, value) ? p : nullptr;
}

// Eight characters at a time (SWAR), when at least lookahead characters
// can be read from p. The 8 bytes at p form a little-endian word, so the
// first character is its lowest byte.
constexpr std::ptrdiff_t lookahead = 48;

std::uint64_t load8(const char* p) {
    std::uint64_t x;
    std::memcpy(&x, p, sizeof x);
    return x;
}

// Number of leading characters of x that are ASCII digits (0..8). A byte is
// a digit when its high nibble is 3 and stays 3 after adding 6. A carry out
// of a byte above 0xf9 only disturbs the bytes after that non-digit.
int leadingDigits(std::uint64_t x) {
    constexpr std::uint64_t high = 0xf0f0f0f0f0f0f0f0, threes = 0x3030303030303030;
    const std::uint64_t v = ((x & high) ^ threes) | (((x + 0x0606060606060606) & high) ^ threes);
    constexpr std::uint64_t low7 = 0x7f7f7f7f7f7f7f7f;
    const std::uint64_t nonDigits = (((v & low7) + low7) | v) & ~low7;  // top bit of every non-zero byte
    return nonDigits == 0 ? 8 : std::countr_zero(nonDigits) >> 3;
}

// Value of the first n (1..8) digit characters of x: the rest is shifted
// out and leading zero digits shifted in, then the eight digits are
// combined in pairs, fours and eights.
std::uint64_t digitsValue(std::uint64_t x, int n) {
    std::uint64_t v = (x & 0x0f0f0f0f0f0f0f0f) << (8 * (8 - n));
    v = (v * (10 * 256 + 1)) >> 8;
    v = ((v & 0x00ff00ff00ff00ff) * (100 * 65536 + 1)) >> 16;
    return ((v & 0x0000ffff0000ffff) * (10000 * 4294967296ull + 1)) >> 32;
}

constexpr std::uint64_t unsignedPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// Appends the digits at p to m, at most 19 in all; false beyond.
[[gnu::always_inline]] inline bool appendDigits(const char*& p, std::uint64_t& m, int& digits) {
    while (true) {
        const std::uint64_t x = load8(p);
        const int n = leadingDigits(x);
        if (n == 0) return true;
        if (digits + n > 19) return false;
        m = m * unsignedPowersOfTen[n] + digitsValue(x, n);
        digits += n;
        p += n;
        if (n < 8) return true;
    }
}

const char* scanWordwise(const char* p, double& value) {
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    std::uint64_t m = 0;
    int digits = 0;
    if (!appendDigits(p, m, digits)) return nullptr;
    int decimals = 0;
    if (*p == '.') {
        ++p;
        const int before = digits;
        if (!appendDigits(p, m, digits)) return nullptr;
        decimals = digits - before;
    }
    int exponent = 0;
    if (*p == 'E' || *p == 'e') {
        ++p;
        bool expNegative = false;
        if (*p == '+' || *p == '-') expNegative = *p++ == '-';
        const std::uint64_t x = load8(p);
        const int n = leadingDigits(x);
        if (n == 0 || n > 6) return nullptr;
        exponent = static_cast<int>(digitsValue(x, n));
        p += n;
        if (expNegative) exponent = -exponent;
    }
    return shortValue(negative, m, digits, exponent - decimals, value) ? p : nullptr;
}

} // namespace

const char* scanShortNumber(const char* p, const char* const limit, double& value) {
    if constexpr (std::endian::native == std::endian::little) {
        if (limit - p >= lookahead) return scanWordwise(p, value);
    }
    return scanBytewise(p, limit, value);
}

std::optional<double> parseToken(std::string_view token) {
    const char* const end = token.data() + token.size();
    double value = 0.0;
    if (scanShortNumber(token.data(), end, value) == end) return value;
    return parseNumber(token);
}
