// Whole runs: with the result file (the tool's main job) and the computation
// alone, for the default duct (166 meshes), one of 600 meshes (the longest
// before the duct's storage followed its mesh count) and one of 2000 meshes,
// with each power kernel the CPU has in the same binary. The counter
// "x scalar" is the time of a run over that of the same run with the scalar
// kernel (the mesh-by-mesh step), measured just before it in the same process.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "duct/condotto.h"
#include "duct/time_step.h"
#include "numeric/power_batch.h"
#include "run/plenum.h"
#include "run/run_simulation.h"
#include "tests/support/fixtures.h"

namespace {

// Seconds per run with the scalar kernel, by benchmark and duct length [mm].
std::map<std::pair<std::string, long>, double> scalarSeconds;

// Selects the kernel of range(0) for the benchmark; false (and the benchmark
// skipped) when the CPU lacks it.
bool useKernel(benchmark::State& state) {
    const auto kernel = static_cast<PowerKernel>(state.range(0));
    if (!setPowerKernel(kernel)) {
        state.SkipWithError((std::string(powerKernelName(kernel)) + " not available on " + cpuName()).c_str());
        return false;
    }
    state.SetLabel(powerKernelName(kernel));
    return true;
}

// After the timed loop: the time per run and its ratio to the scalar run
// (the baseline: the scalar kernel on one thread).
void reportRatio(benchmark::State& state, const char* name, double seconds, bool oneThread = true) {
    const auto key = std::make_pair(std::string(name), static_cast<long>(state.range(1)));
    const double perRun = seconds / static_cast<double>(state.iterations());
    if (static_cast<PowerKernel>(state.range(0)) == PowerKernel::scalar && oneThread) scalarSeconds[key] = perRun;
    const auto it = scalarSeconds.find(key);
    if (it != scalarSeconds.end()) state.counters["x scalar"] = perRun / it->second;
    setPowerKernel(bestPowerKernel());
}

// The window's initial inputs with the duct length range(1) [mm]; with
// range(2) = 1 the result file is written on a second thread, as condotto-run
// and the window do (the ratio is then to the scalar single-threaded run).
void BM_RunWithFile(benchmark::State& state) {
    if (!useKernel(state)) return;
    RunInputs inputs;
    inputs.length = static_cast<double>(state.range(1)) / 1000.0;
    fixtures::TempDir dir;
    inputs.resultFile = dir.file("condotto.cnd");
    const RunOptions options{.observers = {}, .writerThread = state.range(2) != 0};
    if (options.writerThread) state.SetLabel(std::string(powerKernelName(powerKernel())) + ", writer thread");
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        runSimulation(inputs, options);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double meshes = static_cast<double>(state.range(1)) / 30.0;
    state.counters["ns/mesh-step"] = benchmark::Counter(meshes * stepCount, benchmark::Counter::kIsIterationInvariantRate |
                                                                                benchmark::Counter::kInvert);
    reportRatio(state, "file", seconds, !options.writerThread);
}
BENCHMARK(BM_RunWithFile)->ArgsProduct({{0, 1, 2}, {5000, 18000, 60000}, {0, 1}})->Unit(benchmark::kMillisecond);

// range(2): the threads the duct's passes share (setStepThreads); the
// ratio is then to the scalar run on one thread.
void BM_ComputeOnly(benchmark::State& state) {
    if (!useKernel(state)) return;
    const double length = static_cast<double>(state.range(1)) / 1000.0;
    const int threads = state.range(2) > 0 ? static_cast<int>(state.range(2)) : 1;
    if (threads > 1) state.SetLabel(std::string(powerKernelName(powerKernel())) + ", " + std::to_string(threads) + " threads");
    int meshes = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto duct = fixtures::straightDuct(length);
        setStepThreads(*duct, threads);
        meshes = duct->nMesh;
        Plenum plenum = startPlenum(1, 0.000912, 2.0);
        double area = 0.0;
        const double areaStep = valveAreaStep(0.025);
        for (int k = 1; k <= stepCount; ++k) {
            area = valveAreaOfStep(k, area, areaStep);
            const EndTransfer valve =
                timeStep(*duct, ValveToPlenum{plenum.pressure, plenum.temperature, plenum.purity, area}, OpenEnd{}, stepLength).left;
            plenumBalance(plenum, valve.mass, valve.airMass, valve.energy);
        }
        benchmark::DoNotOptimize(plenum.pressure);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["ns/mesh-step"] = benchmark::Counter(static_cast<double>(meshes) * stepCount,
                                                        benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
    reportRatio(state, "compute", seconds, threads == 1);
}
BENCHMARK(BM_ComputeOnly)->ArgsProduct({{0, 1, 2}, {5000, 18000, 60000}, {1}})->Unit(benchmark::kMillisecond);
// From how many meshes sharing them pays: 1, 2 and 3 threads with the best
// kernel, 100 to 2000 meshes.
BENCHMARK(BM_ComputeOnly)
    ->Apply([](benchmark::internal::Benchmark* b) {
        for (long length : {3000, 5000, 9000, 18000, 30000, 60000}) {
            b->Args({0, length, 1});
            for (long threads : {1, 2, 3}) b->Args({2, length, threads});
        }
    })
    ->Unit(benchmark::kMillisecond)
    ->Name("BM_ComputeThreads");

} // namespace
