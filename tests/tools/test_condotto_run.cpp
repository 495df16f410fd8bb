#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include "run/run_history.h"
#include "tests/support/fixtures.h"
#include "tests/support/tool_run.h"

namespace fs = std::filesystem;

namespace {

using fixtures::TempDir;

using Outcome = fixtures::ToolOutcome;
using fixtures::slurp;

// Runs condotto-run with args in dir; captures exit status, stdout, stderr.
Outcome runTool(const TempDir& dir, const std::string& args) { return fixtures::runProgram(dir, "condotto-run", args); }

} // namespace

TEST(CondottoRun, DefaultRunPrintsItsSummary) {
    TempDir dir;
    const Outcome o = runTool(dir, "");
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("2500 record scritti in condotto.cnd e condotto.nc, 166 mesh, 0 avvisi acustici, plenum "
                         "finale 1.16387 atm"),
              std::string::npos)
        << o.out;
    EXPECT_GT(fs::file_size(dir.path / "condotto.cnd"), 17'000'000u);
    EXPECT_GT(fs::file_size(dir.path / "condotto.nc"), 10'000'000u);
}

// Every refusal exits 2, names the option as typed and leaves the result
// file as it was, with nothing beside it.
TEST(CondottoRun, RefusesBadValuesAndChangesNothing) {
    struct Case { const char* args; const char* named; const char* says; };
    const Case cases[] = {
        {"--volume ''", "(--volume)", "valore letto 0 l"},
        {"--volume=", "(--volume)", "valore letto 0 l"},
        {"--volume -1", "(--volume)", "maggiori di 0 l"},
        {"--volume abc", "--volume", "\"abc\" non è un numero"},
        {"--volume 0,912", "--volume", "punto come separatore decimale"},
        {"--lunghezza 29", "(--lunghezza)", "da 30 a 300030 mm (da 1 a 10000 mesh di 30 mm)"},
        {"--lunghezza 300060", "(--lunghezza)", "valore letto 300060 mm"},
        {"--lunghezza 5000mm", "--lunghezza", "\"5000mm\" non è un numero"},
        {"--diametro 0", "(--diametro)", "da 0.02 a 1000000 mm"},
        {"--diametro -25", "(--diametro)", "valore letto -25 mm"},
        {"--pressione 0", "(--pressione)", "da 0.0001 a 1000000 atm"},
        {"--pressione -2", "(--pressione)", "valore letto -2 atm"},
        {"--pressione 1e999", "--pressione", "non è un numero"},
        {"--sensore1 ''", "(--sensore1)", "da 15.07 a 5000 mm"},
        {"--attrito ''", "--attrito", "il valore è vuoto"},
        {"--apertura=", "--apertura", "il valore è vuoto"},
        {"--passi ' '", "--passi", "il valore è vuoto"},
        {"--sensore1 15.06", "(--sensore1)", "valore letto 15.06 mm"},
        {"--sensore2 5000.5", "(--sensore2)", "da 15.07 a 5000 mm"},
        {"--lunghezza 1000 --sensore2 3000", "(--sensore2)", "da 15.16 a 1000 mm"},
        {"--gas metano", "--gas", "\"metano\""},
        {"--file '' --file r.cnd", "\"--file\"", "ripetuta"},
        {"--file ''", "--file", "vuoto"},
        {"--file r.json", "--file", "estensione .json"},
        {"--volume 1 --volume 2", "\"--volume\"", "ripetuta"},
        {"--nonesiste 1", "\"--nonesiste\"", "non esiste"},
        {"--pressione", "\"--pressione\"", "manca il valore"},
        {"--pressione --volume 1", "\"--pressione\"", "manca il valore"},
        {"tre", "\"tre\"", "non è atteso"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        TempDir dir;
        std::ofstream(dir.path / "r.cnd") << "old";
        const std::string args = std::string(c.args).find("--file") == std::string::npos
                                     ? std::string("--file r.cnd ") + c.args
                                     : c.args;
        const Outcome o = runTool(dir, args);
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.err.rfind("condotto-run: ", 0), 0u) << o.err;
        EXPECT_NE(o.err.find(c.named), std::string::npos) << o.err;
        EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
        EXPECT_TRUE(o.out.empty()) << o.out;
        EXPECT_EQ(slurp(dir.path / "r.cnd"), "old");
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 3);  // and out, err
    }
}

