// The optimiser's cost: a 30-evaluation search of the duct length from 2000
// to 8000 mm (the default duct otherwise, its second sensor at 1500 mm so
// that it lies inside every length) for the highest pressure at the valve
// at 20 ms.
//   overhead  the search's wall time less the time spent inside its
//             evaluations (run, recording, objective), against the latter;
//             the goal is <= 1 % (BOBYQA/COBYLA, DIRECT-L and the multistart
//             on one thread)
//   parallel  the multistart on 4 threads against the same evaluations on
//             one: the goal is a wall time <= 0.4 x
//   build/bin/condotto_bench --benchmark_filter=Optimise
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>

#include "sweep/optimiser.h"

namespace {

RunInputs lengthCase() {
    RunInputs in;
    in.resultFile.clear();
    in.x2 = 1.5;
    return in;
}

Objective valveAt20ms() {
    Objective o;
    o.kind = ObjectiveKind::value;
    o.place = {0, 0.0, {}};
    o.time = 0.020;
    return o;
}

void runSearch(benchmark::State& state, OptimiseMethod method, int threads) {
    const RunInputs base = lengthCase();
    const Objective objective = valveAt20ms();
    const std::vector<const InputKey*> keys = checkVariables(base, {{"length_mm", 2000, 8000}});
    std::atomic<long long> inside{0};  // [ns] spent inside the evaluations
    OptimiseProblem problem;
    problem.low = {2000};
    problem.high = {8000};
    problem.start = {5000};
    problem.evaluate = [&](const std::vector<double>& values, OptimiseEvaluation& out) {
        const auto start = std::chrono::steady_clock::now();
        evaluateRun(base, keys, objective, values, nullptr, out);
        inside += std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
    };
    OptimiseOptions options;
    options.goal = OptimiseGoal::maximise;
    options.method = method;
    options.maxEvaluations = 30;
    options.threads = threads;
    double wall = 0, evaluations = 0, overhead = 0, replay = 0;
    for (auto _ : state) {
        inside = 0;
        const auto start = std::chrono::steady_clock::now();
        const OptimiseResult r = optimise(problem, options);
        const double w = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        wall += w;
        evaluations += static_cast<double>(r.evaluations.size());
        if (!r.best) state.SkipWithError("no evaluation gave a value");
        const double in = 1e-9 * static_cast<double>(inside.load());
        if (threads == 1) overhead += (w - in) / in;
        // The same evaluations one after another, outside the timing.
        state.PauseTiming();
        const auto again = std::chrono::steady_clock::now();
        for (const OptimiseEvaluation& e : r.evaluations) {
            OptimiseEvaluation out;
            evaluateRun(base, keys, objective, e.values, nullptr, out);
        }
        replay += std::chrono::duration<double>(std::chrono::steady_clock::now() - again).count();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["evaluations"] = evaluations / n;
    state.counters["wall_s"] = wall / n;
    state.counters["sequential_s"] = replay / n;
    state.counters["wall/sequential"] = wall / replay;
    if (threads == 1) state.counters["overhead_%"] = 100.0 * overhead / n;
}

void BM_OptimiseBobyqa(benchmark::State& state) { runSearch(state, OptimiseMethod::bobyqa, 1); }
void BM_OptimiseDirect(benchmark::State& state) { runSearch(state, OptimiseMethod::direct, 1); }
void BM_OptimiseMultistart(benchmark::State& state) {
    runSearch(state, OptimiseMethod::multistart, static_cast<int>(state.range(0)));
}

} // namespace

BENCHMARK(BM_OptimiseBobyqa)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_OptimiseDirect)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_OptimiseMultistart)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
