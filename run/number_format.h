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

#include <cstddef>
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

// The same forms as strings, for code off the hot path.
std::string scientificText(double value);
std::string fixedText(double value, int width, int decimals);
std::string integerText(long long value);
