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
}

} // namespace
