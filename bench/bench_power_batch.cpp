// The batch kernels against the scalar power, on the solver's ratios and
// exponents (a mesh count's worth of lanes per call). The label names the
// kernel and the lanes of the code it runs.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "numeric/checked_math.h"
#include "numeric/power_batch.h"

namespace {

struct Lanes {
    std::vector<double> x, y, y2, r, r2;
    explicit Lanes(std::size_t n) : x(n), y(n), y2(n), r(n), r2(n) {
        std::mt19937_64 g(7);
        std::uniform_real_distribution<double> base(0.8, 1.25), e(4.5, 7.6);
        for (std::size_t i = 0; i < n; ++i) {
            x[i] = base(g);
            y[i] = i % 2 ? 1.0 / 7.000000000000001 : e(g);
            y2[i] = 5.000000000000001;
        }
    }
};

// "avx2, 4 lanes".
std::string label(PowerKernel kernel) {
    const std::size_t lanes = powerKernelLanes(kernel);
    return std::string(powerKernelName(kernel)) + ", " + std::to_string(lanes) + (lanes == 1 ? " lane" : " lanes");
}

void BM_PowerBatch(benchmark::State& state) {
    const auto kernel = static_cast<PowerKernel>(state.range(0));
    if (!powerKernelAvailable(kernel)) {
        state.SkipWithError("kernel not available on this CPU");
        return;
    }
    Lanes l(static_cast<std::size_t>(state.range(1)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(powerBatchWith(kernel, l.x.data(), l.y.data(), l.r.data(), l.x.size()));
        benchmark::ClobberMemory();
    }
    state.SetLabel(label(kernel));
    state.SetItemsProcessed(state.iterations() * state.range(1));
}
BENCHMARK(BM_PowerBatch)->ArgsProduct({{0, 1, 2}, {166, 600}});

void BM_PowerPairBatch(benchmark::State& state) {
    const auto kernel = static_cast<PowerKernel>(state.range(0));
    if (!powerKernelAvailable(kernel)) {
        state.SkipWithError("kernel not available on this CPU");
        return;
    }
    Lanes l(static_cast<std::size_t>(state.range(1)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(powerPairBatchWith(kernel, l.x.data(), l.y.data(), l.y2.data(), l.r.data(),
                                                    l.r2.data(), l.x.size()));
        benchmark::ClobberMemory();
    }
    state.SetLabel(label(kernel));
    state.SetItemsProcessed(2 * state.iterations() * state.range(1));
}
BENCHMARK(BM_PowerPairBatch)->ArgsProduct({{0, 1, 2}, {166, 600}});

} // namespace
