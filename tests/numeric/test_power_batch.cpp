// The batch kernels against the scalar power rule, bit for bit: every
// kernel the CPU has, over a table of bases and exponents that reaches every
// branch of the power (the table cells of the logarithm and their edges, the
// special bases and exponents, the far range) and over millions of random
// arguments in the solver's range.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "numeric/checked_math.h"
#include "numeric/power_batch.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// power(x, y), or NaN when it raises.
double reference(double x, double y, bool& raised) {
    raised = false;
    try {
        return power(x, y);
    } catch (const FloatError&) {
        raised = true;
        return kNaN;
    }
}

class PowerBatchTest : public ::testing::TestWithParam<PowerKernel> {
protected:
    void SetUp() override {
        if (!powerKernelAvailable(GetParam()))
            GTEST_SKIP() << "kernel " << powerKernelName(GetParam()) << " not available on " << cpuName();
    }

    // Every lane equals the scalar power bit for bit, or is NaN exactly where
    // the scalar power raises; the count of faults is returned right.
    void expectSameAsScalar(const std::vector<double>& xs, const std::vector<double>& ys) {
        const std::size_t n = xs.size();
        std::vector<double> r(n), r1(n), r2(n), y2(n);
        for (std::size_t i = 0; i < n; ++i) y2[i] = ys[n - 1 - i];
        const std::size_t faults = powerBatchWith(GetParam(), xs.data(), ys.data(), r.data(), n);
        const std::size_t pairFaults =
            powerPairBatchWith(GetParam(), xs.data(), ys.data(), y2.data(), r1.data(), r2.data(), n);
        std::size_t expectedFaults = 0, expectedPairFaults = 0;
        for (std::size_t i = 0; i < n; ++i) {
            bool raised = false, raised2 = false;
            const double want = reference(xs[i], ys[i], raised);
            const double want2 = reference(xs[i], y2[i], raised2);
            expectedFaults += raised;
            expectedPairFaults += raised + raised2;
            ASSERT_EQ(std::bit_cast<std::uint64_t>(r[i]), std::bit_cast<std::uint64_t>(want))
                << "x = " << std::hexfloat << xs[i] << ", y = " << ys[i] << ": " << r[i] << " for " << want;
            ASSERT_EQ(std::bit_cast<std::uint64_t>(r1[i]), std::bit_cast<std::uint64_t>(want))
                << "pair, x = " << std::hexfloat << xs[i] << ", y = " << ys[i];
            ASSERT_EQ(std::bit_cast<std::uint64_t>(r2[i]), std::bit_cast<std::uint64_t>(want2))
                << "pair, x = " << std::hexfloat << xs[i] << ", y = " << y2[i];
        }
        EXPECT_EQ(faults, expectedFaults);
        EXPECT_EQ(pairFaults, expectedPairFaults);
    }
};

// Bases: the special values, subnormals, the edges of the normal range, both
// edges and the middle of every interval of the logarithm's table (in several
// binades), and the solver's typical ratios.
std::vector<double> tableBases() {
    std::vector<double> xs = {1.0,     0.0,     -0.0,       -1.0,    -2.5,     DBL_TRUE_MIN, 1e-310, DBL_MIN,
                              DBL_MAX, kInf,    -kInf,      kNaN,    -kNaN,    0.2,          0.5,    2.0,
                              5.0,     1e300,   1e-300,     1e200,   1e-200,   0.999999,     1.000001};
    for (int i = 0; i < 128; ++i) {
        // z = offset + i 2^45 (bits): the first value of interval i, then the last and the middle.
        const std::uint64_t first = fast_exp_log::kLogOffset + (std::uint64_t{static_cast<unsigned>(i)} << 45);
        for (std::uint64_t b : {first, first + (std::uint64_t{1} << 45) - 1, first + (std::uint64_t{1} << 44)}) {
            const double z = std::bit_cast<double>(b);
            for (int e : {0, -1, 1, -3, 5}) xs.push_back(std::ldexp(z, e));
        }
    }
    for (double x = 1.0 - 64 * DBL_EPSILON; x <= 1.0 + 64 * DBL_EPSILON; x = std::nextafter(x, 2.0)) xs.push_back(x);
    return xs;
}

// Exponents: zero, integers (small and past 2^20), the wave exponents and
// their neighbours, the edge of the large-exponent path, non-finite values.
std::vector<double> tableExponents() {
    const double g7 = 7.000000000000001, g5 = 5.000000000000001;
    return {0.0,     -0.0,       1.0,          2.0,          7.0,     -3.0,  0.5,           -0.5,
            1.0 / 7, 1.0 / g7,   g5,           g7,           1.0 / 7.5555555555555554, 7.5555555555555554,
            16.0,    std::nextafter(16.0, 17.0), -std::nextafter(16.0, 17.0), std::nextafter(16.0, 0.0),
            -15.999, 17.5,       1e4 + 0.5,    1048576.0,    1048576.5,  3e6,   1e300,         1e-300,
            -1e-300, DBL_TRUE_MIN, kInf,       -kInf,        kNaN,    0.1428571428571428};
}