// --formato chooses the result files, each beside the input set; a format
// it does not know, or a text file that the .nc beside it would replace,
// is refused with nothing written.
TEST(CondottoRun, FormatsChooseTheFilesWritten) {
    const char* const shortRun = "--lunghezza 300 --sensore1 50 --sensore2 200 ";
    struct Case {
        const char* args;
        bool cnd, nc;
    };
    const Case cases[] = {
        {"--file r.cnd", true, true},
        {"--file r.cnd --formato cnd", true, false},
        {"--file r.cnd --formato nc", false, true},
        {"--file r.cnd --formato entrambi --comprimi", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        TempDir dir;
        const Outcome o = runTool(dir, std::string(shortRun) + c.args);
        ASSERT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(fs::exists(dir.path / "r.cnd"), c.cnd);
        EXPECT_EQ(fs::exists(dir.path / "r.nc"), c.nc);
        EXPECT_TRUE(fs::exists(dir.path / "r.json"));
        if (c.nc) EXPECT_EQ(readHistory((dir.path / "r.nc").string()).inputs.length, 0.3);
    }
    const std::pair<const char*, const char*> refused[] = {
        {"--formato tutti", "--formato: \"tutti\" non è un formato"},
        {"--file r.nc", "--file: il file dei risultati \"r.nc\" non può avere l'estensione .nc"},
    };
    for (const auto& [args, says] : refused) {
        SCOPED_TRACE(args);
        TempDir dir;
        const Outcome o = runTool(dir, std::string(shortRun) + args);
        EXPECT_EQ(o.status, 2);
        EXPECT_NE(o.err.find(says), std::string::npos) << o.err;
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 2);  // out, err
    }
}

// A failed run prints its summary beside the error, which names the step,
// and exits 1; the file holds the records before the error.
TEST(CondottoRun, AFailedRunExitsOneWithItsSummary) {
    TempDir dir;
    std::ofstream(dir.path / "r.cnd") << "old";
    const Outcome o = runTool(dir, "--pressione 10000 --file r.cnd");
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("al passo 2 (t = 0.056 ms)"), std::string::npos) << o.err;
    EXPECT_NE(o.out.find("1 record scritto in r.cnd e r.nc, 166 mesh, 2 avvisi acustici"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("calcolo interrotto"), std::string::npos) << o.out;
    EXPECT_GT(fs::file_size(dir.path / "r.cnd"), 7000u);

    // Ended before its first step: no plenum state of 0 atm and 0 K.
    const Outcome unopened = runTool(dir, "--file manca/r.cnd");
    EXPECT_EQ(unopened.status, 1);
    EXPECT_EQ(unopened.out.rfind("0 passi calcolati, manca/r.cnd non sostituito, 0 avvisi acustici, ", 0), 0u)
        << unopened.out;
    EXPECT_EQ(unopened.out.find("plenum finale"), std::string::npos) << unopened.out;

    const Outcome warned = runTool(dir, "--pressione 100 --file r.cnd");
    EXPECT_EQ(warned.status, 1);
    EXPECT_NE(warned.out.find("38 record scritti in r.cnd e r.nc, 166 mesh, "), std::string::npos) << warned.out;
    EXPECT_NE(warned.out.find("(passo troppo lungo per la mesh: "), std::string::npos) << warned.out;
}

