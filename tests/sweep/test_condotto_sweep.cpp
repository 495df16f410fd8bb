#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "run/input_set.h"
#include "tests/support/fixtures.h"
#include "tests/support/tool_run.h"

namespace fs = std::filesystem;

namespace {

using fixtures::TempDir;

constexpr const char* tool = CONDOTTO_BIN_DIR "/condotto-sweep";
// Short ducts: the sensors of a 300 mm duct.
constexpr const char* shortDuct = " --sensore1 50 --sensore2 200 --lunghezza 300";

using Outcome = fixtures::ToolOutcome;
using fixtures::slurp;

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

Outcome runTool(const TempDir& dir, const std::string& args) { return fixtures::runProgram(dir, "condotto-sweep", args); }

TEST(CondottoSweep, WritesTheTableAndEachCasesFiles) {
    TempDir dir;
    const Outcome o = runTool(dir, std::string(shortDuct) + " --pressione 1.5,2 --gas aria,scarico -j 3 "
                                                            "--riepilogo r.csv --salva casi");
    ASSERT_EQ(o.status, 0) << o.err;
    const std::vector<std::string> rows = lines(slurp(dir.path / "r.csv"));
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[1].rfind("1,aria,0.912,300,25,1.5,", 0), 0u) << rows[1];
    EXPECT_EQ(rows[2].rfind("2,scarico,0.912,300,25,1.5,", 0), 0u) << rows[2];
    EXPECT_EQ(rows[4].rfind("4,scarico,0.912,300,25,2,", 0), 0u) << rows[4];
    EXPECT_NE(o.err.find("4/4 casi, 0 falliti"), std::string::npos) << o.err;
    for (const char* stem : {"caso_00001", "caso_00004"}) {
        EXPECT_TRUE(fs::exists(dir.path / "casi" / (std::string(stem) + ".cnd"))) << stem;
        EXPECT_TRUE(fs::exists(dir.path / "casi" / (std::string(stem) + ".json"))) << stem;
    }
    EXPECT_EQ(readInputSet((dir.path / "casi/caso_00004.json").string()).gasFlag, 0);
    EXPECT_FALSE(fs::exists(dir.path / "r.csv.tmp"));
}

TEST(CondottoSweep, CasesFromACsvFileAndTheTableOnStandardOutput) {
    TempDir dir;
    std::ofstream(dir.path / "casi.csv") << "length_mm,x2_mm,gas\n300,200,aria\n450,400,scarico\n";
    // The columns it lacks come from the options, then from an input set.
    std::ofstream(dir.path / "base.json") << R"({"diameter_mm": 30, "x1_mm": 80})";
    const Outcome o = runTool(dir, "--casi casi.csv --sensore1 50 --ingressi base.json");
    ASSERT_EQ(o.status, 0) << o.err;
    const std::vector<std::string> rows = lines(o.out);
    ASSERT_EQ(rows.size(), 3u) << o.out;
    EXPECT_EQ(rows[2].rfind("2,scarico,0.912,450,30,2,50,400,2500,", 0), 0u) << rows[2];
}

TEST(CondottoSweep, AFailingCaseKeepsItsRowAndTheStatusSaysSo) {
    TempDir dir;
    const Outcome o = runTool(dir, "--sensore1 50 --lunghezza 300 --sensore2 200,500,250 --riepilogo r.csv");
    EXPECT_EQ(o.status, 3) << o.err;
    const std::vector<std::string> rows = lines(slurp(dir.path / "r.csv"));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2].rfind("2,aria,0.912,300,25,2,50,500,0,", 0), 0u) << rows[2];
    EXPECT_NE(rows[2].find("secondo sensore"), std::string::npos) << rows[2];  // its message, last
    EXPECT_NE(rows[3].find(",2500,"), std::string::npos);
    EXPECT_NE(o.err.find("3/3 casi, 1 fallito"), std::string::npos) << o.err;
}

