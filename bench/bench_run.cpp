// Whole runs: with the result file (the tool's main job) and the computation
// alone, for the default duct (166 meshes) and the longest one (600 meshes).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "duct/condotto.h"
#include "duct/time_step.h"
#include "run/plenum.h"
#include "run/run_simulation.h"
#include "tests/support/fixtures.h"

namespace {

// The window's initial inputs with the duct length l [m].
void BM_RunWithFile(benchmark::State& state) {
    const double length = static_cast<double>(state.range(0)) / 1000.0;
    std::string pattern = (std::filesystem::temp_directory_path() / "condotto-bench-XXXXXX").string();
    const std::filesystem::path dir = mkdtemp(pattern.data());
    const std::string file = (dir / "condotto.cnd").string();
    for (auto _ : state) runSimulation(file, 1, 0.000912, 0.025, length, 2.0, 0.1, 3.0);
    const double meshes = static_cast<double>(state.range(0)) / 30.0;
    state.counters["ns/mesh-step"] = benchmark::Counter(meshes * stepCount, benchmark::Counter::kIsIterationInvariantRate |
                                                                                benchmark::Counter::kInvert);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RunWithFile)->Arg(5000)->Arg(18000)->Unit(benchmark::kMillisecond);

void BM_ComputeOnly(benchmark::State& state) {
    const double length = static_cast<double>(state.range(0)) / 1000.0;
    int meshes = 0;
    for (auto _ : state) {
        auto duct = fixtures::straightDuct(length);
        meshes = duct->nMesh;
        Plenum plenum = startPlenum(1, 0.000912, 2.0);
        double area = 0.0;
        const double areaStep = valveAreaStep(0.025);
        for (int k = 1; k <= stepCount; ++k) {
            area = valveAreaOfStep(k, area, areaStep);
            double dM, dMa, dE;
            timeStep(*duct, dM, dMa, plenum.pressure, plenum.temperature, plenum.purity, area, stepLength, dE);
            plenumBalance(plenum, dM, dMa, dE);
        }
        benchmark::DoNotOptimize(plenum.pressure);
    }
    state.counters["ns/mesh-step"] = benchmark::Counter(static_cast<double>(meshes) * stepCount,
                                                        benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}
BENCHMARK(BM_ComputeOnly)->Arg(5000)->Arg(18000)->Unit(benchmark::kMillisecond);

} // namespace