// The result file is written on a second thread unless
// --senza-thread-scrittura: the same bytes either way, for the default run
// and for one that fails after 38 records.
TEST(CondottoRun, TheWriterThreadWritesTheSameBytes) {
    TempDir dir;
    for (const char* inputs : {"", "--pressione 100 "}) {
        SCOPED_TRACE(inputs);
        const Outcome threaded = runTool(dir, std::string(inputs) + "--file one.cnd");
        const Outcome plain = runTool(dir, std::string(inputs) + "--senza-thread-scrittura --file two.cnd");
        EXPECT_EQ(threaded.status, plain.status);
        EXPECT_EQ(threaded.err, plain.err);
        const std::string one = slurp(dir.path / "one.cnd");
        EXPECT_GT(one.size(), 250'000u);
        EXPECT_TRUE(one == slurp(dir.path / "two.cnd"));
    }
    EXPECT_NE(runTool(dir, "--help").out.find("--senza-thread-scrittura"), std::string::npos);
}

// --thread-calcolo shares each step's meshes among threads: the same bytes
// as one thread, for a run that completes and one that fails; a count
// outside 0..3 is refused before any file is made.
TEST(CondottoRun, StepThreadsWriteTheSameBytes) {
    TempDir dir;
    for (const char* inputs : {"--lunghezza 9000 ", "--pressione 100 "}) {
        SCOPED_TRACE(inputs);
        const Outcome one = runTool(dir, std::string(inputs) + "--thread-calcolo 1 --file one.cnd");
        const Outcome three = runTool(dir, std::string(inputs) + "--thread-calcolo 3 --file three.cnd");
        EXPECT_EQ(three.status, one.status);
        EXPECT_EQ(three.err, one.err);
        EXPECT_TRUE(slurp(dir.path / "one.cnd") == slurp(dir.path / "three.cnd"));
    }
    for (const char* count : {"4", "-1", "1.5"}) {
        const Outcome refused = runTool(dir, std::string("--thread-calcolo ") + count + " --file refused.cnd");
        EXPECT_EQ(refused.status, 2) << count;
        EXPECT_NE(refused.err.find("--thread-calcolo"), std::string::npos) << refused.err;
        EXPECT_FALSE(std::filesystem::exists(dir.path / "refused.cnd"));
    }
}

TEST(CondottoRun, HelpAndVersion) {
    TempDir dir;
    const Outcome o = runTool(dir, "--help");
    EXPECT_EQ(o.status, 0);
    for (const char* text : {"Uso: condotto-run [OPZIONI]", "Opzioni:", "volume del plenum [litri]",
                             "--pressione ATM", "pressione iniziale nel plenum [atm]", "--version"})
        EXPECT_NE(o.out.find(text), std::string::npos) << text << "\n" << o.out;
    EXPECT_EQ(o.out.find("bar"), std::string::npos) << o.out;
    EXPECT_EQ(o.out.find("Options"), std::string::npos) << o.out;

    const Outcome v = runTool(dir, "--version");
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out, "condotto-run 0.1\n");
}

// A run killed while it writes leaves the previous result file as it was:
// a 600-mesh run (some 60 MB) in a child process, killed once its temporary
// file holds more than 4 MB. The next run of that file removes the killed
// one's temporary file.
TEST(CondottoRun, AKilledRunLeavesThePreviousFile) {
    TempDir dir;
    const fs::path result = dir.path / "r.cnd";
    std::ofstream(result) << "old";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (chdir(dir.path.c_str()) != 0) _exit(127);
        execl(CONDOTTO_BIN_DIR "/condotto-run", "condotto-run", "--lunghezza", "18000", "--file", "r.cnd",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    // Poll the temporary file's size; give up after a minute.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    fs::path temporary;
    std::uintmax_t size = 0;
    while (size <= 4'000'000 && std::chrono::steady_clock::now() < deadline) {
        std::error_code error;
        for (const fs::directory_entry& e : fs::directory_iterator(dir.path, error)) {
            const std::string name = e.path().filename().string();
            if (name.rfind("r.cnd.", 0) == 0 && name.size() > 4 && name.ends_with(".tmp")) {
                temporary = e.path();
                size = fs::file_size(temporary, error);
                if (error) size = 0;
            }
        }
        std::this_thread::yield();
    }
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before it was killed";
    EXPECT_GT(size, 4'000'000u);
    EXPECT_EQ(slurp(result), "old");
    // The killed run's temporary file stays behind, beside the intact result,
    // until the next run of that file removes it.
    EXPECT_TRUE(fs::exists(temporary));
    EXPECT_EQ(runTool(dir, "--file r.cnd").status, 0);
    EXPECT_FALSE(fs::exists(temporary));
}

// A run that fails before its first record (inputs the checks accept, or
// refuse) leaves the previous result file as it was, also through a link,
// and writes no input set beside it.
TEST(CondottoRun, ARunWithoutARecordLeavesThePreviousFile) {
    for (const char* input : {"--volume 1e308", "--diametro 1e-300", "--pressione 1e308"}) {
        SCOPED_TRACE(input);
        TempDir dir;
        std::ofstream(dir.path / "vero.cnd") << "old";
        fs::create_symlink("vero.cnd", dir.path / "r.cnd");
        const Outcome o = runTool(dir, std::string(input) + " --file r.cnd");
        EXPECT_NE(o.status, 0);
        EXPECT_EQ(slurp(dir.path / "vero.cnd"), "old");
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir.path / "r.cnd")));
        EXPECT_FALSE(fs::exists(dir.path / "r.json"));
        EXPECT_FALSE(fs::exists(dir.path / "vero.json"));
    }
    // A history beyond the machine's memory (2 TB) is refused at the start:
    // the run ends with its error and no tables.
    TempDir dir;
    const Outcome o = runTool(dir, "--passi 100000000 --lunghezza 18000 --csv tabelle --file r.cnd");
    EXPECT_EQ(o.status, 1) << o.err;
    EXPECT_NE(o.err.find("MB di memoria"), std::string::npos) << o.err;
    EXPECT_FALSE(fs::exists(dir.path / "tabelle"));
    EXPECT_FALSE(fs::exists(dir.path / "r.cnd"));
}

