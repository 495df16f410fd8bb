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
#include "duct/wave_transport.h"

namespace {

constexpr double dt = 1.0 / 36000.0;  // [s]
constexpr double dx = 5.0 / 166.0;    // 5 m in 166 meshes [m]

// Air in a 25 mm duct, warmed a little by the pulse, with the computed constants.
Tmesh pulseMesh() {
    Tmesh m{};
    const GasProperties g = mixtureLaw(1.0);
    const WaveConstants w = waveConstants(g.gamma);
    m.diameter = 0.025;
    m.area = std::numbers::pi * 0.025 * 0.025 / 4.0;
    m.volume = m.area * dx;
    m.pRefLeft = 1.23;
    m.pIncRight = 1.18;
    m.pIncLeft = 1.04;
    m.pRefRight = 1.07;
    m.pLeft = 1.26;
    m.pRight = 1.24;
    m.gasR = g.gasR;
    m.cp = g.cp;
    m.cv = g.cv;
    m.gamma = g.gamma;
    m.g4 = w.g4;
    m.g5 = w.g5;
    m.g6 = w.g6;
    m.g7 = w.g7;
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

void boundaryBetweenMeshes(benchmark::State& state) {
    const Tmesh leftBase = pulseMesh();
    Tmesh rightBase = pulseMesh();
    rightBase.pIncLeft = 1.07;
    for (auto _ : state) {
        Tmesh left = leftBase, right = rightBase;
        Tboundary boundary{};
        benchmark::DoNotOptimize(left);
        benchmark::DoNotOptimize(right);
        meshBoundary(left, right, boundary, dt);
        benchmark::DoNotOptimize(boundary);
        benchmark::DoNotOptimize(left);
        benchmark::DoNotOptimize(right);
    }
}
BENCHMARK(boundaryBetweenMeshes);

// The rarer supersonic boundary, with the shock correction on both faces.
void boundaryWithShock(benchmark::State& state) {
    Tmesh leftBase = pulseMesh();
    Tmesh rightBase = pulseMesh();
    leftBase.pIncRight = 3.0;
    rightBase.pIncLeft = 0.3;
    for (auto _ : state) {
        Tmesh left = leftBase, right = rightBase;
        Tboundary boundary{};
        benchmark::DoNotOptimize(left);
        benchmark::DoNotOptimize(right);
        meshBoundary(left, right, boundary, dt);
        benchmark::DoNotOptimize(boundary);
        benchmark::DoNotOptimize(left);
        benchmark::DoNotOptimize(right);
    }
}
BENCHMARK(boundaryWithShock);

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
