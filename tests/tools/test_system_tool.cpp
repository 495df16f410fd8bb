#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "run/input_set.h"
#include "run/run_history.h"
#include "run/system_run.h"
#include "tests/support/fixtures.h"
#include "tests/support/tool_run.h"

namespace {

using fixtures::TempDir;

// condotto-run --ingressi runs a system: the files of its ducts, its input
// set beside the first, its whole-system checks; a single duct's option
// beside it is refused before anything is written.
TEST(SystemRun, CondottoRunRunsASystemFromItsInputSet) {
    TempDir dir;
    std::ofstream(dir.file("set.json")) << R"({"steps": 300, "dt_us": 20,
        "ducts": [{"name": "inlet", "length_mm": 500, "diameter_mm": 25},
                  {"name": "branch", "length_mm": 400, "diameter_mm": 25,
                   "wall": {"temperature_k": 500, "h_w_m2k": 200}}],
        "ends": {"inlet.left": {"type": "valve", "plenum": "P1"}, "branch.right": {"type": "closed"}},
        "plenums": [{"name": "P1", "volume_l": 0.5, "pressure_atm": 2, "temperature_k": 773}],
        "junctions": [{"name": "J1", "ports": ["inlet.right", "branch.left"], "model": "perdite",
                       "losses": [0.2, 0.2]}],
        "sensors": [{"duct": "inlet", "x_mm": 250}, {"duct": "branch", "x_mm": 200}]})";
    const fixtures::ToolOutcome run =
        fixtures::runProgram(dir, "condotto-run", "--ingressi set.json --file rig.cnd --verifica", "LANG=C");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("file dei condotti: rig.cnd, rig.branch.cnd"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("bilancio di massa del sistema"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("NON SUPERATA"), std::string::npos) << run.out;
    EXPECT_EQ(readHistory(dir.file("rig.branch.cnd")).steps, 300);
    EXPECT_EQ(resultFilesOf(dir.file("rig.cnd")),
              (std::vector<std::string>{dir.file("rig.cnd"), dir.file("rig.branch.cnd")}));
    EXPECT_EQ(readInputSet(dir.file("rig.json")).system, readInputSet(dir.file("set.json")).system);

    const fixtures::ToolOutcome refused =
        fixtures::runProgram(dir, "condotto-run", "--ingressi set.json --file other.cnd --lunghezza 2000", "LANG=C");
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("--lunghezza: vale per un condotto solo"), std::string::npos) << refused.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("other.cnd")));
}

// A system whose run fails mid-way (a plenum too small for what its valve
// draws from the reservoir behind the junction) keeps in every duct's file
// the complete records before the failing step, which the message names.
TEST(SystemRun, AFailedRunKeepsEveryDuctsCompleteRecords) {
    TempDir dir;
    std::ofstream(dir.file("set.json")) << R"({"steps": 400, "dt_us": 20,
        "ducts": [{"name": "d1", "length_mm": 600, "diameter_mm": 25}, {"name": "d2", "length_mm": 300, "diameter_mm": 25}],
        "ends": {"d1.left": {"type": "valve", "plenum": "P1", "valve": {"open_ms": 0.5, "hold_ms": 4, "close_ms": 0.5}},
                 "d2.right": {"type": "reservoir", "pressure_atm": 3, "temperature_k": 293}},
        "plenums": [{"name": "P1", "volume_l": 0.00001, "pressure_atm": 1, "temperature_k": 293}],
        "junctions": [{"name": "J1", "ports": ["d1.right", "d2.left"]}]})";
    const fixtures::ToolOutcome run = fixtures::runProgram(dir, "condotto-run", "--ingressi set.json --file f.cnd", "LANG=C");
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    const RunHistory d1 = readHistory(dir.file("f.cnd")), d2 = readHistory(dir.file("f.d2.cnd"));
    ASSERT_GT(d1.steps, 10);
    EXPECT_LT(d1.steps, 400);
    EXPECT_EQ(d2.steps, d1.steps);
    EXPECT_FALSE(d1.truncated || d2.truncated);
    EXPECT_NE(run.err.find("al passo " + std::to_string(d1.steps + 1) + " "), std::string::npos) << run.err;
}

} // namespace
