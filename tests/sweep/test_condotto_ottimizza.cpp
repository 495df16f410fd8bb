// condotto-ottimizza as a user runs it: a search with its table of every
// evaluation and the best run saved, a target beyond reach, a calibration
// against a measured file, refusals before any run, and Ctrl-C.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "run/input_set.h"
#include "run/run_history.h"
#include "run/run_simulation.h"
#include "tests/support/fixtures.h"
#include "tests/support/tool_run.h"

namespace fs = std::filesystem;

namespace {

using fixtures::slurp;
using fixtures::TempDir;
using Outcome = fixtures::ToolOutcome;

constexpr const char* tool = CONDOTTO_BIN_DIR "/condotto-ottimizza";
// Runs of 800 steps (22 ms) on ducts of 1 to 4 m, the second sensor inside.
constexpr const char* shortRuns = " --sensore2 500 --passi 800";

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l.substr(0, l.find('\r')));
    return out;
}

Outcome runTool(const TempDir& dir, const std::string& args) { return fixtures::runProgram(dir, "condotto-ottimizza", args); }

// The number after a report row's label.
double reported(const std::string& out, const std::string& label) {
    for (const std::string& l : lines(out))
        if (l.rfind(label + " ", 0) == 0) return std::stod(l.substr(l.find_first_not_of(' ', label.size())));
    return NAN;
}

TEST(CondottoOttimizza, SearchWritesEveryEvaluationAndSavesTheBestRun) {
    TempDir dir;
    const Outcome o = runTool(dir, std::string(shortRuns) +
                                       " --varia length_mm=1000:4000 --obiettivo valore,x=0,t=20 --massimizza"
                                       " --metodo multistart --valutazioni 30 -j 3 --riepilogo r.csv --salva best.cnd");
    ASSERT_EQ(o.status, 0) << o.err;
    const double length = reported(o.out, "length_mm"), objective = reported(o.out, "obiettivo");
    EXPECT_NEAR(length, 1588, 30) << o.out;  // the highest peak of a 200-length sweep
    const std::vector<std::string> rows = lines(slurp(dir.path / "r.csv"));
    ASSERT_EQ(rows.size(), 31u);
    EXPECT_EQ(rows[0], "evaluation,start,length_mm,objective_atm,best_atm,status,error");
    // The last row's best is the reported objective; every row is ok.
    double best = -INFINITY;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].rfind(std::to_string(i) + ",", 0), 0u) << rows[i];
        EXPECT_NE(rows[i].find(",ok,"), std::string::npos) << rows[i];
        std::vector<std::string> cells;
        std::stringstream s(rows[i]);
        for (std::string c; std::getline(s, c, ',');) cells.push_back(c);
        best = std::max(best, std::stod(cells[3]));
        EXPECT_EQ(std::stod(cells[4]), best);
    }
    EXPECT_NEAR(best, objective, 1e-5 * objective);
    // The best run's result and inputs: its length, and the objective read
    // back from the file at the valve at 20 ms.
    const RunInputs saved = readInputSet((dir.path / "best.json").string());
    EXPECT_NEAR(saved.length * 1000, length, 0.01);
    const RunHistory h = readHistory((dir.path / "best.cnd").string());
    EXPECT_NEAR(h.valueAt(Quantity::pLeft, h.recordNearest(0.020), 0.0), objective, 1e-3);  // the file's 3 decimals
}

TEST(CondottoOttimizza, TargetBeyondReachReportsTheClosestAndKeepsTheTable) {
    TempDir dir;
    // The reflected suction at the first sensor arrives after 14 ms or later
    // in ducts of 2 m or more: 5 ms cannot be had.
    const Outcome o = runTool(dir, " --sensore2 1000 --varia length_mm=2000:8000 --obiettivo aspirazione"
                                   " --bersaglio 5 --riepilogo r.csv");
    EXPECT_EQ(o.status, 3) << o.err;
    EXPECT_NE(o.err.find("non raggiunto"), std::string::npos) << o.err;
    EXPECT_NEAR(reported(o.out, "length_mm"), 2000, 1) << o.out;
    EXPECT_NEAR(reported(o.out, "obiettivo"), 14.28, 0.05) << o.out;
    EXPECT_GE(lines(slurp(dir.path / "r.csv")).size(), 2u);
    // A target within reach ends with status 0.
    const Outcome reached = runTool(dir, " --sensore2 1000 --varia length_mm=2000:8000 --obiettivo aspirazione"
                                         " --bersaglio 20");
    EXPECT_EQ(reached.status, 0) << reached.err;
    EXPECT_NEAR(reported(reached.out, "obiettivo"), 20, 0.02) << reached.out;
}