// The valve's schedule given on the command line replaces the input set's
// of the other kind (ramps for a lift curve and back), as every option
// takes precedence over the set; the run's own set holds what ran.
TEST(CondottoRun, AValveOptionReplacesTheSetsScheduleOfTheOtherKind) {
    TempDir dir;
    std::ofstream(dir.path / "lift.csv") << "0,0\n1,1\n2,0\n";
    std::ofstream(dir.path / "lift.json") << R"({"valve": {"lift": [[0, 0], [1, 1], [2, 0]]}})";
    std::ofstream(dir.path / "ramps.json") << R"({"valve": {"open_ms": 1, "close_ms": 1}})";
    struct Case { const char* args; const char* holds; const char* drops; };
    const Case cases[] = {
        {"--ingressi lift.json --apertura 2", "\"open_ms\": 2", "\"lift\""},
        {"--ingressi ramps.json --alzata lift.csv", "\"lift_file\": \"lift.csv\"", "\"open_ms\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome o = runTool(dir, std::string(c.args) + " --passi 10 --file r.cnd");
        EXPECT_EQ(o.status, 0) << o.err;
        const std::string set = slurp(dir.path / "r.json");
        EXPECT_NE(set.find(c.holds), std::string::npos) << set;
        EXPECT_EQ(set.find(c.drops), std::string::npos) << set;
    }
}

// The ambient and the discharge coefficients from the command line: a table
// of coefficients as fraction:cd points, its faults named with the option
// typed, in both languages; a run with them passes its physics checks.
TEST(CondottoRun, AmbientAndDischargeCoefficientOptions) {
    TempDir dir;
    struct Case { const char* args; const char* italian; const char* english; };
    const Case cases[] = {
        {"--cd-ingresso-tabella 0:0.6,0.5:0.7,0.4:0.8",
         "(cd_in), punto 3 (--cd-ingresso-tabella): l'apertura 0.4 non cresce (punto prima 0.5).",
         "(cd_in), point 3 (--cd-ingresso-tabella): the fraction 0.4 does not rise (point before 0.5)."},
        {"--cd-uscita-tabella 0:0.6,1:x", "--cd-uscita-tabella: \"0:0.6,1:x\" non è una lista di punti",
         "--cd-uscita-tabella: \"0:0.6,1:x\" is not a list of points fraction:coefficient"},
        {"--cd-uscita 3", "coefficiente di efflusso verso il plenum (--cd-uscita): valore letto 3;",
         "discharge coefficient into the plenum (--cd-uscita): value read 3;"},
        {"--pressione-ambiente 0", "pressione ambiente (--pressione-ambiente): valore letto 0 atm;",
         "ambient pressure (--pressione-ambiente): value read 0 atm;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome it = fixtures::runProgram(dir, "condotto-run", c.args, "LC_ALL= LC_MESSAGES= LANG=C");
        const Outcome en = fixtures::runProgram(dir, "condotto-run", c.args, "LC_ALL= LC_MESSAGES= LANG=en_US.UTF-8");
        EXPECT_EQ(it.status, 2);
        EXPECT_EQ(en.status, 2);
        EXPECT_NE(it.err.find(c.italian), std::string::npos) << it.err;
        EXPECT_NE(en.err.find(c.english), std::string::npos) << en.err;
    }
    EXPECT_FALSE(fs::exists(dir.path / "condotto.cnd"));

    const Outcome o = runTool(dir, "--cd-ingresso-tabella 0:0.6,1:0.8 --cd-uscita 0.7 --pressione-ambiente 1.2 "
                                   "--pressione 2.4 --temperatura-ambiente 300 --verifica");
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out.find("NON SUPERATA"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("portata in flusso critico"), std::string::npos) << o.out;
}
