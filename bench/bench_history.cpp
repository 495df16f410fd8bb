// The run history: a default run recorded by the HistoryRecorder against the
// same run without it (both without a result file, so that the difference is
// the recording), the 600-mesh run likewise, and readHistory of a default
// result file.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "run/run_history.h"
#include "run/run_simulation.h"
#include "tests/support/fixtures.h"

namespace {

RunInputs inputsOfLength(double length) {
    RunInputs inputs;
    inputs.length = length;  // [m]
    inputs.resultFile.clear();
    return inputs;
}

void meshStepCounter(benchmark::State& state, int meshes) {
    state.counters["ns/mesh-step"] = benchmark::Counter(static_cast<double>(meshes) * stepCount,
                                                        benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}

void BM_RunWithoutRecorder(benchmark::State& state) {
    const RunInputs inputs = inputsOfLength(static_cast<double>(state.range(0)) / 1000.0);
    for (auto _ : state) benchmark::DoNotOptimize(runSimulation(inputs));
    meshStepCounter(state, static_cast<int>(state.range(0) / 30));
}
BENCHMARK(BM_RunWithoutRecorder)->Arg(5000)->Arg(18000)->Unit(benchmark::kMillisecond);

// A new history each time, as a window's run gets: its first touch of the
// reserved pages is part of the cost.
void BM_RunWithRecorder(benchmark::State& state) {
    const RunInputs inputs = inputsOfLength(static_cast<double>(state.range(0)) / 1000.0);
    for (auto _ : state) {
        RunHistory history;
        HistoryRecorder recorder(history);
        RunObserver* const observers[] = {&recorder};
        benchmark::DoNotOptimize(runSimulation(inputs, RunOptions{.observers = observers}));
        benchmark::DoNotOptimize(history.field[0].data());
    }
    meshStepCounter(state, static_cast<int>(state.range(0) / 30));
}
BENCHMARK(BM_RunWithRecorder)->Arg(5000)->Arg(18000)->Unit(benchmark::kMillisecond);

void BM_ReadHistory(benchmark::State& state) {
    fixtures::TempDir dir;
    RunInputs inputs;
    inputs.resultFile = dir.file("condotto.cnd");
    runSimulation(inputs);
    for (auto _ : state) {
        const RunHistory history = readHistory(inputs.resultFile);
        benchmark::DoNotOptimize(history.steps);
    }
}
BENCHMARK(BM_ReadHistory)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The same history recorded again: its pages are in place, so this is the
// recording's own work per mesh and step.
void BM_RunWithRecorderReused(benchmark::State& state) {
    const RunInputs inputs = inputsOfLength(static_cast<double>(state.range(0)) / 1000.0);
    RunHistory history;
    HistoryRecorder recorder(history);
    RunObserver* const observers[] = {&recorder};
    for (auto _ : state) benchmark::DoNotOptimize(runSimulation(inputs, RunOptions{.observers = observers}));
    meshStepCounter(state, static_cast<int>(state.range(0) / 30));
}
BENCHMARK(BM_RunWithRecorderReused)->Arg(5000)->Arg(18000)->Unit(benchmark::kMillisecond);

} // namespace

// stepQuantities alone, on a default duct in mid-run (step 1250): the work a
// recorder (and the NetCDF writer) adds to the computing thread per step.
void BM_StepQuantities(benchmark::State& state) {
    struct Timing final : RunObserver {
        benchmark::State* state = nullptr;
        std::array<std::vector<float>, quantityCount> values;
        void onStart(const RunInputs&, const Tcondotto& duct) override {
            for (std::vector<float>& v : values) v.assign(static_cast<std::size_t>(duct.nMesh), 0.0f);
        }
        void onStep(const StepView& view) override {
            if (view.step != 1250) return;
            std::array<float*, quantityCount> out;
            for (std::size_t q = 0; q < out.size(); ++q) out[q] = values[q].data();
            for (auto _ : *state) {
                stepQuantities(*view.duct, out);
                benchmark::ClobberMemory();
            }
            state->counters["ns/mesh"] = benchmark::Counter(static_cast<double>(view.duct->nMesh),
                                                            benchmark::Counter::kIsIterationInvariantRate |
                                                                benchmark::Counter::kInvert);
        }
    } timing;
    timing.state = &state;
    RunInputs inputs = inputsOfLength(5.0);
    inputs.model.steps = 1250;
    RunObserver* const observers[] = {&timing};
    runSimulation(inputs, RunOptions{.observers = observers});
}
BENCHMARK(BM_StepQuantities);
