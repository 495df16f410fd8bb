// The S, F and I forms of the result file.
//
// Both real forms round the exact binary value of the double, a 5 or more in
// the first dropped decimal digit rounding away from zero. std::to_chars
// rounds the exact value too, but sends exact ties to the even digit, so it
// serves here only where no tie can occur or with every digit of the exact
// expansion written out.
#include "run/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "numeric/checked_math.h"

namespace {

const char* const writing = "scrittura del file dei risultati";

// 10^d for d = 0..22: the powers of ten that are exact doubles.
constexpr double powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int maxFastDecimals = 22;

// Every double is a finite binary fraction, so its decimal expansion ends:
// after at most 1074 decimals (2^-1074) and 767 significant digits.
constexpr int exactDecimals = 1074;
constexpr int exactSignificant = 780;

constexpr std::uint64_t fifteenDigits = 1000000000000000;  // 10^15

void requireFinite(double v) {
    if (!std::isfinite(v)) [[unlikely]]
        raiseNonFinite(v, writing);
}

int digit(char c) { return c - '0'; }

// Writes the unsigned magnitude text right-aligned in a field of width
// characters, "-" directly before it when minus.
char* emitField(char* out, bool minus, const char* text, std::size_t length, int width) {
    const std::size_t total = length + (minus ? 1 : 0);
    if (width > 0 && static_cast<std::size_t>(width) > total) {
        const std::size_t pad = static_cast<std::size_t>(width) - total;
        std::memset(out, ' ', pad);
        out += pad;
    }
    if (minus) *out++ = '-';
    std::memcpy(out, text, length);
    return out + length;
}

// n / 10^decimals as text "I.DDD" (at least one integer digit), written
// backwards so that it ends at end; returns its first character.
char* scaledText(char* end, std::uint64_t n, int decimals) {
    char* q = end;
    for (int i = 0; i < decimals; ++i) {
        *--q = static_cast<char>('0' + n % 10);
        n /= 10;
    }
    if (decimals > 0) *--q = '.';
    do {
        *--q = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    return q;
}

// Form F from the exact expansion of a = |value|: every decimal of the
// double is written, then the expansion is cut after the given decimals and
// rounded up when the first dropped digit is 5 or more.
char* writeFixedExact(char* out, bool negative, double a, int width, int decimals) {
    char buffer[1 + 309 + 1 + exactDecimals + 8];
    char* const digits = buffer + 1;  // buffer[0] takes a carry into a new digit
    const auto result = std::to_chars(digits, buffer + sizeof buffer, a, std::chars_format::fixed, exactDecimals);
    char* const point = std::find(digits, result.ptr, '.');
    char* const cut = point + 1 + decimals;  // first dropped digit
    char* start = digits;
    if (*cut >= '5') {
        char* q = cut - 1;
        while (true) {
            if (q < digits) {
                *q = '1';
                start = q;
                break;
            }
            if (*q == '.') {
                --q;
            } else if (*q == '9') {
                *q-- = '0';
            } else {
                ++*q;
                break;
            }
        }
    }
    char* const end = decimals > 0 ? cut : point;
    const bool zero = std::all_of(start, end, [](char c) { return c == '0' || c == '.'; });
    return emitField(out, negative && !zero, start, static_cast<std::size_t>(end - start), width);
}

} // namespace

char* writeScientific(char* out, double value) {
    requireFinite(value);
    if (value == 0.0) {
        std::memcpy(out, " 0.00000000000000E+0000", scientificLength);
        return out + scientificLength;
    }
    const double a = std::fabs(value);

    // 17 significant digits d1 . d2 ... d17, correctly rounded. With r the
    // exact rest beyond the 15th digit, in units of that digit, d16 d17
    // shows round(100 r) / 100: above 50 means r >= 0.5 (round up), below 50
    // means r < 0.5; only 50 itself leaves the decision to the exact digits.
    char buffer[8 + exactSignificant + 8];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, a, std::chars_format::scientific, 16);
    const char* exponentText = buffer + 18;  // "e+05"
    const int tail = digit(buffer[16]) * 10 + digit(buffer[17]);
    bool up = tail > 50;
    if (tail == 50) {
        result = std::to_chars(buffer, buffer + sizeof buffer, a, std::chars_format::scientific, exactSignificant);
        exponentText = buffer + 2 + exactSignificant;
        up = buffer[16] >= '5';
    }
    std::uint64_t mantissa = static_cast<std::uint64_t>(digit(buffer[0]));  // 15 digits d1 ... d15
    for (int i = 2; i <= 15; ++i) mantissa = mantissa * 10 + static_cast<std::uint64_t>(digit(buffer[i]));
    int exponent = 0;
    std::from_chars(exponentText + (exponentText[1] == '+' ? 2 : 1), result.ptr, exponent);
    if (up && ++mantissa == fifteenDigits) {  // 9.99999999999999|5 -> 1.00000000000000, one decade up
        mantissa = fifteenDigits / 10;
        ++exponent;
    }

