// The analysis of a default run (166 meshes, 2500 steps): exporting its
// whole position-time field as CSV (goal: at most 0.5 s) and comparing two
// runs' sensor traces (goal: at most 50 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <future>
#include <memory>
#include <string>

#include "analysis/compare.h"
#include "analysis/csv_export.h"
#include "analysis/physics_checks.h"
#include "run/run_history.h"
#include "run/run_simulation.h"
#include "tests/support/fixtures.h"

namespace {

// Two default runs, at 2 and 2.2 atm, their result files and the first
// one's own history (every quantity).
struct Runs {
    fixtures::TempDir dir;
    std::string fileA = dir.file("a.cnd"), fileB = dir.file("b.cnd");
    RunHistory recorded;
    Runs() {
        RunInputs a;
        a.resultFile = fileA;
        HistoryRecorder recorder(recorded);
        RunObserver* const observers[] = {&recorder};
        runSimulation(a, RunOptions{.observers = observers});
        RunInputs b = a;
        b.pressure = 2.2;
        b.resultFile = fileB;
        runSimulation(b);
    }
};

const Runs& runs() {
    static const std::unique_ptr<Runs> r = std::make_unique<Runs>();
    return *r;
}

// The field of every quantity (9 columns, 47 MB) from the run's own history.
void BM_ExportFieldRecorded(benchmark::State& state) {
    const Runs& r = runs();
    const std::string out = r.dir.file("campo.csv");
    for (auto _ : state) writeFieldCsv(r.recorded, out);
    state.SetBytesProcessed(static_cast<long long>(state.iterations()) *
                            static_cast<long long>(std::filesystem::file_size(out)));
}
BENCHMARK(BM_ExportFieldRecorded)->Unit(benchmark::kMillisecond);

// condotto-export FILE.cnd --campo OUT.csv: reading the result file and
// writing what it holds (pL, pR, wave).
void BM_ExportFieldFromFile(benchmark::State& state) {
    const Runs& r = runs();
    const std::string out = r.dir.file("campo-file.csv");
    for (auto _ : state) writeFieldCsv(readHistory(r.fileA), out);
}
BENCHMARK(BM_ExportFieldFromFile)->Unit(benchmark::kMillisecond);

// The comparison of two runs' first sensor, traces in memory.
void BM_CompareRuns(benchmark::State& state) {
    const RunHistory a = readHistory(runs().fileA), b = readHistory(runs().fileB);
    const Trace ta{"a", a.time, a.sensor1}, tb{"b", b.time, b.sensor1};
    for (auto _ : state) benchmark::DoNotOptimize(compareTraces(ta, tb, 2.0));
}
BENCHMARK(BM_CompareRuns)->Unit(benchmark::kMillisecond);

// condotto-compare A.cnd B.cnd: both files read, B on a second thread as
// the command reads it, then compared.
void BM_CompareRunFiles(benchmark::State& state) {
    for (auto _ : state) {
        std::future<RunHistory> readB = std::async(std::launch::async, [] { return readHistory(runs().fileB); });
        const RunHistory a = readHistory(runs().fileA), b = readB.get();
        benchmark::DoNotOptimize(
            compareTraces(Trace{"a", a.time, a.sensor1}, Trace{"b", b.time, b.sensor1}, 2.0));
    }
}
BENCHMARK(BM_CompareRunFiles)->Unit(benchmark::kMillisecond);

// What the checks add to a run without a result file.
void BM_RunWithChecks(benchmark::State& state) {
    RunInputs inputs;
    inputs.resultFile.clear();
    for (auto _ : state) {
        PhysicsChecker checker;
        RunObserver* const observers[] = {&checker};
        if (state.range(0)) runSimulation(inputs, RunOptions{.observers = observers});
        else runSimulation(inputs);
        benchmark::DoNotOptimize(checker.results());
    }
}
BENCHMARK(BM_RunWithChecks)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