// A measured trace made from a run with friction 0.0075, delayed by 0.2 ms:
// the calibration finds both.
TEST(CondottoOttimizza, CalibratesFrictionAndDelayToAMeasuredFile) {
    TempDir dir;
    RunInputs truth;
    truth.resultFile.clear();
    truth.model.steps = 800;
    truth.model.friction = 0.0075;
    RunHistory h;
    HistoryRecorder recorder(h);
    RunObserver* const observers[] = {&recorder};
    runSimulation(truth, RunOptions{.observers = observers});
    std::ofstream csv(dir.path / "misure.csv");
    csv << "t [ms],p1 [kPa]\n";
    char line[96];
    for (int k = 0; k < h.steps; ++k) {
        std::snprintf(line, sizeof line, "%.17g,%.17g\n", (h.time[k] + 0.2e-3) * 1e3, (h.sensor1[k] - 1.0) * 101.325);
        csv << line;
    }
    csv.close();
    const Outcome o = runTool(dir, " --passi 800 --calibra misure.csv --relativa --varia friction=0.003:0.012@0.006"
                                   " --varia shift_ms=-1:1 --riepilogo r.csv");
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NEAR(reported(o.out, "friction"), 0.0075, 0.0075 * 0.01) << o.out;
    EXPECT_NEAR(reported(o.out, "shift_ms"), 0.2, 0.01) << o.out;
    EXPECT_NE(o.out.find(" ± "), std::string::npos) << o.out;
    EXPECT_EQ(lines(slurp(dir.path / "r.csv"))[0], "evaluation,start,friction,objective_atm,shift_ms,best_atm,status,error");
}

TEST(CondottoOttimizza, RefusesBadInputBeforeAnyRun) {
    TempDir dir;
    std::ofstream(dir.path / "tardi.csv") << "t [s],p1 [atm]\n5,1\n5.1,1.2\n";
    std::ofstream(dir.path / "set.json") << "{}";
    struct Case {
        const char* args;
        const char* says;
    };
    const Case cases[] = {
        {" --varia lunghezza=1000:4000", "non è una chiave degli ingressi"},
        {" --varia length_mm=4000:1000", "il primo deve essere minore"},
        {" --varia length_mm=1000:400000", "400000"},
        {" --varia length_mm=1000", "CHIAVE=MIN:MAX"},
        {" --varia length_mm=1000:4000 --metodo newton", "newton"},
        {" --varia length_mm=1000:4000 --obiettivo pico", "pico"},
        {" --varia length_mm=1000:4000 --obiettivo scarto", "--misure"},
        {" --varia length_mm=1000:4000 --obiettivo scarto --misure tardi.csv", "non si sovrappone"},
        {" --varia friction=0.003:0.01 --calibra tardi.csv --varia shift_ms=-1:1", "non si sovrappone"},
        {" --varia length_mm=1000:4000 --tolleranza 0.1", "--bersaglio"},
        {"", "--varia"},
        {" --varia friction=0.003:0.01 --ingressi set.json --salva set.cnd", "set.json"},  // its inputs over the set
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome o = runTool(dir, std::string(shortRuns) + c.args + " --riepilogo r.csv");
        EXPECT_EQ(o.status, 2) << o.err;
        EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
        EXPECT_EQ(o.out, "");
        EXPECT_FALSE(fs::exists(dir.path / "r.csv"));
    }
}

// Ctrl-C while the search runs: the best so far is reported, status 130,
// and the table holds every evaluation the report counts.
TEST(CondottoOttimizza, CtrlCKeepsTheBestSoFarAndEveryEvaluation) {
    TempDir dir;
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (chdir(dir.path.c_str()) != 0) _exit(99);
        freopen("out.txt", "w", stdout);
        freopen("err.txt", "w", stderr);
        execl(tool, tool, "--sensore2", "1000", "--varia", "length_mm=2000:8000", "--metodo", "direct", "--valutazioni",
              "1000", "--riepilogo", "r.csv", static_cast<char*>(nullptr));
        _exit(98);
    }
    // Interrupted once an evaluation is in the table being written (its
    // temporary file beside r.csv), however slow the build: a sanitized one
    // takes about 0.4 s for one evaluation.
    const auto evaluated = [&] {
        for (const fs::directory_entry& e : fs::directory_iterator(dir.path))
            if (e.path().filename().string().rfind("r.csv", 0) == 0 && lines(slurp(e.path())).size() >= 2) return true;
        return false;
    };
    for (int i = 0; i < 1200 && !evaluated(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    kill(pid, SIGINT);
    int raw = 0;
    waitpid(pid, &raw, 0);
    ASSERT_TRUE(WIFEXITED(raw));
    const std::string out = slurp(dir.path / "out.txt"), err = slurp(dir.path / "err.txt");
    EXPECT_EQ(WEXITSTATUS(raw), 130) << err;
    EXPECT_NE(err.find("interrotto"), std::string::npos) << err;
    const std::vector<std::string> rows = lines(slurp(dir.path / "r.csv"));
    ASSERT_GE(rows.size(), 1u);
    const double counted = reported(out, "valutazioni");
    if (!std::isnan(counted)) {
        EXPECT_EQ(rows.size() - 1, static_cast<std::size_t>(counted)) << out;
        EXPECT_LT(counted, 1000);
    }
}

} // namespace
