// Cost of one power against the library's, on values like the
// solver's: pressure and amplitude ratios in [0.2, 5], most within a few
// percent of 1, and the wave exponents (g7 = 7.000000000000001, g5, their
// reciprocals). Two figures per form:
//   Throughput  independent calls over an array of 4096 values (the out-of-order
//               core overlaps them, as in the mesh loop with its several powers);
//   Latency     each call waits for the previous result (the argument is
//               value + previous * 0, which the compiler may not fold).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "numeric/checked_math.h"
#include "numeric/fast_exp_log.h"

namespace {

constexpr std::size_t count = 4096;
constexpr double exponents[] = {7.000000000000001, 5.000000000000001, 1.0 / 7.000000000000001, 1.0 / 6.999999,
                                6.000000000000001, 0.5};

struct Values {
    std::vector<double> ratio;     // x: 0.2 ... 5, mostly near 1
    std::vector<double> exponent;  // y
};

const Values& values() {
    static const Values v = [] {
        Values v;
        std::mt19937_64 g(7);
        std::normal_distribution<double> near(0.0, 0.04);
        std::uniform_real_distribution<double> wide(std::log(0.2), std::log(5.0));
        for (std::size_t i = 0; i < count; ++i) {
            const double x = i % 8 == 0 ? std::exp(wide(g)) : 1.0 + near(g);
            const double y = exponents[i % std::size(exponents)];
            v.ratio.push_back(x);
            v.exponent.push_back(y);
        }
        return v;
    }();
    return v;
}

void setCounters(benchmark::State& state) {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
    state.counters["ns/call"] = benchmark::Counter(static_cast<double>(count),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

// x^y over the pairs of the arrays.
template <class F>
void powerThroughput(benchmark::State& state, F f) {
    const Values& v = values();
    for (auto _ : state) {
        double sum = 0.0;
        for (std::size_t i = 0; i < count; ++i) sum += f(v.ratio[i], v.exponent[i]);
        benchmark::DoNotOptimize(sum);
    }
    setCounters(state);
}

template <class F>
void powerLatency(benchmark::State& state, F f) {
    const Values& v = values();
    for (auto _ : state) {
        double prev = 0.0;
        for (std::size_t i = 0; i < count; ++i) prev = f(v.ratio[i] + prev * 0.0, v.exponent[i]);
        benchmark::DoNotOptimize(prev);
    }
    setCounters(state);
}

// Lambdas, so that each loop inlines what it measures.
constexpr auto powerF = [](double x, double y) { return power(x, y); };
// The power as it was: the library's exp and log.
constexpr auto stdExpLogF = [](double x, double y) { return std::exp(y * std::log(x)); };
constexpr auto stdPowF = [](double x, double y) { return std::pow(x, y); };

void BM_PowerThroughput_Power(benchmark::State& s) { powerThroughput(s, powerF); }
void BM_PowerThroughput_StdExpLog(benchmark::State& s) { powerThroughput(s, stdExpLogF); }
void BM_PowerThroughput_StdPow(benchmark::State& s) { powerThroughput(s, stdPowF); }
void BM_PowerLatency_Power(benchmark::State& s) { powerLatency(s, powerF); }
void BM_PowerLatency_StdExpLog(benchmark::State& s) { powerLatency(s, stdExpLogF); }
void BM_PowerLatency_StdPow(benchmark::State& s) { powerLatency(s, stdPowF); }

// Two exponents of one base, as the mesh update raises xMean to g7 and g5.
void BM_Power2Throughput(benchmark::State& state) {
    const Values& v = values();
    for (auto _ : state) {
        double sum = 0.0;
        for (double x : v.ratio) {
            double a = 0.0, b = 0.0;
            power2(x, 7.000000000000001, 5.000000000000001, a, b);
            sum += a + b;
        }
        benchmark::DoNotOptimize(sum);
    }
    setCounters(state);
}

BENCHMARK(BM_PowerThroughput_Power);
BENCHMARK(BM_PowerThroughput_StdExpLog);
BENCHMARK(BM_PowerThroughput_StdPow);
BENCHMARK(BM_PowerLatency_Power);
BENCHMARK(BM_PowerLatency_StdExpLog);
BENCHMARK(BM_PowerLatency_StdPow);
BENCHMARK(BM_Power2Throughput);

} // namespace
