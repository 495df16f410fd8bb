// The S, F and I forms of the result file.
//
// Both real forms round the exact binary value of the double, a 5 or more in
// the first dropped decimal digit rounding away from zero. std::to_chars
// rounds the exact value too, but sends exact ties to the even digit, so it
// serves here only where no tie can occur or with every digit of the exact
// expansion written out.
#include "run/number_format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "numeric/checked_math.h"

namespace {

const char* const writing = "scrittura del file dei risultati";

// 10^d for d = 0..22: the powers of ten that are exact doubles.
constexpr double powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// Up to 17 decimals 10^d is an exact double and fits 64 bits; beyond, the
// fast range below 2^52 / 10^d would hold only values under 0.05.
constexpr int maxFastDecimals = 17;

// The fast range of F with d decimals: a < fl(2^52 / 10^d). There
// fl(a * 10^d) <= 2^52, and equal to 2^52 only for an exact product below
// 2^52 + 1/2, since fl(2^52 / 10^d) <= (2^52 / 10^d)(1 + 2^-53).
constexpr double fastLimits[] = {0x1p52 / 1e0,  0x1p52 / 1e1,  0x1p52 / 1e2,  0x1p52 / 1e3,  0x1p52 / 1e4,
                                 0x1p52 / 1e5,  0x1p52 / 1e6,  0x1p52 / 1e7,  0x1p52 / 1e8,  0x1p52 / 1e9,
                                 0x1p52 / 1e10, 0x1p52 / 1e11, 0x1p52 / 1e12, 0x1p52 / 1e13, 0x1p52 / 1e14,
                                 0x1p52 / 1e15, 0x1p52 / 1e16, 0x1p52 / 1e17};

// Fields up to this width are laid down with one blank store of this size.
constexpr int fastWidth = 40;

constexpr char digitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Every double is a finite binary fraction, so its decimal expansion ends:
// after at most 1074 decimals (2^-1074) and 767 significant digits; the
// precisions below write it whole.
constexpr int exactDecimals = 1074;
constexpr int exactSignificant = 780;

constexpr std::uint64_t fifteenDigits = 1000000000000000;  // 10^15

void requireFinite(double v) {
    if (!std::isfinite(v)) [[unlikely]]
        raiseNonFinite(v, writing);
}

int digit(char c) { return c - '0'; }

// 10^k for k = 0..19, all that fit 64 bits.
constexpr std::uint64_t unsignedPowersOfTen[] = {
    1,           10,           100,           1000,           10000,           100000,           1000000,
    10000000,    100000000,    1000000000,    10000000000,    100000000000,    1000000000000,    10000000000000,
    100000000000000,           1000000000000000,              10000000000000000,
    100000000000000000,        1000000000000000000,           10000000000000000000u};

// Decimal digits of n (1 for 0): log10 from the bit width, 1233/4096 being
// just above log10(2), then one comparison. n | 1 has the digits of n (a
// power of ten is even) and gives 0 one digit.
int digitCount(std::uint64_t n) {
    const std::uint64_t m = n | 1;
    const int t = (std::bit_width(m) * 1233) >> 12;
    return t - (m < unsignedPowersOfTen[t] ? 1 : 0) + 1;
}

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

// Kept out of line so that the field length is not formed by a select.
[[gnu::noinline]] std::size_t widened(std::size_t text) { return text; }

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

// Form F of a = |value| in the fast range of D decimals, in a field of
// width <= fastWidth. The text has at most 16 + 1 + D + 1 characters.
template <int D>
char* writeFixedFast(char* out, bool negative, double a, std::size_t width) {
    constexpr double scale = powersOfTen[D];
    constexpr std::uint64_t unit = unsignedPowersOfTen[D];

    // Rounded a * 10^D as an integer n. Below 2^-200 the product is far
    // below 1/2 and n = 0. Otherwise p = fl(a * 10^D) < 2^52, so the ulp of
    // p is at most 1/2 and frac = p - trunc(p) is a multiple of it, while the
    // exact product differs from p by e, |e| <= ulp/2: frac > 1/2 rounds up,
    // frac < 1/2 rounds down, and frac = 1/2 rounds up unless e < 0, where
    // the sign of e = a * 10^D - p comes exactly from one fma. (p = 2^52 has
    // frac = 0 and an exact product below 2^52 + 1/2: n = 2^52 is right.)
    std::uint64_t n = 0;
    if (a >= 0x1p-200) {
        const double p = a * scale;
        const auto whole = static_cast<std::int64_t>(p);  // p <= 2^52: one conversion
        const double frac = p - static_cast<double>(whole);
        n = static_cast<std::uint64_t>(whole) + (frac > 0.5 ? 1 : 0);  // no branch on the random case
        if (frac == 0.5 && std::fma(a, scale, -p) >= 0.0) [[unlikely]]
            ++n;
    }
    std::uint64_t integer = n / unit;
    std::uint64_t fraction = n - integer * unit;

    // The field is laid down in place: blanks over the whole fast width in
    // one store of fixed size, then the text backwards from the field's end.
    // The text fits the width when the integer part has at most the digits
    // left beside the point, the decimals and the sign: n < 10^(room + D).
    // A compare and a branch, not a digit count and a select: the common
    // case is predicted, so that the end of this field, where the next one
    // begins, is known before its digits.
    const bool minus = negative && n != 0;  // no sign on a value that rounds to zero
    const int room = static_cast<int>(width) - (D > 0 ? D + 1 : 0) - (minus ? 1 : 0);
    std::size_t length = width;
    if (room < 1 || (room + D < 17 && n >= unsignedPowersOfTen[room + D])) [[unlikely]]
        length = widened(static_cast<std::size_t>(digitCount(integer) + (D > 0 ? D + 1 : 0) + (minus ? 1 : 0)));
    std::memset(out, ' ', fastWidth);
    char* q = out + length;
    if constexpr (D > 0) {
        if constexpr (D % 2 == 1) {
            *--q = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        for (int k = 0; k < D / 2; ++k) {
            q -= 2;
            std::memcpy(q, digitPairs + 2 * (fraction % 100), 2);
            fraction /= 100;
        }
        *--q = '.';
    }
    while (integer >= 100) {
        q -= 2;
        std::memcpy(q, digitPairs + 2 * (integer % 100), 2);
        integer /= 100;
    }
    if (integer >= 10) {
        q -= 2;
        std::memcpy(q, digitPairs + 2 * integer, 2);
    } else {
        *--q = static_cast<char>('0' + integer);
    }
    if (minus) *--q = '-';
    return out + length;
}

using FixedWriter = char* (*)(char*, bool, double, std::size_t);

template <std::size_t... D>
constexpr std::array<FixedWriter, sizeof...(D)> fixedWriters(std::index_sequence<D...>) {
    return {&writeFixedFast<static_cast<int>(D)>...};
}
constexpr auto fastFixedWriters = fixedWriters(std::make_index_sequence<maxFastDecimals + 1>());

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
    if (decimals > maxFastDecimals || width > fastWidth || !(a < fastLimits[decimals]))
        return writeFixedExact(out, negative, a, width, decimals);
    return fastFixedWriters[decimals](out, negative, a, static_cast<std::size_t>(std::max(width, 0)));
}

template <int Decimals>
char* writeFixed(char* out, double value, int width) {
    requireFinite(value);
    const bool negative = std::signbit(value);
    const double a = std::fabs(value);
    if (width > fastWidth || !(a < fastLimits[Decimals])) [[unlikely]]
        return writeFixedExact(out, negative, a, width, Decimals);
    return writeFixedFast<Decimals>(out, negative, a, static_cast<std::size_t>(std::max(width, 0)));
}
template char* writeFixed<1>(char*, double, int);
template char* writeFixed<2>(char*, double, int);
template char* writeFixed<3>(char*, double, int);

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
