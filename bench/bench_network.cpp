// A network of three default ducts (5 m of 25 mm in 30 mm meshes: 166
// meshes each) against the single default duct, computation alone, 2500
// steps, with each power kernel the CPU has. The single duct runs the
// window's default rig (the plenum of 0.912 l at 2 atm through the opening
// valve, the open end); the network puts the same plenum and valve at the
// left of duct 1, whose right end meets ducts 2 and 3 at a constant-pressure
// junction, their right ends open. The counter "x single" is the network's
// fastest run over the single duct's fastest with the same kernel, the two
// run in turn in the same process; the goal is at most 3.5 (three ducts'
// worth of meshes and a junction solve a step).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "duct/network.h"
#include "duct/time_step.h"
#include "numeric/power_batch.h"
#include "run/plenum.h"
#include "run/run_simulation.h"
#include "tests/support/fixtures.h"

namespace {

bool useKernel(benchmark::State& state) {
    const auto kernel = static_cast<PowerKernel>(state.range(0));
    if (!setPowerKernel(kernel)) {
        state.SkipWithError((std::string(powerKernelName(kernel)) + " not available").c_str());
        return false;
    }
    state.SetLabel(powerKernelName(kernel));
    return true;
}

// The default rig's 2500 steps on the single default duct [s].
double singleRun() {
    const auto start = std::chrono::steady_clock::now();
    auto duct = fixtures::straightDuct(5.0);
    Plenum plenum = startPlenum(1, 0.000912, 2.0);
    double area = 0.0;
    const double areaStep = valveAreaStep(0.025);
    for (int k = 1; k <= stepCount; ++k) {
        area = valveAreaOfStep(k, area, areaStep);
        const EndTransfer valve =
            timeStep(*duct, ValveToPlenum{plenum.pressure, plenum.temperature, plenum.purity, area}, OpenEnd{},
                     stepLength)
                .left;
        plenumBalance(plenum, valve.mass, valve.airMass, valve.energy);
    }
    benchmark::DoNotOptimize(plenum.pressure);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The same plenum and valve feeding the network of three default ducts [s].
double networkRun() {
    const auto start = std::chrono::steady_clock::now();
    Network net;
    for (int i = 0; i < 3; ++i) {
        NetworkDuct d;
        d.duct = fixtures::straightDuct(5.0);
        net.ducts.push_back(std::move(d));
    }
    addJunction(net, JunctionModel::constantPressure, {{0, DuctSide::right}, {1, DuctSide::left}, {2, DuctSide::left}});
    checkNetwork(net);
    Plenum plenum = startPlenum(1, 0.000912, 2.0);
    double area = 0.0;
    const double areaStep = valveAreaStep(0.025);
    for (int k = 1; k <= stepCount; ++k) {
        area = valveAreaOfStep(k, area, areaStep);
        net.ducts[0].left = ValveToPlenum{plenum.pressure, plenum.temperature, plenum.purity, area};
        const EndTransfer valve = networkStep(net, stepLength)[0].left;
        plenumBalance(plenum, valve.mass, valve.airMass, valve.energy);
    }
    benchmark::DoNotOptimize(plenum.pressure);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration runs the single duct and then the network, so that both
// meet the same load of the machine; the counters give the fastest run of
// each [ms] and their ratio "x single" (the goal: at most 3.5).
void BM_NetworkOfThree(benchmark::State& state) {
    if (!useKernel(state)) return;
    double single = 1e30, network = 1e30;
    for (auto _ : state) {
        single = std::fmin(single, singleRun());
        network = std::fmin(network, networkRun());
    }
    state.counters["single ms"] = 1e3 * single;
    state.counters["network ms"] = 1e3 * network;
    state.counters["x single"] = network / single;
    setPowerKernel(bestPowerKernel());
}
BENCHMARK(BM_NetworkOfThree)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