TEST(CondottoSweep, RefusesWrongCommandLinesAndUnwritableOutputs) {
    for (const char* args : {"--lunghezza 1:2", "--gas elio", "--nonesiste", "-j x", "--casi manca.csv",
                             "--casi casi.csv --lunghezza 300,400", "--lunghezza 1:0:1"}) {
        SCOPED_TRACE(args);
        TempDir dir;
        std::ofstream(dir.path / "casi.csv") << "length_mm\n300\n";
        const Outcome o = runTool(dir, args);
        EXPECT_EQ(o.status, 2);
        EXPECT_NE(o.err.find("condotto-sweep: "), std::string::npos) << o.err;
    }
    TempDir dir;
    const Outcome o = runTool(dir, std::string(shortDuct) + " --riepilogo manca/r.csv");
    EXPECT_EQ(o.status, 1);
    EXPECT_FALSE(fs::exists(dir.path / "manca"));
    const Outcome v = runTool(dir, "--version");
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out, "condotto-sweep 0.1\n");
}

// The table reads back as a case file: the same cases again, the same rows.
// In the spreadsheet dialect it is the same table with semicolons and
// decimal commas.
TEST(CondottoSweep, TheTableReadsBackAsCasesAndHasASpreadsheetDialect) {
    TempDir dir;
    const std::string grid = std::string(shortDuct) + " --pressione 1.5,2.25 --gas aria,scarico";
    ASSERT_EQ(runTool(dir, grid + " --riepilogo r.csv").status, 0);
    const Outcome again = runTool(dir, "--casi r.csv --riepilogo s.csv");
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(slurp(dir.path / "s.csv"), slurp(dir.path / "r.csv"));
    const std::vector<std::string> header = lines(slurp(dir.path / "r.csv"));
    ASSERT_FALSE(header.empty());
    EXPECT_EQ(header[0].rfind("case,gas,volume_l,length_mm,diameter_mm,pressure_atm,x1_mm,x2_mm,records,", 0), 0u);
    EXPECT_NE(header[0].find(",sensor1_peak_time_ms,"), std::string::npos) << header[0];

    const Outcome it = runTool(dir, grid + " --dialetto it");
    ASSERT_EQ(it.status, 0) << it.err;
    std::string swapped = it.out;
    for (char& c : swapped) c = c == ',' ? '.' : c == ';' ? ',' : c;
    EXPECT_EQ(swapped, slurp(dir.path / "r.csv"));
    EXPECT_NE(it.out.find(";aria;0,912;300;25;2,25;"), std::string::npos) << it.out;
    // The spreadsheet's table reads back as cases too.
    std::ofstream(dir.path / "it.csv", std::ios::binary) << it.out;
    ASSERT_EQ(runTool(dir, "--casi it.csv --riepilogo t.csv").status, 0);
    EXPECT_EQ(slurp(dir.path / "t.csv"), slurp(dir.path / "r.csv"));
    EXPECT_EQ(runTool(dir, grid + " --dialetto csv").status, 2);
}

