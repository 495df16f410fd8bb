// Fast conversion of a number token of the result file: the same texts and
// the same values as parseNumber, for a token without blanks.
#pragma once

#include <optional>
#include <string_view>

// The tokens of the file ("4969.88", "-0.500", "2.77777777777778E-0005")
// have at most 19 significant digits and a small decimal exponent; their
// value is then one correctly rounded product or quotient of two exact
// doubles. Every other text is left to parseNumber.
std::optional<double> parseToken(std::string_view token);
