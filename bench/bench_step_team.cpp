// The cost of one job of a step team (step_team.h) with empty parts: what
// each of the four barriers of a shared step adds to it, for 2 and 3 threads.
#include <benchmark/benchmark.h>

#include "duct/step_team.h"

namespace {

void BM_StepTeamBarrier(benchmark::State& state) {
    StepTeam team(static_cast<int>(state.range(0)));
    int sum[4] = {};
    auto job = [&](int part) { benchmark::DoNotOptimize(++sum[part]); };
    for (auto _ : state) team.run(job);
}
BENCHMARK(BM_StepTeamBarrier)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
