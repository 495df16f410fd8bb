// The numeric syntax of condotto's input fields and result file, independent
// of the system's locale: optional leading blanks, an optional "+" or "-",
// digits with an optional point as decimal separator and digits after it,
// an optional exponent ("E" or "e", optional sign, digits), optional
// trailing blanks. "2", "-0.5", ".5", "1.", "7.73000000000000E+0002".
#pragma once

#include <optional>
#include <string_view>

// The value of text, or nothing when text does not follow the syntax or its
// value lies outside the range of a double. Empty text is not a number.
std::optional<double> parseNumber(std::string_view text);
