// Per-mesh cost of the time step: the transport with friction of one mesh and
// one boundary between meshes, each run 600 x 2500 times in the largest run.
// The states come from a moving pulse (non-unit, unequal waves, the wave
// constants as the mesh update leaves them, g7 = 7.000000000000001), so no
// shortcut of a duct at rest hides the powers.
#include <benchmark/benchmark.h>

#include <numbers>

#include "duct/gas.h"
#include "duct/mesh_boundary.h"
#include "duct/open_end.h"
#include "duct/friction.h"
#include "duct/wave_transport.h"

namespace {

constexpr double dt = 1.0 / 36000.0;  // [s]
constexpr double dx = 5.0 / 166.0;    // 5 m in 166 meshes [m]

// Air in a 25 mm duct, warmed a little by the pulse, with the computed constants.
Tmesh pulseMesh() {
    Tmesh m = ambientMesh(0.025, dx);
    setGasOfPurity(m, 0.97);
    m.pRefLeft = 1.23;
    m.pIncRight = 1.18;
    m.pIncLeft = 1.04;
    m.pRefRight = 1.07;
    m.pLeft = 1.26;
    m.pRight = 1.24;
    m.purity = 0.97;
    m.tRef = 296.4;
    m.temperature = 314.2;
    m.aRef = soundSpeed(m.gamma, m.gasR, m.tRef);
    m.rhoRef = p0 / (m.gasR * m.tRef);
    return m;
}

void transportWithFriction(benchmark::State& state) {
    const Tmesh base = pulseMesh();
    for (auto _ : state) {
        Tmesh m = base;
        double a = 1.0, b = 1.0;
        benchmark::DoNotOptimize(m);
        waveTransport(m, dx, dt, a, b);
        frictionCorrection(m, a, b, 0.006, dt);
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(transportWithFriction);

// One boundary between two pulse meshes with the given incident ratios.
void boundary(benchmark::State& state, double leftIncident, double rightIncident) {
    Tmesh leftBase = pulseMesh();
    Tmesh rightBase = pulseMesh();
    leftBase.pIncRight = leftIncident;
    rightBase.pIncLeft = rightIncident;
    for (auto _ : state) {
        Tmesh left = leftBase, right = rightBase;
        Tboundary bd{};
        benchmark::DoNotOptimize(left);
        benchmark::DoNotOptimize(right);
        meshBoundary(left, right, bd, dt);
        benchmark::DoNotOptimize(bd);
        benchmark::DoNotOptimize(left);
        benchmark::DoNotOptimize(right);
    }
}
// A subsonic boundary, and the rarer supersonic one with the shock correction on both faces.
BENCHMARK_CAPTURE(boundary, betweenMeshes, 1.18, 1.07);
BENCHMARK_CAPTURE(boundary, withShock, 3.0, 0.3);

void openEndOutflow(benchmark::State& state) {
    const Tmesh base = pulseMesh();
    for (auto _ : state) {
        Tmesh m = base;
        Tboundary boundary{};
        benchmark::DoNotOptimize(m);
        openEnd(m, boundary, dt);
        benchmark::DoNotOptimize(boundary);
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(openEndOutflow);

} // namespace