TEST_P(PowerBatchTest, TableOfBranchesMatchesTheScalarPower) {
    std::vector<double> xs, ys;
    for (double x : tableBases())
        for (double y : tableExponents()) {
            xs.push_back(x);
            ys.push_back(y);
        }
    expectSameAsScalar(xs, ys);
}

TEST_P(PowerBatchTest, RandomArgumentsOfTheSolverMatchTheScalarPower) {
    std::mt19937_64 g(20261224);
    std::uniform_real_distribution<double> logBase(std::log(0.2), std::log(5.0));
    std::uniform_real_distribution<double> exponent(0.13, 7.6);
    std::uniform_real_distribution<double> nearOne(-1e-3, 1e-3);
    std::vector<double> xs(1 << 16), ys(1 << 16);
    for (int round = 0; round < 48; ++round) {  // about 3 million values
        for (std::size_t i = 0; i < xs.size(); ++i) {
            xs[i] = i % 4 == 0 ? 1.0 + nearOne(g) : std::exp(logBase(g));
            ys[i] = i % 3 == 0 ? 1.0 / exponent(g) : (i % 5 == 0 ? -exponent(g) : exponent(g));
        }
        expectSameAsScalar(xs, ys);
        if (HasFatalFailure()) return;
    }
}

TEST_P(PowerBatchTest, EveryLengthWritesItsLanesOnly) {
    for (std::size_t n = 0; n <= 19; ++n) {
        std::vector<double> xs(n), ys(n), r(n + 1, -7.0);
        for (std::size_t i = 0; i < n; ++i) {
            xs[i] = 1.1 + 0.01 * static_cast<double>(i);
            ys[i] = i == 3 ? 2.0 : 1.0 / 7.000000000000001;  // one lane on the scalar path
        }
        EXPECT_EQ(powerBatchWith(GetParam(), xs.data(), ys.data(), r.data(), n), 0u);
        for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(r[i], power(xs[i], ys[i])) << n << " " << i;
        EXPECT_EQ(r[n], -7.0) << "written past " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Kernels, PowerBatchTest,
                         ::testing::Values(PowerKernel::scalar, PowerKernel::avx2, PowerKernel::avx512),
                         [](const auto& info) { return std::string(powerKernelName(info.param)); });

TEST(PowerKernelChoice, SetRefusesWhatTheCpuLacksAndNamesRoundTrip) {
    const PowerKernel before = powerKernel();
    EXPECT_TRUE(setPowerKernel(PowerKernel::scalar));
    EXPECT_EQ(powerKernel(), PowerKernel::scalar);
    for (PowerKernel k : {PowerKernel::avx2, PowerKernel::avx512}) {
        EXPECT_EQ(setPowerKernel(k), powerKernelAvailable(k)) << powerKernelName(k);
        if (powerKernelAvailable(k)) {
            EXPECT_EQ(powerKernel(), k);
        }
    }
    EXPECT_EQ(bestPowerKernel() == PowerKernel::avx512, powerKernelAvailable(PowerKernel::avx512));
    setPowerKernel(before);
}

// A kernel is available exactly where the compiler's own run-time test
// (libgcc's CPUID and XCR0 reading) finds every extension it is compiled for.
TEST(PowerKernelChoice, AvailableWhereTheCompilerFindsItsExtensions) {
#if defined(__x86_64__)
    __builtin_cpu_init();
    const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") &&
                      __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") &&
                      __builtin_cpu_supports("f16c") && __builtin_cpu_supports("aes") &&
                      __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.2");
    const bool avx512 = avx2 && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
                        __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512bw");
    EXPECT_EQ(powerKernelAvailable(PowerKernel::avx2), avx2) << cpuName();
    EXPECT_EQ(powerKernelAvailable(PowerKernel::avx512), avx512) << cpuName();
#endif
    EXPECT_TRUE(powerKernelAvailable(PowerKernel::scalar));
}

// Each name runs the code compiled for its own width (a swapped dispatch
// would still match the scalar power bit for bit, and fault only on a CPU
// without the wider unit).
TEST(PowerKernelChoice, EachKernelRunsItsOwnWidth) {
    EXPECT_EQ(powerKernelLanes(PowerKernel::scalar), 1u);
#if defined(__x86_64__)
    EXPECT_EQ(powerKernelLanes(PowerKernel::avx2), 4u);
    EXPECT_EQ(powerKernelLanes(PowerKernel::avx512), 8u);
#endif
}

} // namespace
