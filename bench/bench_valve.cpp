// One open-valve step of the valve end, in µs, from the state a previous step
// left: the choked inflow of the first open steps of a run, and a subsonic
// inflow. The incident wave differs a little from the one the stored state
// was solved for, as it does from one time step to the next.
#include <benchmark/benchmark.h>

#include <memory>

#include "duct/condotto.h"
#include "duct/valve_end.h"
#include "tests/support/fixtures.h"

namespace {

constexpr double dt = 1.0 / 36000.0;  // [s]

struct ValveEndState {
    Tmesh mesh;
    Tboundary bound;
};

// Mesh 1 and bound[0] of a built 1 m, 25 mm duct after one open step with an
// air plenum at 2 bar and 773 K through valveArea, then a slightly raised
// incident wave for the step to be measured.
ValveEndState afterOneStep(double valveAreaFraction) {
    const auto duct = fixtures::straightDuct(1.0);
    ValveEndState s{duct->mesh[1], duct->bound[0]};
    valveEnd(s.mesh, s.bound, 2.0, 773.0, 1.0, s.mesh.area * valveAreaFraction, dt);
    s.mesh.pIncLeft = 1.002;
    return s;
}

void runValveEnd(benchmark::State& state, double valveAreaFraction) {
    const ValveEndState start = afterOneStep(valveAreaFraction);
    const double valveArea = start.mesh.area * valveAreaFraction;
    for (auto _ : state) {
        ValveEndState s = start;
        valveEnd(s.mesh, s.bound, 2.0, 773.0, 1.0, valveArea, dt);
        benchmark::DoNotOptimize(s);
    }
}

void BM_ValveEndChokedInflow(benchmark::State& state) { runValveEnd(state, 0.7 / 150.0); }
void BM_ValveEndSubsonicInflow(benchmark::State& state) { runValveEnd(state, 0.5); }

} // namespace

BENCHMARK(BM_ValveEndChokedInflow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ValveEndSubsonicInflow)->Unit(benchmark::kMicrosecond);
