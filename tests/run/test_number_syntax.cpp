#include <gtest/gtest.h>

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
