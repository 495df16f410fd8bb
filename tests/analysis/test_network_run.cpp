#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/network_balance.h"
#include "duct/condotto.h"
#include "run/input_set.h"
#include "run/run_history.h"
#include "run/run_simulation.h"
#include "run/system_run.h"
#include "tests/support/fixtures.h"

namespace {

using fixtures::TempDir;

RunInputs systemOf(const std::string& json, const std::string& file) {
    RunInputs in = parseInputSet(json);
    in.resultFile = file;
    return in;
}

// What a step shows the observers: the plenum of the time line and the
// first duct's mesh 1 at each step.
class StepRecorder final : public RunObserver {
public:
    void onStep(const StepView& view) override {
        plenumPressure.push_back(view.plenum->pressure);
        meshPressure.push_back(view.duct->mesh[1].pressure);
        meshTemperature.push_back(view.duct->mesh[1].temperature);
    }
    std::vector<double> plenumPressure, meshPressure, meshTemperature;
};

const char* const network = R"({"steps": 400, "dt_us": 20,
        "ducts": [{"name": "d1", "length_mm": 600, "diameter_mm": 25},
                  {"name": "d2", "length_mm": 900, "diameter_mm": 30, "mesh_mm": 25},
                  {"name": "d3", "length_mm": 300, "diameter_mm": 20}],
        "ends": {"d1.left": {"type": "reservoir", "pressure_atm": 1.5, "temperature_k": 400},
                 "d3.left": {"type": "valve", "plenum": "P1", "valve": {"open_ms": 1, "hold_ms": 2, "close_ms": 1}},
                 "d2.right": {"type": "open"}},
        "plenums": [{"name": "P1", "volume_l": 0.2, "pressure_atm": 2.5, "temperature_k": 600}],
        "junctions": [{"name": "J1", "ports": ["d1.right", "d3.right", "d2.left"]}],
        "sensors": [{"duct": "d1", "x_mm": 300}, {"duct": "d2", "x_mm": 450}]})";

// Three ducts at a junction fed from a reservoir, one with a valve from a
// plenum, out through an open end: one file a duct, each read back as a
// single duct's, the junction passing the gas on; the balances of the whole
// system hold; without a plenum the time line's plenum columns hold the
// first duct's mesh 1.
TEST(SystemRun, ANetworkWritesAFileADuctAndKeepsItsMassAndEnergy) {
    TempDir dir;
    const RunInputs system = systemOf(network, dir.file("net.cnd"));
    StepRecorder steps;
    NetworkBalanceChecker balance;
    RunObserver* const observers[] = {&steps, &balance};
    ASSERT_TRUE(runSimulation(system, RunOptions{.observers = observers}));

    const std::vector<std::string> files = systemResultFiles(system.resultFile, system.system);
    ASSERT_EQ(files, (std::vector<std::string>{dir.file("net.cnd"), dir.file("net.d2.cnd"), dir.file("net.d3.cnd")}));
    const int meshes[] = {20, meshCountOf(0.9, 0.025), 10};
    std::vector<RunHistory> histories;
    for (std::size_t i = 0; i < files.size(); ++i) {
        histories.push_back(readHistory(files[i]));
        EXPECT_EQ(histories[i].steps, 400) << files[i];
        EXPECT_EQ(histories[i].nMesh, meshes[i]) << files[i];
        // The same time line in every file.
        EXPECT_EQ(histories[i].sensor2, histories[0].sensor2) << files[i];
    }
    // The reservoir's gas has crossed the junction into d2 by the end.
    const RunHistory& d2 = histories[1];
    EXPECT_GT(d2.sensor2.back(), 1.01);
    EXPECT_GT(d2.profile(Quantity::pLeft, 399)[0], 1.01f);
    // The time line's plenum is P1, which the valve has emptied a little.
    for (int k = 0; k < 400; k += 57)
        EXPECT_NEAR(histories[0].plenumPressure[k], steps.plenumPressure[k], 1e-13 * steps.plenumPressure[k]);
    EXPECT_LT(steps.plenumPressure.back(), 2.4);
    for (const CheckResult& r : balance.results()) {
        EXPECT_TRUE(r.passed) << r.name << ": " << r.value;
        EXPECT_EQ(r.samples, 400);
    }

    // Without a plenum the time line's plenum columns hold the first duct's
    // mesh 1 (to the file's 15 digits).
    std::string closed = network;
    closed.replace(closed.find("\"type\": \"valve\""), closed.find("}},", closed.find("\"type\": \"valve\"")) + 1 -
                       closed.find("\"type\": \"valve\""),
                   "\"type\": \"closed\"");
    closed.erase(closed.find("\"plenums\""), closed.find("\"junctions\"") - closed.find("\"plenums\""));
    StepRecorder alone;
    RunObserver* const one[] = {&alone};
    ASSERT_TRUE(runSimulation(systemOf(closed, dir.file("alone.cnd")), RunOptions{.observers = one})) << closed;
    const RunHistory first = readHistory(dir.file("alone.cnd"));
    for (int k = 0; k < 400; k += 57) {
        EXPECT_NEAR(first.plenumPressure[k], alone.meshPressure[k], 1e-13 * alone.meshPressure[k]);
        EXPECT_NEAR(first.plenumTemperature[k], alone.meshTemperature[k], 1e-12 * alone.meshTemperature[k]);
    }
}

} // namespace
