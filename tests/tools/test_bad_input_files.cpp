// Files that are no input at all, given to every tool: each is refused
// with our message naming it and an exit status, at once; none aborts, hangs
// or shows a library's text.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/fixtures.h"
#include "tests/support/tool_run.h"

namespace {

using fixtures::runProgram;
using fixtures::TempDir;

bool holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(BadInputFiles, EveryToolRefusesWithItsMessageAndStatus) {
    TempDir dir;
    std::filesystem::create_directory(dir.path / "cartella");
    std::ofstream(dir.path / "enorme.json") << "{\"volume_l\": 1e400}";
    std::ofstream(dir.path / "annidato.json") << "{\"volume_l\": [[[[[[[[[[[[1]]]]]]]]]]]]}";
    ASSERT_EQ(runProgram(dir, "condotto-run", "--lunghezza 300 --sensore2 200 --file r.cnd").status, 0);
    // A short run's result file with a NUL byte in its first line.
    std::string result = fixtures::slurp(dir.path / "r.cnd");
    result[result.find(' ', 3)] = '\0';
    std::ofstream(dir.path / "nul.cnd", std::ios::binary) << result;

    struct Case {
        const char* program;
        std::string args;
        int status;
        const char* message;  // a part of the Italian message
    };
    const Case cases[] = {
        {"condotto-run", "--ingressi cartella", 2, "\"cartella\" è una cartella"},
        {"condotto-run", "--ingressi /dev/zero", 2, "\"/dev/zero\" è un dispositivo"},
        {"condotto-run", "--ingressi enorme.json", 2, "enorme.json: L'insieme di ingressi contiene il numero 1e400"},
        {"condotto-run", "--ingressi annidato.json", 2, "annidati oltre 8 livelli"},
        {"condotto-sweep", "--ingressi enorme.json", 2, "riga 1, colonna 14"},
        {"condotto-sweep", "--casi /dev/zero", 2, "\"/dev/zero\" è un dispositivo"},
        {"condotto-sweep", "--casi cartella", 2, "\"cartella\" è una cartella"},
        {"condotto-export", "/dev/zero --tracce t.csv", 1, "\"/dev/zero\" è un dispositivo"},
        {"condotto-export", "nul.cnd --tracce t.csv", 1, "contiene un byte nullo alla riga 1"},
        {"condotto-export", "cartella --tracce t.csv", 1, "\"cartella\" è una cartella"},
        {"condotto-compare", "/dev/zero r.cnd", 1, "\"/dev/zero\" è un dispositivo"},
        {"condotto-compare", "r.cnd /dev/zero", 1, "\"/dev/zero\" è un dispositivo"},
        // A folder to create where a file of that name stands.
        {"condotto-sweep", "--passi 5 --salva r.cnd", 1,
         "Impossibile creare la cartella \"r.cnd\": il file esiste già."},
        {"condotto-run", "--passi 5 --file s.cnd --csv r.cnd", 1,
         "Impossibile creare la cartella \"r.cnd\" per le tabelle CSV: il file esiste già."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.args);
        // timeout: a tool that reads /dev/zero for ever fails, not hangs.
        const fixtures::ToolOutcome o = runProgram(dir, c.program, c.args, "timeout 60");
        EXPECT_EQ(o.status, c.status) << o.err;
        EXPECT_TRUE(holds(o.err, std::string(c.program) + ": ")) << o.err;
        EXPECT_TRUE(holds(o.err, c.message)) << o.err;
        EXPECT_FALSE(holds(o.err, "terminate") || holds(o.err, "json.exception") || holds(o.err, "basic_filebuf"))
            << o.err;
    }
}

// The comparison needs the input set beside a result only for the start
// pressure: a set that cannot be read is passed over.
TEST(BadInputFiles, CompareIgnoresAnInputSetItCannotRead) {
    TempDir dir;
    ASSERT_EQ(runProgram(dir, "condotto-run", "--lunghezza 300 --sensore2 200 --file A.cnd").status, 0);
    std::filesystem::copy_file(dir.path / "A.cnd", dir.path / "B.cnd");
    std::ofstream(dir.path / "A.json") << "{\"pressure_atm\": 1e400}";
    const fixtures::ToolOutcome o = runProgram(dir, "condotto-compare", "A.cnd B.cnd");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(holds(o.out, "+0 passi")) << o.out;
}

} // namespace
