#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "numeric/errors.h"
#include "run/number_format.h"

namespace {

std::string_view scientificView(char (&buffer)[64], double v) {
    return {buffer, static_cast<std::size_t>(writeScientific(buffer, v) - buffer)};
}

std::string_view fixedView(char (&buffer)[400], double v, int decimals) {
    return {buffer, static_cast<std::size_t>(writeFixed(buffer, v, 0, decimals) - buffer)};
}

// Adds one unit in the last place of a decimal text of digits and at most one
// point ("0.995" -> "0.996", "9.99" -> "10.00").
std::string incremented(std::string text) {
    for (std::size_t i = text.size(); i-- > 0;) {
        if (text[i] == '.') continue;
        if (text[i] != '9') {
            ++text[i];
            return text;
        }
        text[i] = '0';
    }
    return "1" + text;
}

// Form S from 15 digits and a decimal exponent, as the writer must show it.
std::string scientificFrom(bool negative, std::uint64_t digits, int exponent) {
    if (digits == 1000000000000000) {
        digits /= 10;
        ++exponent;
    }
    const std::string d = std::to_string(digits);
    const std::string e = std::to_string(exponent < 0 ? -exponent : exponent);
    return std::string(negative ? "-" : " ") + d[0] + "." + d.substr(1) + "E" + (exponent < 0 ? "-" : "+") +
           std::string(4 - e.size(), '0') + e;
}

// std::to_chars rounds the exact value at 15 significant digits, ties to
// even; rewritten in form S.
std::string referenceScientific(double v) {
    char b[64];
    const auto r = std::to_chars(b, b + sizeof b, std::fabs(v), std::chars_format::scientific, 14);
    std::uint64_t digits = static_cast<std::uint64_t>(b[0] - '0');
    for (int i = 2; i <= 15; ++i) digits = digits * 10 + static_cast<std::uint64_t>(b[i] - '0');
    int exponent = 0;
    std::from_chars(b + 17 + (b[17] == '+' ? 1 : 0), r.ptr, exponent);
    return scientificFrom(std::signbit(v), digits, exponent);
}

// From the complete decimal expansion of v (a double has at most 767
// significant digits): whether the 16th digit is a 5 followed by zeros only,
// and the form S of v with that tie rounded away from zero.
struct ExactTie { bool tie; std::string awayFromZero; };
ExactTie exactTie(double v) {
    char b[900];
    const auto r = std::to_chars(b, b + sizeof b, std::fabs(v), std::chars_format::scientific, 800);
    const std::string tail(b + 16, b + 802);
    std::uint64_t digits = static_cast<std::uint64_t>(b[0] - '0');
    for (int i = 2; i <= 15; ++i) digits = digits * 10 + static_cast<std::uint64_t>(b[i] - '0');
    int exponent = 0;
    std::from_chars(b + 803 + (b[803] == '+' ? 1 : 0), r.ptr, exponent);
    return {tail[0] == '5' && tail.find_first_not_of('0', 1) == std::string::npos,
            scientificFrom(std::signbit(v), digits + 1, exponent)};
}

// v * 10^d ends in exactly one half: v = c 2^-(d+1) with c odd.
bool isFixedTie(double v, int decimals) {
    const double x = std::ldexp(std::fabs(v), decimals + 1);
    return std::isfinite(x) && x == std::floor(x) && std::fmod(x, 2.0) == 1.0;
}

// std::to_chars rounds the exact value, ties to even; a negative value that
// rounds to zero is written without sign by the F form.
std::string referenceFixed(double v, int decimals) {
    char b[400];
    if (isFixedTie(v, decimals)) {
        // The exact value has d + 1 decimals, the last a 5: round it away.
        const auto r = std::to_chars(b, b + sizeof b, std::fabs(v), std::chars_format::fixed, decimals + 1);
        std::string magnitude(b, r.ptr - 1);
        if (decimals == 0) magnitude.pop_back();  // the point
        return (std::signbit(v) ? "-" : "") + incremented(magnitude);
    }
    const auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, decimals);
    std::string text(b, r.ptr);
    if (text[0] == '-' && text.find_first_not_of("0.", 1) == std::string::npos) text.erase(0, 1);
    return text;
}

} // namespace

