// The time step as batched passes against the mesh-by-mesh step: with every
// vector kernel the CPU has, the whole duct (meshes, boundaries, the carried
// amplitude ratios), the valve transfers, the warnings and the error of a
// failing step are the same, bit for bit, as with the scalar kernel.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "duct/boundary_lanes.h"
#include "duct/condotto.h"
#include "duct/friction_lanes.h"
#include "duct/initial_sections.h"
#include "duct/time_step.h"
#include "duct/wall_exchange.h"
#include "numeric/power_batch.h"
#include "tests/support/fixtures.h"

namespace {

constexpr double dt = 1.0 / 36000.0;

// Selects a kernel for the test's lifetime.
class KernelScope {
public:
    explicit KernelScope(PowerKernel k) : previous_(powerKernel()) { setPowerKernel(k); }
    ~KernelScope() { setPowerKernel(previous_); }

private:
    PowerKernel previous_;
};

// A duct from (position, diameter) points [m].
std::unique_ptr<Tcondotto> ductOf(const std::vector<std::pair<double, double>>& points) {
    GeometryTable diameters, positions;
    for (std::size_t k = 0; k < points.size(); ++k) {
        positions[static_cast<int>(k) + 1] = points[k].first;
        diameters[static_cast<int>(k) + 1] = points[k].second;
    }
    return std::make_unique<Tcondotto>(diameters, positions, static_cast<int>(points.size()), 0.006, 0.03);
}

// What a run of the duct shows: its state after the last step that ran, the
// transfers at both ends in every step, the warnings and the error that ended it.
struct Outcome {
    std::vector<unsigned char> state;
    std::vector<double> transfers;
    int warnings = 0;
    int steps = 0;
    std::string error;
};

struct Scenario {
    const char* name;
    std::vector<std::pair<double, double>> points;  // (position, diameter) [m]
    double plenumPressure;                          // [-]
    double plenumTemperature;                       // [K]
    double plenumPurity;                            // [-]
    int steps;
    // Changes the duct before step `at` (0: never), to make a step fail.
    int at = 0;
    void (*spoil)(Tcondotto&) = nullptr;
    // The valve at the right end of mesh N, the open end at the left of mesh 1.
    bool valveRight = false;
};

Outcome run(const Scenario& s, PowerKernel kernel) {
    KernelScope scope(kernel);
    fixtures::BeepCounter beeps;
    auto duct = ductOf(s.points);
    Outcome o;
    // A valve that opens over the first 100 steps and stays open.
    const double full = 0.5 * duct->mesh[s.valveRight ? duct->nMesh : 1].area;
    try {
        for (int k = 1; k <= s.steps; ++k) {
            if (k == s.at && s.spoil) s.spoil(*duct);
            const double area = full * (k < 100 ? k / 100.0 : 1.0);
            const EndCondition valve = ValveToPlenum{s.plenumPressure, s.plenumTemperature, s.plenumPurity, area};
            const EndTransfers t =
                s.valveRight ? timeStep(*duct, OpenEnd{}, valve, dt) : timeStep(*duct, valve, OpenEnd{}, dt);
            o.transfers.insert(o.transfers.end(), {t.left.mass, t.left.airMass, t.left.energy, t.right.mass,
                                                   t.right.airMass, t.right.energy});
            o.steps = k;
        }
    } catch (const CondottoError& e) {
        o.error = e.what();
    }
    const auto bytes = [&](const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        o.state.insert(o.state.end(), b, b + n);
    };
    for (int i = 1; i <= duct->nMesh; ++i) {
        bytes(&duct->mesh[i], sizeof(Tmesh));
        bytes(&duct->amplitudes[i], sizeof(WaveAmplitudes));
    }
    for (int i = 0; i <= duct->nMesh; ++i) bytes(&duct->bound[i], sizeof(Tboundary));
    o.warnings = beeps.count();
    return o;
}

std::vector<Scenario> scenarios() {
    const double d = 0.025;
    return {
        {"default", {{0.0, d}, {5.0, d}}, 2.0, 773.0, 1.0, 600},
        {"exhaust gas", {{0.0, d}, {1.0, d}}, 3.0, 773.0, 0.0, 900},
        // Changing areas: the two superposition sums differ, flow both ways.
        {"tapered", {{0.0, 0.02}, {0.6, 0.05}, {1.2, 0.03}}, 2.5, 773.0, 0.5, 900},
        // The ends exchanged: flow mostly leftward.
        {"valve at the right end", {{0.0, 0.03}, {0.6, 0.05}, {1.2, 0.02}}, 2.5, 773.0, 0.5, 900, 0, nullptr, true},
        // Supersonic boundaries (shock corrections) and warnings.
        {"strong pulse", {{0.0, d}, {1.0, d}}, 8.0, 773.0, 1.0, 400},
        // A pulse that ends in an invalid operation.
        {"failing", {{0.0, d}, {5.0, d}}, 40.0, 773.0, 1.0, 2500},
        // Two faults in one friction pass: the earlier mesh's (an overflow of
        // its friction heat, in the last batch) raises, not the later one's
        // (a division by a zero diameter, in the first).
        {"two faults", {{0.0, d}, {5.0, d}}, 2.0, 773.0, 1.0, 400, 300,
         [](Tcondotto& duct) {
             duct.mesh[3].area = 1e308;
             duct.mesh[9].diameter = 0.0;
         }},
        // A negative temperature in the middle of the duct: its mesh update
        // raises (the square root of the speed of sound).
        {"negative temperature", {{0.0, d}, {5.0, d}}, 2.0, 773.0, 1.0, 400, 200,
         [](Tcondotto& duct) { duct.mesh[40].temperature = -300.0; }},
        // Started in three states of two gases, with Colburn's exchange
        // against a hot wall: every mesh's waves and energy move each step.
        {"sections and a hot wall", {{0.0, d}, {2.0, d}}, 2.0, 773.0, 1.0, 600, 1,
         [](Tcondotto& duct) {
             const InitialSection sections[] = {
                 {0.0, 0.5, 1.5, 600.0, 0.0}, {0.5, 1.2, 1.0, 293.0, 1.0}, {1.2, 2.0, 0.8, 400.0, 0.3, 700.0}};
             setInitialSections(duct, sections);
             setWallExchange(duct, {WallModel::colburn}, 500.0, sections);
         }},
        // An infinite purity: the air mass crossing a boundary overflows.
        {"infinite purity", {{0.0, d}, {5.0, d}}, 2.0, 773.0, 1.0, 400, 150,
         [](Tcondotto& duct) { duct.mesh[20].purity = duct.mesh[21].purity = 1e308 * 10.0; }},
    };
}

class TimeStepPasses : public ::testing::TestWithParam<PowerKernel> {
protected:
    void SetUp() override {
        if (!powerKernelAvailable(GetParam()))
            GTEST_SKIP() << "kernel " << powerKernelName(GetParam()) << " not available on " << cpuName();
    }
};

TEST_P(TimeStepPasses, EveryScenarioEndsAsTheScalarStepDoes) {
    for (const Scenario& s : scenarios()) {
        SCOPED_TRACE(s.name);
        const Outcome want = run(s, PowerKernel::scalar);
        const Outcome got = run(s, GetParam());
        EXPECT_EQ(got.steps, want.steps);
        EXPECT_EQ(got.error, want.error);
        EXPECT_EQ(got.warnings, want.warnings);
        EXPECT_TRUE(got.transfers == want.transfers);
        EXPECT_TRUE(got.state == want.state);
    }
}

TEST(TimeStepPassesScenarios, CoverFailuresWarningsAndFullRuns) {
    // The scenarios do what they are there for (on the scalar step).
    for (const Scenario& s : scenarios()) {
        const Outcome o = run(s, PowerKernel::scalar);
        const std::string name = s.name;
        if (name == "failing" || name == "two faults" || name == "negative temperature" || name == "infinite purity") {
            EXPECT_FALSE(o.error.empty()) << name;
            EXPECT_GT(o.steps, 10) << name;
        } else {
            EXPECT_EQ(o.error, "") << name;
        }
        if (name == "strong pulse") {
            EXPECT_GT(o.warnings, 0);
        }
        if (name == "two faults") {
            EXPECT_NE(o.error.find("calore d'attrito"), std::string::npos) << o.error;
        }
    }
}

// The friction's lanes against the scalar pieces (the scalar kernel's
// lanes), every result bit for bit, with lanes that each check flags and a
// count that leaves a partial vector at the end.
TEST_P(TimeStepPasses, FrictionLanesGiveTheScalarPiecesBits) {
    struct Lane {
        double a, b, sG7, sG5, g5aRef, rhoRef, diameter, area, g7, xc;
    };
    const std::vector<Lane> lanes = {
        {1.01, 0.99, 1.07, 1.05, 1716.0, 1.2, 0.025, 4.9e-4, 7.0, 1.0002},
        {0.97, 1.02, 0.83, 0.88, 1500.3, 0.9, 0.031, 7.5e-4, 7.0000000001, 0.9871},
        {1.2, 0.8, 3.1, 2.2, 2001.7, 0.45, 0.02, 3.1e-4, 7.9, 1.13},
        {1.01, 0.99, 1.07, 1.05, 1716.0, 1.2, 0.0, 4.9e-4, 7.0, 1.0002},     // zero diameter
        {1.01, 0.99, 1.07, 1.05, 1716.0, 1.2, 0.025, 1e308, 7.0, 1.0002},    // heat overflows
        {1.01, 0.99, 1.07, 1.05, 1716.0, 1.2, 1e-320, 4.9e-4, 7.0, 1.0002},  // loss overflows
        {1.0, 1.0, 1.07, 1.05, 1716.0, 1.2, 0.025, 4.9e-4, 7.0, 1.0},        // rho u = 0
        {1.01, 0.99, 1.07, 1.05, 1716.0, 0.0, 0.025, 4.9e-4, 7.0, 1.0002},   // rho = 0
        {1.01, 0.99, 1.07, 1.05, 1716.0, 1.2, 0.025, 4.9e-4, 0.0, 1.0002},   // g7 = 0
        {1.01, 0.99, 1.07, 1.05, 1716.0, 1.2, 0.025, 4.9e-4, 1e-320, 1.0002},  // 1/g7 overflows
        {1.3, 0.7, 1.5, 1.3, 1e300, 1e300, 0.025, 4.9e-4, 7.0, 1.0002},        // u^3 overflows
    };
    const std::size_t n = lanes.size();
    std::vector<double> col[10];
    for (std::size_t i = 0; i < n; ++i) {
        const Lane& l = lanes[i];
        const double v[10] = {l.a, l.b, l.sG7, l.sG5, l.g5aRef, l.rhoRef, l.diameter, l.area, l.g7, l.xc};
        for (int k = 0; k < 10; ++k) col[k].push_back(v[k]);
    }
    const FrictionLaneMeshes m{col[4].data(), col[5].data(), col[6].data(), col[7].data(), col[8].data()};
    const auto results = [&](PowerKernel kernel) {
        KernelScope scope(kernel);
        std::vector<double> out(10 * n, -1.0);
        const FrictionLaneLoss loss{&out[0], &out[n], &out[2 * n], &out[3 * n], &out[4 * n]};
        frictionLossLanes(n, col[0].data(), col[1].data(), col[2].data(), col[3].data(), m, 0.006, dt, loss,
                          &out[5 * n], &out[6 * n]);
        frictionSplitLanes(n, loss, col[9].data(), m, 0.006, dt, &out[7 * n], &out[8 * n], &out[9 * n]);
        return out;
    };
    const std::vector<double> want = results(PowerKernel::scalar);
    const std::vector<double> got = results(GetParam());
    int flagged = 0;
    for (std::size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        const bool lossFlagged = want[5 * n + i] != want[5 * n + i];
        const bool splitFlagged = want[7 * n + i] != want[7 * n + i];
        flagged += lossFlagged || splitFlagged || want[6 * n + i] != want[6 * n + i];
        // Where the loss is flagged the mesh goes to the scalar path and the rest is unused.
        EXPECT_EQ(got[5 * n + i] != got[5 * n + i], lossFlagged);
        EXPECT_EQ(got[6 * n + i] != got[6 * n + i], want[6 * n + i] != want[6 * n + i]);
        if (want[6 * n + i] == want[6 * n + i]) 
            EXPECT_EQ(std::memcmp(&got[6 * n + i], &want[6 * n + i], sizeof(double)), 0);
        if (!lossFlagged) {
            for (int k : {0, 1, 2, 3, 4, 5})
                EXPECT_EQ(std::memcmp(&got[k * n + i], &want[k * n + i], sizeof(double)), 0) << "result " << k;
            EXPECT_EQ(got[7 * n + i] != got[7 * n + i], splitFlagged);
            if (!splitFlagged)
                for (int k : {7, 8, 9})
                    EXPECT_EQ(std::memcmp(&got[k * n + i], &want[k * n + i], sizeof(double)), 0) << "result " << k;
        }
    }
    EXPECT_EQ(flagged, 8);  // the table's lanes after the first three
}

// The boundaries' lanes against the scalar pieces, with lanes that each
// check flags and a partial vector at the end.
TEST_P(TimeStepPasses, ReflectedWaveLanesGiveTheScalarPiecesBits) {
    struct Lane {
        double xiU, xiD, r, g5;
    };
    const std::vector<Lane> lanes = {
        {1.02, 1.01, 1.0, 5.0},          {1.003, 0.998, 0.7, 5.0000000001},
        {1.1, 0.95, 1.6, 5.3},           {1.02, 1.01, -1.0, 5.0},    // 1 + r = 0
        {1.6, 1.0, 1.0, 5.0},            {0.5, 0.5, 1.0, 5.0},       // supersonic; Xs = 0
        {1.02, 1.01, 1e308, 5.0},        {1.0004, 1.0001, 0.95, 5.1},
        {1.0004, 1.0001, 0.95, 1e308},                                // the Mach number overflows
    };
    const std::size_t n = lanes.size();
    std::vector<double> xi, r, g5;
    for (const Lane& l : lanes) {
        xi.insert(xi.end(), {l.xiU, l.xiD});
        r.push_back(l.r);
        g5.push_back(l.g5);
    }
    const auto results = [&](PowerKernel kernel) {
        KernelScope scope(kernel);
        std::vector<double> out(2 * n, -1.0);
        reflectedWaveLanes(n, xi.data(), r.data(), g5.data(), &out[0], &out[n]);
        return out;
    };
    const std::vector<double> want = results(PowerKernel::scalar);
    const std::vector<double> got = results(GetParam());
    int flagged = 0;
    for (std::size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        const bool bad = want[i] != want[i];
        flagged += bad;
        EXPECT_EQ(got[i] != got[i], bad);
        if (!bad) {
            EXPECT_EQ(std::memcmp(&got[i], &want[i], sizeof(double)), 0);
            EXPECT_EQ(std::memcmp(&got[n + i], &want[n + i], sizeof(double)), 0);
        }
    }
    EXPECT_EQ(flagged, 5);
}

INSTANTIATE_TEST_SUITE_P(Kernels, TimeStepPasses, ::testing::Values(PowerKernel::avx2, PowerKernel::avx512),
                         [](const auto& info) { return std::string(powerKernelName(info.param)); });

} // namespace
