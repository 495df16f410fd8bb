// Accuracy of the inline power, against the
// long double library (64-bit significand, so the reference itself is good to
// about 2^-11 ulp of a double). Errors are measured in units in the last
// place of the exact value: |got - exact| / ulp(exact), where ulp(v) is the
// spacing of the doubles at |v| (2^-1074 for subnormal results).
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <limits>
#include <random>
#include <vector>

#include "numeric/checked_math.h"
#include "numeric/fast_exp_log.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

long double ulpOf(long double v) {
    if (v == 0.0L) return std::ldexp(1.0L, -1074);
    int e = 0;
    std::frexp(v, &e);  // |v| = m 2^e, m in [0.5, 1)
    return std::ldexp(1.0L, std::max(e - 53, -1074));
}

double ulpError(double got, long double exact) {
    return static_cast<double>(std::fabs(static_cast<long double>(got) - exact) / ulpOf(exact));
}

// The largest error over a set of arguments, and where it occurred.
struct MaxError {
    double ulps = 0.0;
    double at = 0.0;
    double at2 = 0.0;
    void add(double e, double x, double y = 0.0) {
        if (e > ulps || std::isnan(e)) {
            ulps = std::isnan(e) ? std::numeric_limits<double>::infinity() : e;
            at = x;
            at2 = y;
        }
    }
};

// Random arguments from a fixed seed, so every run (and every test alone)
// checks the same values.
struct Draws {
    std::mt19937_64 g{20240517};
    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(g); }
    double logUniform(double lo, double hi) { return std::exp(uniform(std::log(lo), std::log(hi))); }
    int integer(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); }
};

// The n doubles on each side of x (x included).
std::vector<double> around(double x, int n) {
    std::vector<double> v{x};
    double up = x, down = x;
    for (int i = 0; i < n; ++i) {
        up = std::nextafter(up, kInf);
        down = std::nextafter(down, -kInf);
        v.push_back(up);
        v.push_back(down);
    }
    return v;
}

// The bound of the accuracy tests. The requirement is an error below 1 ulp;
// the methods give about half an ulp (the final rounding plus a few
// hundredths), so 0.6 also catches a lost correction term.
constexpr double kBound = 0.6;

// The wave exponents of the solver and their reciprocals: g7 = 2 gamma/(gamma - 1),
// g5 = 2/(gamma - 1), as computed from gamma (hence the 7.000000000000001).
constexpr double kExponents[] = {7.000000000000001, 5.000000000000001, 1.0 / 7.000000000000001, 1.0 / 6.999999,
                                 0.5, 7.6, 1.0 / 7.5, 6.000000000000001, 1.0 / 6.0, 6.5, 4.5, 1.0 / 5.5,
                                 4.000000000000001, 1.0 / 3.5, 2.5, 1.5};

TEST(Power, WithinHalfAnUlpOnTheSolversDomain) {
    Draws d;
    MaxError all;
    std::vector<double> ys;
    for (double y : kExponents) {
        ys.push_back(y);
        ys.push_back(-y);
    }
    for (int i = 0; i < 32; ++i) {
        const double y = d.logUniform(1.0 / 7.5, 7.6);
        ys.push_back(y);
        ys.push_back(-y);
    }
    std::vector<double> xs = around(1.0, 500);
    for (int i = 0; i < 5000; ++i) xs.push_back(d.logUniform(0.05, 20.0));
    for (int i = 0; i < 2000; ++i) xs.push_back(1.0 + std::ldexp(d.uniform(-1.0, 1.0), -d.integer(1, 50)));
    for (double x : {0.05, 20.0, 0.5, 2.0}) xs.push_back(x);
    for (double y : ys) {
        if (isSmallIntegral(y)) continue;  // those go by repeated multiplication
        for (double x : xs) {
            const long double exact = std::pow(static_cast<long double>(x), static_cast<long double>(y));
            all.add(ulpError(power(x, y), exact), x, y);
        }
    }
    std::printf("[   info   ] power, %zu bases x %zu exponents: max %.4f ulp at x = %a, y = %a\n", xs.size(),
                ys.size(), all.ulps, all.at, all.at2);
    EXPECT_LT(all.ulps, kBound) << "at x = " << all.at << ", y = " << all.at2;
}

TEST(Power, TwoExponentsGiveTheSameBitsAsTwoPowers) {
    Draws d;
    for (int i = 0; i < 20000; ++i) {
        const double x = d.logUniform(0.05, 20.0);
        const double y1 = kExponents[i % std::size(kExponents)], y2 = -d.logUniform(1.0 / 7.5, 7.6);
        double r1 = 0, r2 = 0;
        power2(x, y1, y2, r1, r2);
        ASSERT_EQ(r1, power(x, y1)) << x;
        ASSERT_EQ(r2, power(x, y2)) << x;
    }
}

TEST(Power, ExtremesKeepTheirFaultsAndLimits) {
    // 1^y is exactly 1, also for a huge y; a subnormal base goes through the
    // scaled logarithm; beyond the fast range of the exponential (results
    // past e^700 or below e^-700) and for exponents above 16, which the solver
    // never meets, the power is the library's exp(y log(x)).
    EXPECT_EQ(power(1.0, 1.0 / 7.000000000000001), 1.0);
    EXPECT_EQ(power(1.0, 1e300), 1.0);
    EXPECT_EQ(power(DBL_TRUE_MIN, 0.5), 0x1p-537);
    EXPECT_LT(ulpError(power(DBL_TRUE_MIN, 0.6), std::pow(static_cast<long double>(DBL_TRUE_MIN), static_cast<long double>(0.6))), kBound);
    struct Case { double x, y; };
    const Case cases[] = {{1e300, 1.02}, {1e-300, 1.015}, {2.0, 1023.5}, {0.5, 1073.5},
                          {0.3, 450.5},  {20.0, 16.5},    {DBL_MAX, 0.999}};
    for (const Case& c : cases) EXPECT_EQ(power(c.x, c.y), std::exp(c.y * std::log(c.x))) << c.x << "^" << c.y;
    // Past the thresholds checked() raises the same faults as before, and
    // underflow passes.
    struct Fault { double x, y; FloatFault fault; };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Fault faults[] = {{1e300, 7.5, FloatFault::overflow},           {1e300, 1.03, FloatFault::overflow},
                            {1e300, 1e308, FloatFault::overflow},         {2.0, kInf, FloatFault::overflow},
                            {kInf, 0.5, FloatFault::overflow},            {nan, 0.5, FloatFault::invalidOperation},
                            {2.0, nan, FloatFault::invalidOperation},     {1.0, kInf, FloatFault::invalidOperation},
                            {1.001, 1e300, FloatFault::overflow}};
    for (const Fault& c : faults) {
        SCOPED_TRACE(testing::Message() << c.x << "^" << c.y);
        try {
            power(c.x, c.y);
            ADD_FAILURE() << "no FloatError";
        } catch (const FloatError& e) {
            EXPECT_EQ(e.fault(), c.fault);
        }
    }
    EXPECT_EQ(power(kInf, -0.5), 0.0);
    EXPECT_EQ(power(0.5, kInf), 0.0);
    EXPECT_EQ(power(1e-300, 7.5), 0.0);
}

} // namespace