// Any key of the table is an axis, by its option or by its key, and a
// column of a case file; a model key some case sets apart from its default
// becomes an input column of the table, which reads back as cases.
TEST(CondottoSweep, GridsAndCaseFilesOverTheModelsKeys) {
    TempDir dir;
    const Outcome grid =
        runTool(dir, std::string(shortDuct) + " --passi 200 --attrito 0,0.01 --valve.open_ms 1,2.5 --riepilogo r.csv");
    ASSERT_EQ(grid.status, 0) << grid.err;
    const std::vector<std::string> rows = lines(slurp(dir.path / "r.csv"));
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].rfind("case,gas,volume_l,length_mm,diameter_mm,pressure_atm,x1_mm,x2_mm,steps,friction,"
                            "valve.open_ms,records,",
                            0),
              0u)
        << rows[0];
    EXPECT_EQ(rows[2].rfind("2,aria,0.912,300,25,2,50,200,200,0,2.5,200,", 0), 0u) << rows[2];
    EXPECT_EQ(rows[3].rfind("3,aria,0.912,300,25,2,50,200,200,0.01,1,200,", 0), 0u) << rows[3];
    EXPECT_NE(rows[1].substr(rows[1].find(",200,10,")), rows[2].substr(rows[2].find(",200,10,")));  // the valve acts
    ASSERT_EQ(runTool(dir, "--casi r.csv --riepilogo s.csv").status, 0);
    EXPECT_EQ(slurp(dir.path / "s.csv"), slurp(dir.path / "r.csv"));
    // The same cases written by hand, the keys in another order, the
    // options by their input-set keys.
    std::ofstream(dir.path / "casi.csv") << "valve.open_ms,friction\n1,0\n2.5,0\n1,0.01\n2.5,0.01\n";
    const Outcome cases = runTool(dir, "--casi casi.csv --steps 200 --x1_mm 50 --x2_mm 200 --length_mm 300");
    ASSERT_EQ(cases.status, 0) << cases.err;
    EXPECT_EQ(cases.out, slurp(dir.path / "r.csv"));

    // A value out of a model key's range fails its case with the key's message.
    const Outcome refused = runTool(dir, std::string(shortDuct) + " --passi 20 --friction 0.006,0.5");
    EXPECT_EQ(refused.status, 3) << refused.err;
    EXPECT_NE(refused.out.find("attrito alla parete: valore letto 0.5"), std::string::npos) << refused.out;
    // An unknown column names the keys a case file may have.
    std::ofstream(dir.path / "bad.csv") << "attrito\n0.01\n";
    const Outcome bad = runTool(dir, "--casi bad.csv");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("x2_mm, steps, dt_us"), std::string::npos) << bad.err;
    EXPECT_NE(bad.err.find("valve.open_ms"), std::string::npos) << bad.err;

    // A grid over the valve's ramps takes precedence over the set's lift
    // curve: the cases run the ramps (the lift would be refused beside them).
    std::ofstream(dir.path / "lift.json") << R"({"valve": {"lift": [[0, 0], [1, 1], [2, 0]]}})";
    const Outcome ramps = runTool(dir, std::string(shortDuct) + " --passi 20 --ingressi lift.json --apertura 1,2");
    EXPECT_EQ(ramps.status, 0) << ramps.out;
}

// --help lists every key of the table by its option and by its key, with
// its unit, in both languages.
TEST(CondottoSweep, HelpListsEveryKeyOfTheTable) {
    TempDir dir;
    for (const char* locale : {"LANG=C", "LANG=en_US.UTF-8"}) {
        SCOPED_TRACE(locale);
        const Outcome help = fixtures::runProgram(dir, "condotto-sweep", "--help", std::string("LC_ALL= ") + locale);
        ASSERT_EQ(help.status, 0) << help.err;
        for (const InputKey& key : allInputKeys) {
            const std::string names = (key.option ? std::string(key.option) + "," : std::string()) + "--" + key.key;
            const std::size_t at = help.out.find(names);
            ASSERT_NE(at, std::string::npos) << key.key << "\n" << help.out;
            if (*key.unit)
                EXPECT_NE(help.out.find(std::string("[") + key.unit + "]", at), std::string::npos) << key.key;
        }
    }
}

// The outputs are checked before the first case: a summary whose folder is
// missing, and a save folder that holds an earlier sweep's results (unless
// --sovrascrivi), refuse at once and leave everything as it was.
TEST(CondottoSweep, OutputsAreCheckedBeforeTheFirstCase) {
    TempDir dir;
    fs::create_directory(dir.path / "casi");
    std::ofstream(dir.path / "casi/caso_00001.cnd") << "earlier";
    for (const char* args : {" --riepilogo manca/r.csv", " --salva casi", " --riepilogo casi"}) {
        SCOPED_TRACE(args);
        const Outcome o = runTool(dir, std::string(shortDuct) + args);
        EXPECT_EQ(o.status, 1);
        EXPECT_NE(o.err.find("condotto-sweep: "), std::string::npos) << o.err;
        EXPECT_EQ(o.err.find("casi, "), std::string::npos) << "a case ran: " << o.err;
        EXPECT_EQ(slurp(dir.path / "casi/caso_00001.cnd"), "earlier");
    }
    EXPECT_NE(runTool(dir, std::string(shortDuct) + " --salva casi").err.find("--sovrascrivi"), std::string::npos);
    ASSERT_EQ(runTool(dir, std::string(shortDuct) + " --salva casi --sovrascrivi").status, 0);
    EXPECT_NE(slurp(dir.path / "casi/caso_00001.cnd"), "earlier");
}