    out[0] = value < 0.0 ? '-' : ' ';
    for (int i = 16; i >= 3; --i) {
        out[i] = static_cast<char>('0' + mantissa % 10);
        mantissa /= 10;
    }
    out[2] = '.';
    out[1] = static_cast<char>('0' + mantissa);
    out[17] = 'E';
    out[18] = exponent < 0 ? '-' : '+';
    int e = exponent < 0 ? -exponent : exponent;
    for (int i = 22; i >= 19; --i) {
        out[i] = static_cast<char>('0' + e % 10);
        e /= 10;
    }
    return out + scientificLength;
}

char* writeFixed(char* out, double value, int width, int decimals) {
    requireFinite(value);
    if (decimals < 0 || decimals > maxFixedDecimals) raiseRange(decimals, 0, maxFixedDecimals);
    const bool negative = std::signbit(value);
    const double a = std::fabs(value);
    if (decimals > maxFastDecimals) return writeFixedExact(out, negative, a, width, decimals);

    // Rounded a * 10^d as an integer n. Below 2^-200 the product is far
    // below 1/2 and n = 0. Otherwise p = fl(a * 10^d) and the exact error
    // e = a * 10^d - p (one fma, exact here) give the exact product p + e.
    // For p < 2^52 the ulp of p is at most 1/2 and frac = p - floor(p) is a
    // multiple of it, while |e| <= ulp/2: frac > 1/2 rounds up, frac < 1/2
    // rounds down, and frac = 1/2 rounds up unless e < 0.
    std::uint64_t n = 0;
    if (a >= 0x1p-200) {
        const double scale = powersOfTen[decimals];
        const double p = a * scale;
        if (!(p < 0x1p52)) return writeFixedExact(out, negative, a, width, decimals);
        const double e = std::fma(a, scale, -p);
        const double whole = std::floor(p);
        const double frac = p - whole;
        n = static_cast<std::uint64_t>(whole) + ((frac > 0.5 || (frac == 0.5 && e >= 0.0)) ? 1 : 0);
    }
    char text[48];
    char* const end = text + sizeof text;
    const char* const start = scaledText(end, n, decimals);
    return emitField(out, negative && n != 0, start, static_cast<std::size_t>(end - start), width);
}

char* writeInteger(char* out, long long value) { return std::to_chars(out, out + integerMaxLength, value).ptr; }

std::string scientificText(double value) {
    std::string text(scientificLength, ' ');
    writeScientific(text.data(), value);
    return text;
}

std::string fixedText(double value, int width, int decimals) {
    if (decimals < 0 || decimals > maxFixedDecimals) raiseRange(decimals, 0, maxFixedDecimals);
    std::string text(fixedMaxLength(width, decimals), ' ');
    text.resize(static_cast<std::size_t>(writeFixed(text.data(), value, width, decimals) - text.data()));
    return text;
}

std::string integerText(long long value) {
    std::string text(integerMaxLength, ' ');
    text.resize(static_cast<std::size_t>(writeInteger(text.data(), value) - text.data()));
    return text;
}
