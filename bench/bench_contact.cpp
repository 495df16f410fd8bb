// The cost of the boundary matched at contacts: the default run (166
// meshes, 2500 steps, no result file) with contact_boundary 0 and 1, with the
// scalar kernel and the best one the CPU has. Run with
// --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true so
// the two forms alternate.
#include <benchmark/benchmark.h>

#include <string>

#include "numeric/power_batch.h"
#include "run/run_simulation.h"

namespace {

// range(0): 0 the scalar kernel, 1 the best; range(1): contact_boundary.
void BM_ContactBoundaryRun(benchmark::State& state) {
    const PowerKernel kernel = state.range(0) == 0 ? PowerKernel::scalar : bestPowerKernel();
    setPowerKernel(kernel);
    RunInputs inputs;
    inputs.resultFile.clear();
    inputs.model.contactBoundary = static_cast<double>(state.range(1));
    for (auto _ : state) runSimulation(inputs);
    state.SetLabel(std::string(powerKernelName(kernel)) + (state.range(1) ? ", matched at contacts" : ""));
    setPowerKernel(bestPowerKernel());
}
BENCHMARK(BM_ContactBoundaryRun)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

} // namespace
