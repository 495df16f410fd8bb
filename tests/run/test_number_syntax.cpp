/*
 * Pins down which texts parseNumber accepts and the exact double each one gives. Every test runs a
 * table of cases through a loop: accepted texts are compared without a tolerance, refused ones
 * must give an empty result. The last test goes to the limits of a double, where the sign of a
 * zero counts as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "run/number_syntax.h"

TEST(NumberSyntax, AcceptsTheFieldAndFileForms) {
    struct Case { const char* text; double expected; };
    const Case cases[] = {
        {"2", 2.0},         {"  0.912", 0.912},  {"+5000", 5000.0}, {"-25", -25.0},
        {".5", 0.5},        {"1.", 1.0},         {"3e2", 300.0},    {"1.5E-3", 0.0015},
        {" 7.73000000000000E+0002", 773.0},      {"2.77777777777778E-0005", 2.77777777777778e-05},
        {"25  ", 25.0},     {"1e-400", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto v = parseNumber(c.text);
        // ASSERT rather than EXPECT: an empty result has to end the test here, because the next
        // line dereferences it.
        ASSERT_TRUE(v.has_value());
        EXPECT_EQ(*v, c.expected);
    }
}

TEST(NumberSyntax, RefusesOtherText) {
    const char* cases[] = {"", "   ", "abc", "1,5", "0x10", "inf", "nan", "1e", "1e+", "--1", "+", ".",
                           "1.2.3", "12a", "1 2", "1e999", "E5"};
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        EXPECT_FALSE(parseNumber(c).has_value());
    }
}

// Beyond the range of a double: below the smallest subnormal a number reads
// as zero (of its sign), above the largest it is refused, however its digits
// place the point; subnormals read as themselves.
TEST(NumberSyntax, ValuesAtTheEndsOfTheRange) {
    const std::string zeros(400, '0');
    const double tiny = std::numeric_limits<double>::denorm_min();
    struct Case { std::string what, text; double expected; };
    // The exponent shifts the written digits: 400 zeros after the point put the 1 at 10^-401, so
    // E+80 gives 1e-321 and E+700 gives 1e299. Neither the digits nor the exponent alone decides
    // the range.
    const Case cases[] = {
        {"zeros after the point, then a positive exponent", "0." + zeros + "1E+50", 0.0},  // 1e-351
        {"the same, negative", "-0." + zeros + "1E+50", -0.0},
        {"many integer digits, then a large negative exponent", "1" + zeros + "E-760", 0.0},  // 1e-360
        {"half the smallest subnormal rounds to even", "2.4703282292062327E-324", 0.0},
        {"just above half of it", "2.4703282292062328E-324", tiny},
        {"the smallest subnormal", "4.9406564584124654E-324", tiny},
        {"a subnormal", "1E-320", 1e-320},
        {"the same with zeros after the point", "0." + zeros + "1E+80", 1e-321},
        {"the largest subnormal", "2.2250738585072009E-308", 2.2250738585072009e-308},
        {"zeros after the point that bring a large exponent back", "0." + zeros + "1E+700", 1e299},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto v = parseNumber(c.text);
        ASSERT_TRUE(v.has_value());
        EXPECT_EQ(*v, c.expected);
        // -0.0 == 0.0 holds, so only the sign bit tells the two zeros apart.
        EXPECT_EQ(std::signbit(*v), std::signbit(c.expected));
    }
    // These come to 1e319, 1e350 and -1e309, beyond the largest double of about 1.8e308.
    for (const std::string& text : {"0." + zeros + "1E+720", "1" + zeros + "E-50", std::string("-1E+309")}) {
        SCOPED_TRACE(text.substr(0, 20));
        EXPECT_FALSE(parseNumber(text).has_value());
    }
}
