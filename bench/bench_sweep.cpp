// Sweeps of default-size cases (166 meshes, no result file) on a pool of
// 1, 2, 4, ... threads up to the cores, about 30 cases a thread, and the
// 1000-case sweep on every core. cases/s at n threads against 1 thread is
// the scaling; the goal is >= 0.8 n. The same sweeps saving each case's
// result file and inputs into a folder (condotto-sweep --salva): the goal
// there is >= 0.9 n at n = every core.
#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

#include "sweep/sweep_runner.h"
#include "tests/support/fixtures.h"

namespace {

std::vector<RunInputs> defaultCases(int n) {
    std::vector<RunInputs> cases(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        cases[static_cast<std::size_t>(i)].resultFile.clear();
        // Pressures 1.5 .. 2.5 atm: every case a full default-size run.
        cases[static_cast<std::size_t>(i)].pressure = 1.5 + static_cast<double>(i % 101) / 100.0;
    }
    return cases;
}

void BM_Sweep(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    const std::vector<RunInputs> cases = defaultCases(static_cast<int>(state.range(1)));
    SweepOptions options;
    options.threads = threads;
    std::size_t failed = 0;
    for (auto _ : state) {
        const std::vector<SweepRow> rows = runSweep(cases, options);
        for (const SweepRow& r : rows) failed += !r.summary.error.empty();
    }
    if (failed) state.SkipWithError("some cases failed");
    state.counters["cases/s"] = benchmark::Counter(static_cast<double>(cases.size()),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}

// The cases save into a folder of their own, replaced by each iteration's.
void BM_SweepSaving(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    const std::vector<RunInputs> cases = defaultCases(static_cast<int>(state.range(1)));
    fixtures::TempDir dir;
    SweepOptions options;
    options.threads = threads;
    options.saveDir = dir.path.string();
    state.SetLabel(sweepWriterThread(threads, defaultThreads()) ? "writer thread" : "one thread a case");
    std::size_t failed = 0;
    for (auto _ : state) {
        const std::vector<SweepRow> rows = runSweep(cases, options);
        for (const SweepRow& r : rows) failed += !r.summary.error.empty();
    }
    if (failed) state.SkipWithError("some cases failed");
    state.counters["cases/s"] = benchmark::Counter(static_cast<double>(cases.size()),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}

void savingArgs(benchmark::internal::Benchmark* b) {
    const int cores = defaultThreads();
    b->Args({1, 20});
    if (cores > 1) b->Args({cores, 20 * cores});
}
BENCHMARK(BM_SweepSaving)->Apply(savingArgs)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

void sweepArgs(benchmark::internal::Benchmark* b) {
    const int cores = defaultThreads();
    for (int n = 1; n < cores; n *= 2) b->Args({n, 30 * n});
    b->Args({cores, 30 * cores});
    b->Args({cores, 1000});
}
BENCHMARK(BM_Sweep)->Apply(sweepArgs)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace
