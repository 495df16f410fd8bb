#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include "tests/support/fixtures.h"

namespace fs = std::filesystem;

namespace {

using fixtures::TempDir;

struct Outcome {
    int status;
    std::string out, err;
};

std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs condotto-run with args in dir; captures exit status, stdout, stderr.
Outcome runTool(const TempDir& dir, const std::string& args) {
    const std::string command = "cd '" + dir.path.string() + "' && '" CONDOTTO_BIN_DIR "/condotto-run' " + args +
                                " >out.txt 2>err.txt";
    const int raw = std::system(command.c_str());
    Outcome o{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(dir.path / "out.txt"), slurp(dir.path / "err.txt")};
    return o;
}

} // namespace

TEST(CondottoRun, DefaultRunPrintsItsSummary) {
    TempDir dir;
    const Outcome o = runTool(dir, "");
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("2500 record scritti in condotto.cnd, 166 mesh"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("avvisi acustici"), std::string::npos);
    EXPECT_GT(fs::file_size(dir.path / "condotto.cnd"), 17'000'000u);
}

TEST(CondottoRun, RefusesBadValuesAndChangesNothing) {
    const char* cases[] = {"--volume abc", "--lunghezza 5000mm", "--diametro 2,5", "--pressione", "--gas metano",
                           "--nonesiste 1", "--sensore1 1e999"};
    for (const char* args : cases) {
        SCOPED_TRACE(args);
        TempDir dir;
        std::ofstream(dir.path / "r.cnd") << "old";
        const Outcome o = runTool(dir, std::string("--file r.cnd ") + args);
        EXPECT_EQ(o.status, 2);
        EXPECT_FALSE(o.err.empty());
        EXPECT_EQ(slurp(dir.path / "r.cnd"), "old");
    }
    TempDir dir;
    const Outcome o = runTool(dir, "--volume abc");
    EXPECT_NE(o.err.find("--volume"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("abc"), std::string::npos);
}

TEST(CondottoRun, ARefusedSensorExitsTwo) {
    TempDir dir;
    const Outcome o = runTool(dir, "--sensore1 0 --file r.cnd");
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("primo sensore"), std::string::npos) << o.err;
    EXPECT_FALSE(fs::exists(dir.path / "r.cnd"));
}

TEST(CondottoRun, HelpIsItalian) {
    TempDir dir;
    const Outcome o = runTool(dir, "--help");
    EXPECT_EQ(o.status, 0);
    EXPECT_NE(o.out.find("volume del plenum [litri]"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("OPZIONI"), std::string::npos);
}
