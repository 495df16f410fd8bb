#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/input_set.h"
#include "run/run_simulation.h"
#include "run/system_run.h"
#include "tests/support/fixtures.h"
#include "tests/support/tool_run.h"

namespace {

using fixtures::TempDir;

RunInputs systemOf(const std::string& json, const std::string& file) {
    RunInputs in = parseInputSet(json);
    in.resultFile = file;
    return in;
}

// Today's rig described as a system of one duct writes today's file, byte
// for byte: the duct, its valve end, its plenum, its open end and its
// sensors go where the single duct's run puts them.
TEST(SystemRun, OneDuctAsASystemWritesTheSingleDuctsBytes) {
    TempDir dir;
    RunInputs single;
    single.resultFile = dir.file("single.cnd");
    runSimulation(single);
    const RunInputs system = systemOf(R"({"ducts": [{"name": "d1", "length_mm": 5000, "diameter_mm": 25}],
        "ends": {"d1.left": {"type": "valve", "plenum": "P1"}, "d1.right": {"type": "open"}},
        "plenums": [{"name": "P1", "volume_l": 0.912, "pressure_atm": 2, "temperature_k": 773}],
        "sensors": [{"duct": "d1", "x_mm": 100}, {"duct": "d1", "x_mm": 3000}]})",
                                      dir.file("system.cnd"));
    EXPECT_TRUE(runSimulation(system));
    const std::string expected = fixtures::slurp(dir.file("single.cnd"));
    ASSERT_GT(expected.size(), 1000u);
    EXPECT_TRUE(fixtures::slurp(dir.file("system.cnd")) == expected);
    EXPECT_EQ(systemResultFiles(system.resultFile, system.system), std::vector<std::string>{system.resultFile});

    // The scheme's corrected forms reach the system's ducts: with them on
    // the one-duct system writes what the single duct writes with them on.
    RunInputs corrected = single;
    corrected.resultFile = dir.file("corrected.cnd");
    corrected.model.wallShearFriction = corrected.model.waveMassConsistency = corrected.model.contactBoundary = 1;
    runSimulation(corrected);
    RunInputs correctedSystem = system;
    correctedSystem.resultFile = dir.file("corrected_system.cnd");
    correctedSystem.model.wallShearFriction = correctedSystem.model.waveMassConsistency =
        correctedSystem.model.contactBoundary = 1;
    EXPECT_TRUE(runSimulation(correctedSystem));
    const std::string correctedBytes = fixtures::slurp(dir.file("corrected.cnd"));
    EXPECT_FALSE(correctedBytes == expected);
    EXPECT_TRUE(fixtures::slurp(dir.file("corrected_system.cnd")) == correctedBytes);
    // and the input set of a system holds them at its top level.
    EXPECT_EQ(parseInputSet(inputSetJson(correctedSystem)).model.waveMassConsistency, 1.0);
    EXPECT_EQ(parseInputSet(inputSetJson(correctedSystem)).model.contactBoundary, 1.0);
}

} // namespace