TEST(CondottoSweep, CtrlCStopsAndWritesTheRowsDoneInCaseOrder) {
    TempDir dir;
    const fs::path first = dir.path / "casi" / "caso_00001.json";
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (chdir(dir.path.c_str()) != 0) _exit(99);
        freopen("err.txt", "w", stderr);
        execl(tool, tool, "--sensore1", "50", "--sensore2", "200", "--lunghezza", "300", "--pressione",
              "1.5:3:0.001", "-j", "2", "--salva", "casi", "--riepilogo", "r.csv", static_cast<char*>(nullptr));
        _exit(98);
    }
    // Interrupt once the first case has started: its inputs are written first.
    int raw = 0;
    bool exited = false;
    while (!fs::exists(first) && !(exited = waitpid(pid, &raw, WNOHANG) == pid)) std::this_thread::yield();
    ASSERT_FALSE(exited) << slurp(dir.path / "err.txt");
    kill(pid, SIGINT);
    waitpid(pid, &raw, 0);
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 130) << slurp(dir.path / "err.txt");
    const std::vector<std::string> rows = lines(slurp(dir.path / "r.csv"));
    ASSERT_GE(rows.size(), 2u);
    EXPECT_LT(rows.size(), 1502u);
    int previous = 0;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const int index = std::stoi(rows[i]);
        EXPECT_GT(index, previous);
        previous = index;
        EXPECT_NE(rows[i].find(",2500,"), std::string::npos) << rows[i];
    }
    EXPECT_NE(slurp(dir.path / "err.txt").find("interrotto"), std::string::npos);
}

} // namespace

namespace {

// The cells of a CSV line (no quoted fields).
std::vector<std::string> cells(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream s(line.substr(0, line.find('\r')));
    for (std::string c; std::getline(s, c, ',');) out.push_back(c);
    return out;
}

// An objective's column holds the objective of each case: the same number
// as the table's own column where both say the same, and the table with
// objective columns still reads back as cases.
TEST(CondottoSweep, ObjectiveColumnsAndTheirReadBack) {
    TempDir dir;
    const Outcome o = runTool(dir, std::string(shortDuct) + " --pressione 1.5,2.5 --obiettivo picco,sensore=2"
                                                            " --obiettivo arrivo,sensore=1 --obiettivo valore,x=0,t=5"
                                                            " --riepilogo r.csv");
    ASSERT_EQ(o.status, 0) << o.err;
    const std::vector<std::string> rows = lines(slurp(dir.path / "r.csv"));
    ASSERT_EQ(rows.size(), 3u);
    const std::vector<std::string> head = cells(rows[0]);
    const auto column = [&](const char* name) {
        return static_cast<std::size_t>(std::find(head.begin(), head.end(), name) - head.begin());
    };
    ASSERT_LT(column("objective3_atm"), head.size()) << rows[0];
    EXPECT_EQ(column("objective1_atm") + 3, head.size() - 1);  // before the error, last
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const std::vector<std::string> row = cells(rows[r]);
        EXPECT_EQ(row[column("objective1_atm")], row[column("sensor2_peak_atm")]);
        EXPECT_EQ(row[column("objective2_ms")], row[column("sensor1_arrival_time_ms")]);
        EXPECT_GT(std::stod(row[column("objective3_atm")]), 0.5);  // the probe at the valve: a pressure
    }
    const Outcome again = runTool(dir, "--casi r.csv --riepilogo s.csv");
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(lines(slurp(dir.path / "s.csv")).size(), 3u);
    for (const char* bad : {" --obiettivo pico", " --obiettivo scarto"}) {
        const Outcome refused = runTool(dir, std::string(shortDuct) + bad);
        EXPECT_EQ(refused.status, 2) << bad;
        EXPECT_NE(refused.err.find("condotto-sweep: "), std::string::npos) << refused.err;
    }
}

} // namespace
