// The result file: formatting and writing one snapshot of the default duct
// as a run does (the positions copied), reading back a whole file of the
// default run, and whole runs that replace their result file with and
// without the writer thread.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

#include "duct/condotto.h"
#include "run/mesh_positions.h"
#include "run/result_file.h"
#include "run/result_reader.h"
#include "run/run_simulation.h"
#include "tests/support/fixtures.h"

namespace {

// The default duct, 5000 mm long and 25 mm wide: 166 meshes, with pressure
// ratios and wave travels of a running pulse.
std::unique_ptr<Tcondotto> defaultDuct() {
    auto duct = fixtures::straightDuct(5.0);
    std::mt19937_64 random(3);
    std::uniform_real_distribution<double> ratio(0.8, 2.0), travel(0.009, 0.014);
    for (int i = 1; i <= duct->nMesh; ++i) {
        duct->mesh[i].pLeft = ratio(random);
        duct->mesh[i].pRight = ratio(random);
        duct->mesh[i].waveTravel = travel(random);  // [m]
    }
    duct->valveArea = 0.0003413209518431419;
    duct->bound[0].dMass = 1.234e-6;
    duct->bound[0].throatMach = 0.71;
    return duct;
}

std::string temporaryPath(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()) + ".cnd"))
        .string();
}

void BM_WriteSnapshot(benchmark::State& state) {
    const auto duct = defaultDuct();
    // One snapshot's size, from a file of one.
    const std::string probe = temporaryPath("condotto-bench-probe");
    {
        ResultFile file(probe);
        writeSnapshot(*duct, file);
        file.close();
    }
    const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(probe));
    std::filesystem::remove(probe);

    // As a run writes it: the position texts formed at the first record.
    ResultFile file("/dev/null");
    MeshPositions positions;
    for (auto _ : state) writeSnapshot(*duct, positions, file);
    file.close();
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_WriteSnapshot);

// The same snapshot with every line written whole, its positions formed on
// each line (writeSnapshot without a MeshPositions).
void BM_WriteSnapshotLineByLine(benchmark::State& state) {
    const auto duct = defaultDuct();
    ResultFile file("/dev/null");
    for (auto _ : state) writeSnapshot(*duct, file);
    file.close();
}
BENCHMARK(BM_WriteSnapshotLineByLine);

void BM_ReadDefaultFile(benchmark::State& state) {
    const auto duct = defaultDuct();
    const std::string path = temporaryPath("condotto-bench-read");
    {
        ResultFile file(path);
        for (int k = 1; k <= 2500; ++k) {
            writeTimeLine(file, k / 36000.0, k, 2.0 - k * 1e-4, 773.0 - k * 0.01, 1.01, 1.002);
            writeSnapshot(*duct, file);
        }
        file.close();
    }
    ResultRecord record;
    for (auto _ : state) {
        ResultReader reader(path);
        int records = 0;
        while (reader.next(record) == ReadStatus::record) ++records;
        if (records != 2500) state.SkipWithError("the file did not read back whole");
        benchmark::DoNotOptimize(record.meshes.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadDefaultFile)->Unit(benchmark::kMillisecond);

// range(0): duct length [mm]; range(1): 1 with the writer thread. Each run
// replaces the file of the one before, as the window's runs do.
void BM_RunWriterThread(benchmark::State& state) {
    fixtures::TempDir dir;
    RunInputs inputs;
    inputs.length = static_cast<double>(state.range(0)) / 1000.0;  // [m]
    inputs.x2 = 3.0;
    inputs.resultFile = dir.file("condotto.cnd");
    RunOptions options;
    options.writerThread = state.range(1) != 0;
    runSimulation(inputs, options);
    for (auto _ : state) benchmark::DoNotOptimize(runSimulation(inputs, options));
}
BENCHMARK(BM_RunWriterThread)
    ->ArgNames({"mm", "thread"})
    ->Args({5000, 0})
    ->Args({5000, 1})
    ->Args({18000, 0})
    ->Args({18000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
