/*
 * Checks parseToken and scanShortNumber against parseNumber, which serves as the reference, so no
 * expected values are written here. Each text goes through expectSameAsParseNumber, which compares
 * acceptance first and then the bits of the result. The texts come from the number formatters,
 * from random digits and exponents, from random characters and from a list of edge cases. The
 * generators have fixed seeds.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>

#include "run/number_format.h"
#include "run/number_syntax.h"
#include "run/number_token.h"

namespace {

// Both refuse the text, or both give the same double (-0 apart from 0).
void expectSameAsParseNumber(const std::string& text) {
    SCOPED_TRACE("\"" + text + "\"");
    const auto expected = parseNumber(text);
    const auto fast = parseToken(text);
    // A failure leaves only this helper, not the calling test. Past this line both results are
    // present or both are empty, so testing expected alone is enough before reading *fast.
    ASSERT_EQ(fast.has_value(), expected.has_value());
    if (expected) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*fast), std::bit_cast<std::uint64_t>(*expected));
    }

    // As the reader sees it: the token in a buffer with room after it, for
    // the scan eight characters at a time.
    const std::string buffer = text + " " + std::string(64, '7');
    double value = 0.0;
    const char* const stop = scanShortNumber(buffer.data(), buffer.data() + buffer.size(), value);
    // The scan may stop elsewhere, and then its value is not compared. Stopping on the space right
    // after the text means it took the whole token, so parseNumber must accept that text too.
    if (stop == buffer.data() + text.size()) {
        ASSERT_TRUE(expected.has_value());
        EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(*expected));
    }
}

std::string digits(std::mt19937_64& random, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += static_cast<char>('0' + random() % 10);
    return text;
}

} // namespace

TEST(NumberToken, TheFileFormsReadAsParseNumberReadsThem) {
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> position(0.0, 20000.0), ratio(0.0, 12.0);
    for (int i = 0; i < 20000; ++i) {
        const double v = i % 2 == 0 ? position(random) : ratio(random);
        expectSameAsParseNumber(fixedText(v, 0, 2));
        expectSameAsParseNumber(fixedText(-v, 0, 3));
        expectSameAsParseNumber(fixedText(v, 0, 1));
        expectSameAsParseNumber(scientificText(v / 1e6).substr(1));
        expectSameAsParseNumber(scientificText(-v * 1e10));
    }
}

// Numbers built near the limits of the short form (19 digits, 2^53,
// 10^+-22), and texts from the grammar's characters in random order.
TEST(NumberToken, AcceptsAndRefusesExactlyAsParseNumber) {
    std::mt19937_64 random(9);
    const char* const signs[] = {"", "+", "-"};
    const char* const marks[] = {"e", "E"};
    for (int i = 0; i < 40000; ++i) {
        std::string text = signs[random() % 3];
        // 0 to 21 digits on either side of the point, so the total falls on both sides of 19. Both
        // counts can be 0, which gives texts such as "." or "e5" with no digits to read.
        const int integerDigits = static_cast<int>(random() % 22);
        text += digits(random, integerDigits);
        if (random() % 3 != 0) text += "." + digits(random, static_cast<int>(random() % 22));
        if (random() % 2 == 0) {
            text += marks[random() % 2];
            text += signs[random() % 3];
            text += std::to_string(static_cast<int>(random() % 40));
        }
        expectSameAsParseNumber(text);
    }
    const std::string alphabet = "0123456789.+-eE,x";
    for (int i = 0; i < 40000; ++i) {
        std::string text;
        const int length = 1 + static_cast<int>(random() % 12);
        for (int k = 0; k < length; ++k) text += alphabet[random() % alphabet.size()];
        expectSameAsParseNumber(text);
    }
    // 9007199254740992 is 2^53; the integer after it has no double of its own and rounds back to
    // it. 1.5e-22 is 15 x 10^-23, one power past the limit although its written exponent is not.
    const char* const edges[] = {
        "9007199254740992",      "9007199254740993",      "0.9007199254740993", "1234567890123456789",
        "12345678901234567890",  "0000000000000000000001", "1e22",              "1e23",
        "1e-22",                 "1.5e-22",               "-0",                 "-0.000",
        "0e99",                  "1e999999",              "1e-999999",          "4969.88",
        "1.",                    ".5",                    "-.5",                "+",
        "-",                     ".",                     "e5",                 "1e",
        "1e+",                   "1.2.3",                 "1..2",               "12e3.4",
        "7.73000000000000E+0002", "2.77777777777778E-0005", "1.79769313486232E+0308",
        "4.94065645841247E-0324",
    };
    for (const char* e : edges) expectSameAsParseNumber(e);
}
