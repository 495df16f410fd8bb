// The three number forms of the result file, written without locale or
// global state, exactly rounded on the binary value of the double:
//   S  scientific, 23 characters: sign position (blank for zero and positive
//      values, "-" for negative ones), one digit, a point, 14 digits, "E",
//      the exponent sign and four exponent digits. 15 significant digits; a
//      5 or more in the 16th digit of the exact decimal expansion rounds up
//      (away from zero). Zero, also -0, is " 0.00000000000000E+0000".
//   F  w.d fixed: rounded to d decimals (ties away from zero), at least one
//      digit before the point, "-" directly before the first digit of a
//      negative value, right-aligned with blanks in w characters; a longer
//      text is written whole. A negative value that rounds to zero is written
//      without "-". With d = 0 there is no point.
//   I  integer: the decimal digits, "-" when negative, no padding.
// NaN and infinity are never written: they raise FloatError.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

constexpr std::size_t scientificLength = 23;
constexpr int maxFixedDecimals = 40;

// The longest text of form F w.d: the sign, the 309 integer digits of the
// largest double, the point and d decimals; or w when that is wider.
constexpr std::size_t fixedMaxLength(int width, int decimals) {
    const std::size_t whole = 1 + 309 + 1 + static_cast<std::size_t>(decimals);
    return static_cast<std::size_t>(width) > whole ? static_cast<std::size_t>(width) : whole;
}
constexpr std::size_t integerMaxLength = 20;  // "-9223372036854775808"

// Each writes the form at out and returns the end of the text. out needs
// room for scientificLength, fixedMaxLength(width, decimals) or
// integerMaxLength characters; writeFixed may overwrite that room beyond
// the end of its text. decimals lies in 0..maxFixedDecimals.
char* writeScientific(char* out, double value);
char* writeFixed(char* out, double value, int width, int decimals);
char* writeInteger(char* out, long long value);

// writeFixed with the decimals fixed at compile time, for the mesh lines;
// the same text. Provided for Decimals = 1, 2, 3.
template <int Decimals>
char* writeFixed(char* out, double value, int width);

// The short fields of the mesh lines, F 5.3 and F 5.1, through a direct
// path: when value is +0 or positive and its text fills the 5 characters
// exactly (value rounds below 9.9995 with 3 decimals, below 999.95 with 1),
// writes those 5 characters at out and returns true; otherwise returns
// false, out then holding anything in its 5 characters, and writeFixed
// writes the text (a negative value, -0, a wider text, NaN, infinity).
// The same text as writeFixed(out, value, 5, Decimals) where it is true.
// Provided for Decimals = 1, 3.
template <int Decimals>
bool writeShortFixed(char* out, double value);

// The same forms as strings, for code off the hot path.
std::string scientificText(double value);
std::string fixedText(double value, int width, int decimals);
std::string integerText(long long value);

namespace number_format_detail {

// k = 0..999 as the 4 characters before the last digit of a short field:
// with 3 decimals "k0.k1k2" (k = 123: "1.23"), with 1 decimal k right-aligned
// in 3 characters with blanks, then the point (k = 7: "  7.").
constexpr std::array<std::array<char, 4>, 1000> shortHeads(int decimals) {
    std::array<std::array<char, 4>, 1000> heads{};
    for (int k = 0; k < 1000; ++k) {
        auto& h = heads[static_cast<std::size_t>(k)];
        const char d0 = static_cast<char>('0' + k / 100), d1 = static_cast<char>('0' + k / 10 % 10),
                   d2 = static_cast<char>('0' + k % 10);
        if (decimals == 3) {
            h = {d0, '.', d1, d2};
        } else {
            h = {k >= 100 ? d0 : ' ', k >= 10 ? d1 : ' ', d2, '.'};
        }
    }
    return heads;
}
inline constexpr auto shortHeads3 = shortHeads(3);
inline constexpr auto shortHeads1 = shortHeads(1);

} // namespace number_format_detail

// A positive value = m 2^-k exactly, with m the 53-bit significand (its
// leading bit set) and k = 1075 - biased exponent; value 10^d rounded to the
// nearest integer, a half upwards (away from zero), is then
// n = floor((m 10^d + 2^(k-1)) / 2^k), exact in 64 bits for k = 43..63:
// m 10^d < 2^53 1000 < 2^63 and 2^(k-1) <= 2^62. Above k = 63 (value
// < 2^-11, subnormals and zero too) the product stays below 2^63 2^-64 = 1/2
// and n = 0; below k = 43 (value >= 1024; also infinity and NaN, biased
// exponent 2047, and every negative value, whose sign bit makes it read 2048
// or more) the direct path does not apply.
template <int Decimals>
inline bool writeShortFixed(char* out, double value) {
    static_assert(Decimals == 1 || Decimals == 3);
    constexpr std::uint64_t scale = Decimals == 1 ? 10 : 1000;
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const auto biased = static_cast<unsigned>(bits >> 52);  // with the sign bit: 2048 and up when negative
    if (biased > 1032) return false;
    std::uint64_t n = 0;
    if (biased > 1011) {
        const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
        const unsigned k = 1075 - biased;
        n = (m * scale + (std::uint64_t{1} << (k - 1))) >> k;
    }
    if (n >= 10000) return false;
    const auto& heads = Decimals == 3 ? number_format_detail::shortHeads3 : number_format_detail::shortHeads1;
    std::memcpy(out, heads[n / 10].data(), 4);
    out[4] = static_cast<char>('0' + n % 10);
    return true;
}
