// Fast conversion of the number tokens of the result file, with the same
// texts and the same values as parseNumber.
//
// The tokens of the file ("4969.88", "-0.500", "2.77777777777778E-0005")
// have at most 19 digits and a small decimal exponent; their value is then
// one correctly rounded product or quotient of two exact doubles, as
// from_chars gives it. Every other text is left to parseNumber.
#pragma once

#include <optional>
#include <string_view>

// Reads a number of that short form from the text at [p, limit): a sign,
// digits, a point and digits, an exponent. Returns the end of the number,
// or nullptr when the text there does not begin with one of that form. The
// caller checks that the token ends there; a token of the short form is a
// text that parseNumber accepts, and value is its value.
const char* scanShortNumber(const char* p, const char* limit, double& value);

// The value of a token without blanks, as parseNumber(token).
std::optional<double> parseToken(std::string_view token);
