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

} // namespace
