// Reading the result file of the default run (166 meshes, 2500 records,
// about 17.6 MB): the plain reader with the fixed-layout mesh lines and with
// the token scanner only, with and without the waveTravel column, and
// readHistory, which reads the file into a run history.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "run/result_reader.h"
#include "run/run_history.h"
#include "run/run_simulation.h"
#include "tests/support/fixtures.h"

namespace {

// The result file of the default run, written once for all benchmarks.
const std::string& defaultResultFile() {
    static fixtures::TempDir dir;
    static const std::string path = [] {
        RunInputs inputs;
        inputs.resultFile = dir.file("condotto.cnd");
        runSimulation(inputs);
        return inputs.resultFile;
    }();
    return path;
}

// range(0): 1 fixed layout, 0 token scanner only; range(1): 1 with waveTravel.
void BM_ReadDefaultRun(benchmark::State& state) {
    const std::string& path = defaultResultFile();
    const ReadPath readPath = state.range(0) != 0 ? ReadPath::fixedLayout : ReadPath::generalOnly;
    const bool waveTravel = state.range(1) != 0;
    ResultRecord record;
    for (auto _ : state) {
        ResultReader reader(path, waveTravel, readPath);
        int records = 0;
        while (reader.next(record) == ReadStatus::record) ++records;
        if (records != stepCount) state.SkipWithError("the file did not read back whole");
        benchmark::DoNotOptimize(record.meshes.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_ReadDefaultRun)
    ->ArgNames({"fixed", "wave"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond);

void BM_ReadHistoryOfDefaultRun(benchmark::State& state) {
    const std::string& path = defaultResultFile();
    for (auto _ : state) {
        const RunHistory history = readHistory(path);
        if (history.steps != stepCount) state.SkipWithError("the file did not read back whole");
        benchmark::DoNotOptimize(history.field[0].data());
    }
}
BENCHMARK(BM_ReadHistoryOfDefaultRun)->Unit(benchmark::kMillisecond);

} // namespace
