#include <gtest/gtest.h>

#include <vector>

#include "analysis/physics_checks.h"
#include "run/run_simulation.h"

namespace {

// The checks of a run of the given inputs, with no result file.
std::vector<CheckResult> checksOf(RunInputs inputs, double leakPerStep = 0.0) {
    inputs.resultFile.clear();
    PhysicsChecker checker;
    checker.injectMassLeakForTest(leakPerStep);
    RunObserver* const observers[] = {&checker};
    runSimulation(inputs, RunOptions{.observers = observers});
    return checker.results();
}

} // namespace

TEST(PhysicsChecks, TheDefaultRunPassesEveryCheck) {
    const std::vector<CheckResult> results = checksOf(RunInputs{});
    ASSERT_EQ(results.size(), 4u);
    for (const CheckResult& r : results) {
        SCOPED_TRACE(r.name);
        EXPECT_TRUE(r.passed) << r.value << " > " << r.tolerance << ": " << r.note;
        EXPECT_GT(r.samples, 0);
    }
    EXPECT_EQ(results[0].name, "bilancio di massa del sistema");
    EXPECT_EQ(results[0].samples, stepCount);
}

TEST(PhysicsChecks, ChokedInflowMatchesTheClassicalFormula) {
    // Plenum pressures well above the critical ratio (1.893 for air, 1.87
    // for exhaust gas): the valve runs choked for many steps. With discharge
    // coefficients the formula takes the effective area Cd A (the flow
    // through Cd 0.8 is 0.8 of the plain formula's), and in another ambient
    // it holds as well.
    struct Case {
        const char* what;
        int gasFlag;
        double pressure;
        int leastChokedSteps;
        double cdIn = 0;
        std::vector<TablePoint> cdInTable = {};
        double ambient = 1.0;
    };
    const Case cases[] = {{"air at 4 atm", 1, 4.0, 100},
                          {"exhaust gas at 3 atm", 0, 3.0, 50},
                          {"air at 4 atm through Cd 0.8", 1, 4.0, 100, 0.8},
                          {"air at 4 atm, Cd by the open fraction", 1, 4.0, 100, 0, {{0, 0.5}, {0.5, 0.7}, {1, 0.9}}},
                          {"air at 4.8 atm into 1.2 atm", 1, 4.8, 100, 0, {}, 1.2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunInputs inputs;
        inputs.gasFlag = c.gasFlag;
        inputs.pressure = c.pressure;
        inputs.model.cdIn = c.cdIn;
        inputs.model.cdInTable = c.cdInTable;
        inputs.model.ambientPressure = c.ambient;
        const std::vector<CheckResult> results = checksOf(inputs);
        const CheckResult& choked = results[1];
        EXPECT_EQ(choked.name, "portata in flusso critico");
        EXPECT_GE(choked.samples, c.leastChokedSteps);
        EXPECT_TRUE(choked.passed) << choked.value;
        EXPECT_TRUE(results[0].passed) << results[0].value;
        EXPECT_TRUE(results[3].passed) << results[3].value;
    }
}

TEST(PhysicsChecks, TheFirstChokedStepInTheSingular) {
    // The run cut at the first step whose valve is choked (air at 4 atm):
    // the note counts one step.
    RunInputs inputs;
    inputs.pressure = 4.0;
    for (int steps = 1; steps <= 200; ++steps) {
        inputs.model.steps = steps;
        const CheckResult choked = checksOf(inputs)[1];
        if (choked.samples == 0) continue;
        EXPECT_EQ(choked.samples, 1);
        EXPECT_NE(choked.note.find("critica in 1 passo (1 verso il condotto, 0 verso il plenum)"), std::string::npos)
            << choked.note;
        return;
    }
    ADD_FAILURE() << "no choked step in 200";
}

TEST(PhysicsChecks, AMassLeakFailsTheBalance) {
    // 1e-13 kg per step, 2.5e-10 kg over the run: 7e-8 of the system's
    // 3.8 g, far below any mesh's mass and still far above the tolerance.
    const std::vector<CheckResult> results = checksOf(RunInputs{}, 1e-13);
    EXPECT_FALSE(results[0].passed);
    EXPECT_NEAR(results[0].value, 2500 * 1e-13 / 0.00379, 1e-9);
    EXPECT_TRUE(results[1].passed);  // the other checks do not see it
}

TEST(PhysicsChecks, ChokedBackFlowMatchesTheClassicalFormula) {
    // A plenum at 0.5 atm draws the duct's gas back through the valve at
    // twice its pressure, past the critical ratio: the throat chokes the
    // other way, and no compression front runs toward the open end.
    RunInputs inputs;
    inputs.pressure = 0.5;
    const std::vector<CheckResult> results = checksOf(inputs);
    EXPECT_GT(results[1].samples, 5);
    EXPECT_TRUE(results[1].passed) << results[1].value << ": " << results[1].note;
    EXPECT_NE(results[1].note.find("0 verso il condotto"), std::string::npos) << results[1].note;
    EXPECT_EQ(results[2].samples, 0);
    EXPECT_TRUE(results[2].passed);
    EXPECT_TRUE(results[0].passed) << results[0].value;
    EXPECT_TRUE(results[3].passed) << results[3].value;
}

TEST(PhysicsChecks, NoChokedStepIsNotAFailure) {
    // 1.2 atm stays below the critical ratio 1.893 of air at every step.
    RunInputs inputs;
    inputs.pressure = 1.2;
    const std::vector<CheckResult> results = checksOf(inputs);
    EXPECT_EQ(results[1].samples, 0);
    EXPECT_TRUE(results[1].passed);
}

TEST(PhysicsChecks, StrongFrontsRunAtTheIsentropicJumpSpeed) {
    // Fronts of pressure ratio 2 to 2.6, where the normal-shock speed lies
    // 4 to 7 % above the isentropic jump's: the scheme's fronts follow the
    // latter, and the note gives the former beside it.
    struct Case {
        const char* what;
        int gasFlag;
        double pressure, length;
    };
    const Case cases[] = {{"air at 8 atm", 1, 8.0, 5.0},
                          {"air at 20 atm", 1, 20.0, 5.0},
                          {"exhaust gas at 8 atm over 18 m", 0, 8.0, 18.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunInputs inputs;
        inputs.gasFlag = c.gasFlag;
        inputs.pressure = c.pressure;
        inputs.length = c.length;
        const CheckResult front = checksOf(inputs)[2];
        EXPECT_GT(front.samples, 10);
        EXPECT_LT(front.value, 0.02) << front.note;
        EXPECT_NE(front.note.find("urto normale"), std::string::npos) << front.note;
    }
}

// Without friction the whole system keeps its mass and energy on any model:
// a shaped duct, a valve in time, another time step and mesh length.
TEST(PhysicsChecks, WithoutFrictionMassAndEnergyAreKeptOnAnyModel) {
    RunInputs in;
    in.resultFile.clear();
    in.pressure = 3.0;
    in.model.friction = 0.0;
    in.model.meshLength = 0.02;
    in.model.dt = 2e-5;
    in.model.steps = 3000;
    in.model.plenumTemperature = 600.0;
    in.model.shape = {{0.0, 0.025}, {2.0, 0.03}, {2.0, 0.04}, {5.0, 0.04}};
    in.model.valve.openTime = 0.002;
    in.model.valve.holdTime = 0.003;
    in.model.valve.closeTime = 0.002;
    PhysicsChecker checker;
    RunObserver* const observers[] = {&checker};
    runSimulation(in, RunOptions{.observers = observers});
    const std::vector<CheckResult> results = checker.results();
    EXPECT_TRUE(results[0].passed) << results[0].value;  // mass, 1e-12
    EXPECT_TRUE(results[3].passed) << results[3].value;  // energy, 1e-12
    EXPECT_EQ(results[0].samples, 3000);
}

TEST(PhysicsChecks, TheEnergyBalanceCountsTheHeatThroughTheWall) {
    // The default run with Colburn's exchange against a wall at 600 K: the
    // duct's gas gains heat the ends did not bring, and the balance holds to
    // rounding only with it counted (without, the residual is of the order
    // of that heat, some 1e-3 of the energy).
    RunInputs in;
    in.model.wallTemperature = 600.0;
    in.model.wallColburn = 1.0;
    const std::vector<CheckResult> results = checksOf(in);
    EXPECT_TRUE(results[0].passed) << results[0].value;  // mass, 1e-12
    EXPECT_TRUE(results[3].passed) << results[3].value;  // energy, 1e-12
    EXPECT_NE(results[3].note.find("; calore attraverso la parete "), std::string::npos) << results[3].note;
    EXPECT_EQ(checksOf(RunInputs{})[3].note.find("parete"), std::string::npos);  // none without the exchange
}

TEST(PhysicsChecks, ADuctStartedInSectionsPassesEveryCheck) {
    // Exhaust gas at 1.5 atm and 500 K over the first half, air at rest
    // over the rest: the jump splits into a shock and a rarefaction in the
    // first steps, whose front is no front to follow yet; the shock that
    // runs on from it is, and moves at the isentropic jump's speed.
    RunInputs in;
    in.model.steps = 500;
    in.model.sections = {{0.0, 2.5, 1.5, 500.0, 0.0}, {2.5, 5.0, 1.0, 293.0, 1.0}};
    in.model.wallTemperature = 600.0;
    in.model.wallColburn = 1.0;
    const std::vector<CheckResult> results = checksOf(in);
    for (const CheckResult& r : results) {
        SCOPED_TRACE(r.name);
        EXPECT_TRUE(r.passed) << r.value << " > " << r.tolerance << ": " << r.note;
    }
    EXPECT_GT(results[2].samples, 0);  // a front was followed
}
