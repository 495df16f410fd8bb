// The full result file (NetCDF) beside the text file: a default run with
// the writer thread writing the text file alone, both files, both with the
// NetCDF file compressed; and readHistory of a default .nc, plain and
// compressed. Goals: both files cost at most 10 % more than the text file
// alone; reading the default .nc into a history takes at most 10 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "run/run_history.h"
#include "run/run_simulation.h"
#include "tests/support/fixtures.h"

namespace {

// 0: the text file alone, 1: both files, 2: both, the NetCDF file compressed.
void BM_DefaultRunFiles(benchmark::State& state) {
    fixtures::TempDir dir;
    RunInputs inputs;
    inputs.resultFile = dir.file("condotto.cnd");
    const RunOptions options{.writerThread = true,
                             .ncFile = state.range(0) > 0 ? dir.file("condotto.nc") : std::string(),
                             .compressNc = state.range(0) == 2};
    for (auto _ : state) benchmark::DoNotOptimize(runSimulation(inputs, options));
}
BENCHMARK(BM_DefaultRunFiles)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// 0: plain, 1: compressed.
void BM_ReadNcHistory(benchmark::State& state) {
    fixtures::TempDir dir;
    RunInputs inputs;
    inputs.resultFile.clear();
    const std::string nc = dir.file("condotto.nc");
    runSimulation(inputs, RunOptions{.ncFile = nc, .compressNc = state.range(0) == 1});
    for (auto _ : state) {
        const RunHistory history = readHistory(nc);
        benchmark::DoNotOptimize(history.field[0].data());
    }
}
BENCHMARK(BM_ReadNcHistory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
