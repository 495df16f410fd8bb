// Accuracy of fastLog, fastExp and the powers built on them, against the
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

struct LogFamily {
    const char* what;
    std::vector<double> xs;
};

std::vector<LogFamily> logFamilies() {
    Draws d;
    std::vector<LogFamily> f;
    {
        LogFamily uniformFamily{"uniform in [0.01, 100]", {}}, logFamily{"log-uniform in [0.01, 100]", {}};
        for (int i = 0; i < 600000; ++i) {
            uniformFamily.xs.push_back(d.uniform(0.01, 100.0));
            logFamily.xs.push_back(d.logUniform(0.01, 100.0));
        }
        f.push_back(std::move(uniformFamily));
        f.push_back(std::move(logFamily));
    }
    {
        // Near 1, where the relative accuracy of ln(1 + r) ~ r matters: 1 +- 2^-e
        // for every e, random offsets of every size, and the doubles next to 1.
        LogFamily near{"near 1", around(1.0, 20000)};
        for (int e = 1; e <= 60; ++e) {
            near.xs.push_back(1.0 + std::ldexp(1.0, -e));
            near.xs.push_back(1.0 - std::ldexp(1.0, -e));
        }
        for (int i = 0; i < 300000; ++i) {
            near.xs.push_back(1.0 + std::ldexp(d.uniform(-1.0, 1.0), -d.integer(0, 52)));
        }
        f.push_back(std::move(near));
    }
    {
        // The edges of the 128 intervals of z, in several binades: z is cut at
        // the bit patterns kLogOffset + i 2^45.
        LogFamily edges{"interval edges", {}};
        for (std::uint64_t i = 0; i <= 128; ++i) {
            const double z = fast_exp_log::fromBits(fast_exp_log::kLogOffset + (i << 45));
            for (int e : {-1060, -300, -20, -1, 0, 1, 20, 300, 1000})
                for (double x : around(std::ldexp(z, e), 8)) edges.xs.push_back(x);
        }
        f.push_back(std::move(edges));
    }
    {
        LogFamily wide{"whole range, powers of two, extremes", {}};
        for (int e = -1074; e <= 1023; ++e) wide.xs.push_back(std::ldexp(1.0, e));
        for (int i = 0; i < 200000; ++i)
            wide.xs.push_back(std::ldexp(d.uniform(1.0, 2.0), d.integer(-1022, 1023)));
        for (double x : {DBL_MIN, DBL_MAX, DBL_TRUE_MIN, std::nextafter(DBL_MIN, 0.0), 0.5 * DBL_MIN, 3 * DBL_TRUE_MIN})
            wide.xs.push_back(x);
        for (int i = 0; i < 20000; ++i)  // subnormals of every size
            wide.xs.push_back(std::ldexp(d.uniform(1.0, 2.0), -d.integer(1023, 1074)));
        f.push_back(std::move(wide));
    }
    return f;
}

TEST(FastLog, WithinHalfAnUlpOverEveryFamily) {
    for (const LogFamily& family : logFamilies()) {
        SCOPED_TRACE(family.what);
        MaxError value;
        for (double x : family.xs) value.add(ulpError(fastLog(x), std::log(static_cast<long double>(x))), x);
        std::printf("[   info   ] fastLog, %s (%zu values): max %.4f ulp at x = %a\n", family.what, family.xs.size(),
                    value.ulps, value.at);
        EXPECT_LT(value.ulps, kBound) << "at x = " << value.at;
    }
}