TEST(NumberFormat, ScientificForm) {
    struct Case { const char* what; double value; const char* expected; };
    const Case cases[] = {
        {"zero", 0.0, " 0.00000000000000E+0000"},
        {"negative zero has no sign", -0.0, " 0.00000000000000E+0000"},
        {"plenum temperature", 773.0, " 7.73000000000000E+0002"},
        {"time of step 1", 1.0 / 36000.0, " 2.77777777777778E-0005"},
        {"time of step 2500", 2500.0 / 36000.0, " 6.94444444444444E-0002"},
        {"rounding carries into a new digit", 9.999999999999999e5, " 1.00000000000000E+0006"},
        {"negative", -0.000123456789012345678, "-1.23456789012346E-0004"},
        {"2^-22 = 2.384185791015625e-7 is an exact tie, away", 0x1p-22, " 2.38418579101563E-0007"},
        {"tie on an integer", 1234567890123445.0, " 1.23456789012345E+0015"},
        {"tie on a half", 123456789012344.5, " 1.23456789012345E+0014"},
        {"negative tie", -123456789012344.5, "-1.23456789012345E+0014"},
        {"just below a tie", std::nextafter(123456789012344.5, 0.0), " 1.23456789012344E+0014"},
        {"smallest subnormal", std::numeric_limits<double>::denorm_min(), " 4.94065645841247E-0324"},
        {"smallest normal", std::numeric_limits<double>::min(), " 2.22507385850720E-0308"},
        {"largest double", std::numeric_limits<double>::max(), " 1.79769313486232E+0308"},
        {"largest negative double", -std::numeric_limits<double>::max(), "-1.79769313486232E+0308"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(scientificText(c.value), c.expected);
    }
}

TEST(NumberFormat, FixedForm) {
    struct Case { const char* what; double value; int width, decimals; const char* expected; };
    const Case cases[] = {
        {"first mesh position", 0.0, 10, 2, "      0.00"},
        {"dx of the default duct in mm", 5.0 / 166.0 * 1000.0, 10, 2, "     30.12"},
        {"duct end", 5000.0, 10, 2, "   5000.00"},
        {"ambient pressure ratio", 1.0, 5, 3, "1.000"},
        {"a ratio of 10 or more widens the field", 12.3456, 5, 3, "12.346"},
        {"wave travel", 12.34, 5, 1, " 12.3"},
        {"negative", -0.5, 5, 3, "-0.500"},
        {"minus sign directly before the digits", -1.5, 7, 2, "  -1.50"},
        {"exact tie rounds away from zero", 0.125, 5, 2, " 0.13"},
        {"negative exact tie rounds away from zero", -1.25, 5, 1, " -1.3"},
        {"2.675 is 2.67499999999999982236431605997495353221893310546875", 2.675, 4, 2, "2.67"},
        {"a negative value that rounds to zero has no sign", -0.001, 5, 2, " 0.00"},
        {"negative zero", -0.0, 5, 3, "0.000"},
        {"no decimals, no point", 2.5, 3, 0, "  3"},
        {"subnormal", std::numeric_limits<double>::denorm_min(), 5, 3, "0.000"},
        {"beyond the fast range: 1e20", 1e20, 5, 1, "100000000000000000000.0"},
        {"22 decimals of 0.1", 0.1, 0, 22, "0.1000000000000000055511"},
        {"23 decimals of 0.1 (exact expansion)", 0.1, 0, 23, "0.10000000000000000555112"},
        {"40 decimals of 1/3", 1.0 / 3.0, 0, 40, "0.3333333333333333148296162562473909929395"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fixedText(c.value, c.width, c.decimals), c.expected);
    }

    const std::string largest = fixedText(-std::numeric_limits<double>::max(), 10, 2);
    EXPECT_EQ(largest.size(), fixedMaxLength(10, 2));
    EXPECT_EQ(largest.substr(0, 18), "-17976931348623157");
    EXPECT_EQ(largest.substr(largest.size() - 4), "8.00");
}

TEST(NumberFormat, IntegerForm) {
    EXPECT_EQ(integerText(166), "166");
    EXPECT_EQ(integerText(0), "0");
    EXPECT_EQ(integerText(-42), "-42");
    EXPECT_EQ(integerText(std::numeric_limits<long long>::min()), "-9223372036854775808");
}

TEST(NumberFormat, NaNAndInfinityAreRefused) {
    const double bad[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()};
    for (const double v : bad) {
        EXPECT_THROW(scientificText(v), FloatError);
        EXPECT_THROW(fixedText(v, 5, 3), FloatError);
    }
    EXPECT_THROW(fixedText(1.0, 5, maxFixedDecimals + 1), RangeError);
}

// The F form against std::to_chars on random, tied and nearly tied values.
TEST(NumberFormat, FixedFormIsExactlyRounded) {
    std::mt19937_64 random(20240501);
    char buffer[400];
    const int decimalsToTest[] = {0, 1, 2, 3, 6, 17};
    for (const int d : decimalsToTest) {
        SCOPED_TRACE("decimals " + std::to_string(d));
        std::uniform_real_distribution<double> position(0.0, 20000.0);  // mm
        std::uniform_real_distribution<double> ratio(-2.0, 12.0);
        std::uniform_int_distribution<std::uint64_t> odd(0, (std::uint64_t{1} << 40) - 1);
        std::uniform_int_distribution<std::uint64_t> bits;
        std::uniform_int_distribution<int> steps(-3, 3);
        std::uniform_int_distribution<int> scale(-70, 70);
        int failures = 0;
        for (int i = 0; i < 300000 && failures < 10; ++i) {
            double v = 0.0;
            switch (i % 5) {
            case 0: v = position(random); break;
            case 1: v = ratio(random); break;
            case 2:  // across the fast range and beyond it; now and then any finite double
                if (i % 100 == 2) {
                    const std::uint64_t b = bits(random);
                    std::memcpy(&v, &b, sizeof v);
                    if (!std::isfinite(v)) v = 1.5;
                } else {
                    v = std::ldexp(1.0 + static_cast<double>(bits(random) >> 12) * 0x1p-52, scale(random));
                }
                break;
            case 3: v = std::ldexp(static_cast<double>(2 * odd(random) + 1), -(d + 1)); break;  // exact tie
            case 4: {  // a few ulps from a tie
                v = std::ldexp(static_cast<double>(2 * odd(random) + 1), -(d + 1));
                for (int s = steps(random); s != 0; s += s < 0 ? 1 : -1) v = std::nextafter(v, s < 0 ? 0.0 : 1e300);
                break;
            }
            }
            if (i % 2 == 1) v = -v;
            const std::string expected = referenceFixed(v, d);
            if (fixedView(buffer, v, d) != expected) {
                ++failures;
                ADD_FAILURE() << "value " << std::hexfloat << v << ": " << fixedView(buffer, v, d) << " instead of "
                              << expected;
            }
            if (d >= 1 && d <= 3) {  // the mesh-line forms with their decimals fixed, padded to 10
                char padded[400];
                const std::string_view general(padded, writeFixed(padded, v, 10, d) - padded);
                char* const end = d == 1 ? writeFixed<1>(buffer, v, 10)
                                  : d == 2 ? writeFixed<2>(buffer, v, 10) : writeFixed<3>(buffer, v, 10);
                if (std::string_view(buffer, end - buffer) != general) {
                    ++failures;
                    ADD_FAILURE() << "value " << std::hexfloat << v << ": writeFixed<" << d << "> gives "
                                  << std::string_view(buffer, end - buffer) << ", writeFixed " << general;
                }
            }
        }
    }
}

// Mesh positions as the snapshot forms them: one addition of dx per mesh.
TEST(NumberFormat, AccumulatedPositionsAreExactlyRounded) {
    char buffer[400];
    const double lengths[] = {5.0, 0.57, 18.0, 1.234, 7.77};
    for (const double l : lengths) {
        for (int n = 1; n <= 600; n += 7) {
            const double dx = l / n;
            double s = 0.0;
            for (int i = 0; i <= n; ++i, s += dx) {
                ASSERT_EQ(fixedView(buffer, s * 1000.0, 2), referenceFixed(s * 1000.0, 2));
            }
        }
    }
}

// The S form against std::to_chars; where they differ the value must be an
// exact tie at the 16th digit, which the S form rounds away from zero.
TEST(NumberFormat, ScientificFormIsExactlyRounded) {
    std::mt19937_64 random(7);
    std::uniform_int_distribution<std::uint64_t> bits;
    std::uniform_real_distribution<double> ratio(0.5, 3.0);
    std::uniform_int_distribution<std::uint64_t> fifteen(100000000000000, 999999999999999);
    std::uniform_int_distribution<int> exponent(-330, 290);  // 10^-315 is subnormal
    std::uniform_int_distribution<int> steps(-2, 2);
    char buffer[64];
    int failures = 0;
    for (int i = 0; i < 600000 && failures < 10; ++i) {
        double v = 0.0;
        switch (i % 3) {
        case 0: {
            const std::uint64_t b = bits(random);
            std::memcpy(&v, &b, sizeof v);
            if (!std::isfinite(v)) v = 2.5;
            break;
        }
        case 1: v = ratio(random); break;
        case 2: {  // the double nearest to a decimal half point, and its neighbours
            const std::string text = std::to_string(fifteen(random)) + "5e" + std::to_string(exponent(random));
            std::from_chars(text.data(), text.data() + text.size(), v);
            for (int s = steps(random); s != 0; s += s < 0 ? 1 : -1) v = std::nextafter(v, s < 0 ? 0.0 : 1e308);
            break;
        }
        }
        if (i % 2 == 1) v = -v;
        const std::string reference = referenceScientific(v);
        const std::string_view written = scientificView(buffer, v);
        if (written == reference) continue;
        const ExactTie exact = exactTie(v);
        if (!exact.tie || written != exact.awayFromZero) {
            ++failures;
            ADD_FAILURE() << "value " << std::hexfloat << v << ": " << written << " instead of " << reference;
        }
    }
}

// Exact ties at the 16th digit: v = c 2^-j = c 5^j 10^-j with c 5^j a
// 16-digit integer ending in 5, and 16- and 17-digit integers.
TEST(NumberFormat, ScientificTiesRoundAwayFromZero) {
    std::mt19937_64 random(11);
    for (int j = 0; j <= 22; ++j) {
        std::uint64_t five = 1;
        for (int i = 0; i < j; ++i) five *= 5;
        // c 5^j has 16 digits; for j = 0 it stays below 2^53, so that c is a double.
        const std::uint64_t lo = (1000000000000000 + five - 1) / five;
        const std::uint64_t hi = j == 0 ? 9007199254740000 : 9999999999999999 / five;
        std::uniform_int_distribution<std::uint64_t> pick(lo, hi);
        for (int n = 0; n < 200; ++n) {
            std::uint64_t c = pick(random);
            if (j == 0) c = c / 10 * 10 + 5;  // an integer tie ends in 5
            else if (c % 2 == 0) c = c + 1 <= hi ? c + 1 : c - 1;
            const std::uint64_t sixteen = c * five;
            const double v = std::ldexp(static_cast<double>(c), -j);
            SCOPED_TRACE(std::to_string(sixteen) + "e-" + std::to_string(j));
            EXPECT_EQ(scientificText(v), scientificFrom(false, sixteen / 10 + 1, 15 - j));
            EXPECT_EQ(scientificText(-v), scientificFrom(true, sixteen / 10 + 1, 15 - j));
            if (j == 0 && sixteen < 1800000000000000) {  // 10 times it is a double too, one decade up
                EXPECT_EQ(scientificText(10.0 * v), scientificFrom(false, sixteen / 10 + 1, 16));
            }
        }
    }
}

namespace {

// What the direct path of F 5.d must give for v: the text of the general
// form when v is +0 or positive and that text fills the field, else nothing.
struct ShortExpectation { bool direct; std::string text; };
ShortExpectation expectedShort(double v, int decimals) {
    if (!std::isfinite(v)) return {false, ""};
    const std::string general = fixedText(v, 5, decimals);
    return {!std::signbit(v) && general.size() == 5, general};
}

bool writeShort(char* out, double v, int decimals) {
    return decimals == 1 ? writeShortFixed<1>(out, v) : writeShortFixed<3>(out, v);
}

// The values a short field is tried on: for every n below 10^4 + 10 (every
// text of the field and the first ones past it) the double nearest to
// n 10^-d and to the decimal half point (n + 1/2) 10^-d, with two ulps on
// either side; every exact tie (2c + 1) 2^-(d+1) up to the same limit with
// one ulp on either side; and random values across the field, beyond it and
// of any bit pattern.
std::vector<double> shortFieldValues(int decimals) {
    std::vector<double> values;
    auto withNeighbours = [&values](double v, int ulps) {
        values.push_back(v);
        double below = v, above = v;
        for (int k = 0; k < ulps; ++k) {
            below = std::nextafter(below, -1.0);
            above = std::nextafter(above, 1e300);
            values.push_back(below);
            values.push_back(above);
        }
    };
    for (int n = 0; n < 10010; ++n) {
        for (const char* half : {"", "5"}) {
            const std::string text = std::to_string(n) + half + "e-" + std::to_string(decimals + (*half ? 1 : 0));
            double v = 0.0;
            std::from_chars(text.data(), text.data() + text.size(), v);
            withNeighbours(v, 2);
        }
    }
    const double limit = decimals == 1 ? 1001.0 : 10.01;
    for (double c = 1.0; std::ldexp(c, -(decimals + 1)) < limit; c += 2.0)
        withNeighbours(std::ldexp(c, -(decimals + 1)), 1);
    std::mt19937_64 random(decimals);
    std::uniform_real_distribution<double> field(0.0, 1.2 * limit);
    std::uniform_int_distribution<std::uint64_t> bits;
    for (int i = 0; i < 100000; ++i) {
        values.push_back(field(random));
        const std::uint64_t b = bits(random);
        double v = 0.0;
        std::memcpy(&v, &b, sizeof v);
        values.push_back(v);
    }
    const double special[] = {0.0, -0.0, std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(),
                              0x1p-11, std::nextafter(0x1p-11, 0.0), 1024.0, std::nextafter(1024.0, 0.0),
                              std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()};
    values.insert(values.end(), std::begin(special), std::end(special));
    return values;
}

} // namespace

// The direct path of the mesh lines' short fields against the general form
// (and the general form there against std::to_chars): the same 5
// characters wherever it applies, and it applies wherever the text fits.
TEST(NumberFormat, ShortFieldsMatchTheGeneralForm) {
    for (const int d : {1, 3}) {
        SCOPED_TRACE("decimals " + std::to_string(d));
        int failures = 0;
        for (const double v : shortFieldValues(d)) {
            if (failures >= 10) break;
            const ShortExpectation expected = expectedShort(v, d);
            char out[8] = "#######";
            const bool direct = writeShort(out, v, d);
            if (direct != expected.direct || (direct && std::string_view(out, 5) != expected.text)) {
                ++failures;
                ADD_FAILURE() << "value " << std::hexfloat << v << ": direct " << direct << " "
                              << std::string_view(out, 5) << ", general " << expected.text;
            }
            if (std::isfinite(v) && std::fabs(v) < 2000.0) {
                const std::string reference = referenceFixed(v, d);
                if (expected.text != std::string(reference.size() < 5 ? 5 - reference.size() : 0, ' ') + reference) {
                    ++failures;
                    ADD_FAILURE() << "value " << std::hexfloat << v << ": " << expected.text << " instead of "
                                  << reference;
                }
            }
        }
    }
}

// Ties within the mesh lines' fields, where a tie rule that differs from
// away-from-zero, or one decided on the product rounded to a double, shows.
TEST(NumberFormat, ShortFieldTiesRoundAwayFromZero) {
    struct Case { const char* what; double value; int decimals; const char* expected; };
    const Case cases[] = {
        {"1/16 = 0.0625 is a tie", 0.0625, 3, "0.063"},
        {"9 + 15/16 = 9.9375 is a tie", 9.9375, 3, "9.938"},
        {"2.6755 is 2.67549999999999998934, whose product by 1000 is the double 2675.5", 2.6755, 3, "2.675"},
        {"just above the tie 1.0625", std::nextafter(1.0625, 2.0), 3, "1.063"},
        {"just below the tie 1.0625", std::nextafter(1.0625, 0.0), 3, "1.062"},
        {"12.25 mm is a tie", 12.25, 1, " 12.3"},
        {"12.75 mm is a tie", 12.75, 1, " 12.8"},
        {"just below the tie 12.25 mm", std::nextafter(12.25, 0.0), 1, " 12.2"},
        {"999.95 is 999.950000000000045475, above the tie", 999.95, 1, "1000.0"},
        {"9.9995 is 9.99949999999999938893, below the tie", 9.9995, 3, "9.999"},
        {"the double above 9.9995 rounds up into a sixth character", std::nextafter(9.9995, 10.0), 3, "10.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fixedText(c.value, 5, c.decimals), c.expected);
        char out[8] = "#######";
        const bool direct = writeShort(out, c.value, c.decimals);
        EXPECT_EQ(direct, std::strlen(c.expected) == 5);
        if (direct) {
            EXPECT_EQ(std::string(out, 5), c.expected);
        }
    }
}