TEST(FastLog, ExactValuesAndSpecialInputs) {
    EXPECT_EQ(fastLog(1.0), 0.0);
    EXPECT_FALSE(std::signbit(fastLog(1.0)));
    // Near 1 the result is x - 1 to within the relative accuracy of a double.
    EXPECT_EQ(fastLog(1.0 + 0x1p-40), 0x1p-40 - 0x1p-81);
    EXPECT_EQ(fastLog(1.0 - 0x1p-53), -0x1p-53);
    // Inputs outside the domain give what std::log gives.
    struct Case { double x; double expected; };
    const Case cases[] = {{0.0, -kInf}, {-0.0, -kInf}, {kInf, kInf}};
    for (const Case& c : cases) EXPECT_EQ(fastLog(c.x), c.expected) << c.x;
    for (double x : {-1.0, -kInf, -DBL_TRUE_MIN, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_TRUE(std::isnan(fastLog(x))) << x;
}

struct ExpFamily {
    const char* what;
    std::vector<double> ts;
};

std::vector<ExpFamily> expFamilies() {
    Draws d;
    std::vector<ExpFamily> f;
    {
        ExpFamily uniformFamily{"uniform in [-50, 50]", {}};
        for (int i = 0; i < 1000000; ++i) uniformFamily.ts.push_back(d.uniform(-50.0, 50.0));
        f.push_back(std::move(uniformFamily));
    }
    {
        ExpFamily near{"near 0", around(0.0, 20000)};
        for (int e = 1; e <= 1074; ++e) {
            near.ts.push_back(std::ldexp(1.0, -e));
            near.ts.push_back(-std::ldexp(1.0, -e));
        }
        for (int i = 0; i < 300000; ++i)
            near.ts.push_back(std::ldexp(d.uniform(-1.0, 1.0), -d.integer(0, 60)));
        f.push_back(std::move(near));
    }
    {
        // Where k = round(128 t / ln2) changes, (k + 1/2) ln2/128, and the
        // table points k ln2/128 themselves.
        ExpFamily edges{"reduction edges", {}};
        const double step = 0.693147180559945309417232121458176568L / 128;
        for (int k = -130000; k <= 130000; k += 37) {
            for (double t : around((k + 0.5) * step, 3)) edges.ts.push_back(t);
            edges.ts.push_back(k * step);
        }
        f.push_back(std::move(edges));
    }
    {
        ExpFamily wide{"whole fast range", {}};
        const double limit = fast_exp_log::kExpFastLimit;
        for (int n = -700; n <= 700; ++n) wide.ts.push_back(n);
        for (int i = 0; i < 200000; ++i) wide.ts.push_back(d.uniform(-limit, limit));
        for (double t : around(limit, 100)) wide.ts.push_back(t);
        for (double t : around(-limit, 100)) wide.ts.push_back(t);
        f.push_back(std::move(wide));
    }
    return f;
}

TEST(FastExp, WithinHalfAnUlpOverEveryFamily) {
    for (const ExpFamily& family : expFamilies()) {
        SCOPED_TRACE(family.what);
        MaxError value;
        for (double t : family.ts) value.add(ulpError(fastExp(t), std::exp(static_cast<long double>(t))), t);
        std::printf("[   info   ] fastExp, %s (%zu values): max %.4f ulp at t = %a\n", family.what,
                    family.ts.size(), value.ulps, value.at);
        EXPECT_LT(value.ulps, kBound) << "at t = " << value.at;
    }
}

TEST(FastExp, ExactValuesExtremesAndTheLibraryPastTheThresholds) {
    EXPECT_EQ(fastExp(0.0), 1.0);
    EXPECT_EQ(fastExp(-0.0), 1.0);
    EXPECT_EQ(fastExp(DBL_TRUE_MIN), 1.0);
    EXPECT_EQ(fastExp(-0x1p-60), 1.0);  // 1 - 2^-60 rounds to 1
    EXPECT_EQ(fastExp(0x1p-52), 1.0 + 0x1p-52);
    // Between the fast range and the thresholds: large results up to the
    // overflow threshold, small ones down to the subnormals.
    MaxError far;
    const double limit = fast_exp_log::kExpFastLimit;
    for (int i = 0; i <= 20000; ++i) {
        const double t = limit + (709.78 - limit) * i / 20000;
        far.add(ulpError(fastExp(t), std::exp(static_cast<long double>(t))), t);
        const double u = -limit - (745.0 - limit) * i / 20000;
        far.add(ulpError(fastExp(u), std::exp(static_cast<long double>(u))), u);
    }
    std::printf("[   info   ] fastExp beyond |t| = %g: max %.4f ulp at t = %a\n", limit, far.ulps, far.at);
    EXPECT_LT(far.ulps, kBound) << "at t = " << far.at;
    EXPECT_EQ(fastExp(709.782712893384), 0x1.fffffffffff2ap+1023);
    EXPECT_EQ(fastExp(709.7827128933841), kInf);
    EXPECT_EQ(fastExp(-708.3964185322641), 0x1.000000000007cp-1022);  // t = ln DBL_MIN rounded
    EXPECT_EQ(fastExp(-708.39641853226421), std::ldexp(4503599627370108.0, -1074));  // 0.738 above
    // e^t = 0.50000000000005 and 0.49999999999999 times 2^-1074: one rounding, not two.
    EXPECT_EQ(fastExp(-745.1332191019411), DBL_TRUE_MIN);
    EXPECT_EQ(fastExp(-745.1332191019412), 0.0);
    // Past |t| = 746 and for the special inputs the result is the library's.
    for (double t : {746.0000000000001, 1e300, -746.0000000000001, -1e300, kInf, -kInf})
        EXPECT_EQ(fastExp(t), std::exp(t)) << "t = " << t;
    EXPECT_EQ(fastExp(kInf), kInf);
    EXPECT_EQ(fastExp(-kInf), 0.0);
    EXPECT_TRUE(std::isnan(fastExp(std::numeric_limits<double>::quiet_NaN())));
}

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

TEST(Power, LargeExponentsStayWithinAnUlp) {
    // Exponents from 8 to 10^4 (those above 16 take the path with the
    // error-free product), with bases that keep |y ln x| <= 690. The error of
    // ln x, about 2^-68.6 near 1, is multiplied by y: below 1 ulp up to
    // |y| = 10^4, about |y|/40000 ulp more beyond.
    Draws d;
    MaxError all;
    for (int i = 0; i < 60000; ++i) {
        const double y = (i % 2 ? 1.0 : -1.0) * d.logUniform(8.0, 1e4);
        const double bound = std::min(3.0, 690.0 / std::fabs(y));
        const double x = std::exp(d.uniform(-bound, bound));
        all.add(ulpError(power(x, y), std::pow(static_cast<long double>(x), static_cast<long double>(y))), x, y);
    }
    std::printf("[   info   ] power, |y| in [8, 1e4]: max %.4f ulp at x = %a, y = %a\n", all.ulps, all.at, all.at2);
    EXPECT_LT(all.ulps, 1.0) << "at x = " << all.at << ", y = " << all.at2;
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
    // scaled logarithm; beyond the fast range of the exponential the power
    // still carries the rounding of y ln x, up to the overflow threshold and
    // down into the subnormal results.
    EXPECT_EQ(power(1.0, 1.0 / 7.000000000000001), 1.0);
    EXPECT_EQ(power(1.0, 1e300), 1.0);
    EXPECT_EQ(power(DBL_TRUE_MIN, 0.5), 0x1p-537);
    struct Case { double x, y; };
    const Case cases[] = {{1e300, 1.02},   {1e300, 1.0273},      {1e-300, 1.015}, {1e-300, 1.0305},
                          {1e-300, 1.075}, {2.0, 1023.5},        {0.5, 1073.5},   {DBL_TRUE_MIN, 0.6},
                          {0.3, 450.5},    {20.0, 234.567},      {DBL_MAX, 0.999}};
    for (const Case& c : cases) {
        const long double exact = std::pow(static_cast<long double>(c.x), static_cast<long double>(c.y));
        EXPECT_LT(ulpError(power(c.x, c.y), exact), kBound) << c.x << "^" << c.y;
    }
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
