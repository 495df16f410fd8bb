// The export, compare and check commands: condotto-export,
// condotto-compare and condotto-run's --csv, --verifica and --ingressi.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "tests/support/fixtures.h"
#include "tests/support/tool_run.h"

namespace fs = std::filesystem;

namespace {

using fixtures::TempDir;

using Outcome = fixtures::ToolOutcome;
using fixtures::slurp;

using fixtures::runProgram;

std::size_t lines(const fs::path& p) {
    const std::string s = slurp(p);
    return static_cast<std::size_t>(std::count(s.begin(), s.end(), '\n'));
}

// One default run shared by the tests of this file, removed at exit.
const TempDir& runDir() {
    static const std::unique_ptr<TempDir> dir = [] {
        auto d = std::make_unique<TempDir>();
        const Outcome o = runProgram(*d, "condotto-run", "");
        EXPECT_EQ(o.status, 0) << o.err;
        return d;
    }();
    return *dir;
}

bool holds(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

} // namespace

TEST(CondottoExport, WritesWhatTheFileHolds) {
    TempDir dir;
    const std::string file = "'" + (runDir().path / "condotto.cnd").string() + "'";
    const Outcome o =
        runProgram(dir, "condotto-export", file + " --tracce t.csv --profilo +30 p.csv --campo c.csv --sonda ' 1500 '");
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(holds(o.err, "record 1080")) << o.err;  // 30 ms = step 1080
    EXPECT_EQ(lines(dir.path / "t.csv"), 2501u);
    EXPECT_EQ(lines(dir.path / "p.csv"), 167u);
    EXPECT_EQ(lines(dir.path / "c.csv"), 1u + 2500u * 166u);
    EXPECT_EQ(slurp(dir.path / "t.csv").substr(0, 100).find("t [ms],p plenum [atm],T plenum [K],p sensore 1 [atm]"),
              0u);
    EXPECT_TRUE(holds(slurp(dir.path / "t.csv").substr(0, 200), ",p x=1500 mm [atm]\r\n"));
}

// The spectrum of a sensor and of a probe: one row per bin up to half the
// sampling rate (2500 records: 1251 bins of 14.4 Hz), the peaks on stderr.
TEST(CondottoExport, WritesTheSpectrumOfATrace) {
    TempDir dir;
    const std::string file = "'" + (runDir().path / "condotto.cnd").string() + "'";
    for (const char* source : {"sensore1", "sensore2", "2500"}) {
        SCOPED_TRACE(source);
        const Outcome o = runProgram(dir, "condotto-export", file + " --spettro " + source + " s.csv");
        ASSERT_EQ(o.status, 0) << o.err;
        EXPECT_TRUE(holds(o.err, "spettro (risoluzione 14.4 Hz), picchi: ")) << o.err;
        EXPECT_TRUE(holds(o.err, "risonanze a un quarto d'onda")) << o.err;
        EXPECT_EQ(lines(dir.path / "s.csv"), 1u + 1251u);
        EXPECT_EQ(slurp(dir.path / "s.csv").substr(0, 23), "f [Hz],ampiezza [atm]\r\n");
    }
}

TEST(CondottoExport, RefusalsAreItalianAndLeaveNothing) {
    TempDir dir;
    const std::string file = "'" + (runDir().path / "condotto.cnd").string() + "'";
    struct Case {
        const char* what;
        std::string args;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"unknown option", file + " --disegno tempo x.png", 2, "l'opzione \"--disegno\" non esiste"},
        {"no output", file, 2, "nessuna uscita richiesta"},
        {"bad time", file + " --profilo trenta out.csv", 2, "non è un numero"},
        {"probe not a number", file + " --tracce out.csv --sonda nan", 2, "\"nan\" non è un numero"},
        {"probe beyond the duct", file + " --tracce out.csv --sonda 5000.5", 2, "fuori dal condotto"},
        {"probe before the valve", file + " --tracce out.csv --sonda -1", 2, "(da 0 a 5000 mm)"},
        {"output over the input", file + " --campo " + file, 2, "è il file letto"},
        {"two outputs of one name", file + " --tracce out.csv --profilo 3 ./out.csv", 2, "lo stesso file"},
        {"missing file", "manca.cnd --tracce out.csv", 1, "manca.cnd"},
        {"unwritable output", file + " --campo cartella/inesistente/out.csv", 1, "Impossibile scrivere"},
        {"not a result file", "err.txt --tracce out.csv", 1, "err.txt"},
        {"spectrum of no trace", file + " --spettro sensore3 out.csv", 2, "sconosciuta per --spettro"},
        {"spectrum beyond the duct", file + " --spettro 6000 out.csv", 2, "fuori dal condotto"},
        {"spectrum without an output", file + " --spettro sensore1", 2, "--spettro"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome o = runProgram(dir, "condotto-export", c.args);
        EXPECT_EQ(o.status, c.status);
        EXPECT_TRUE(holds(o.err, c.message)) << o.err;
        EXPECT_FALSE(fs::exists(dir.path / "out.csv"));
    }
    EXPECT_GT(fs::file_size(runDir().path / "condotto.cnd"), 17'000'000u);
    for (const auto& entry : fs::directory_iterator(dir.path))
        EXPECT_TRUE(entry.path().filename() == "out.txt" || entry.path().filename() == "err.txt") << entry.path();
    EXPECT_EQ(runProgram(dir, "condotto-export", "--version").out, "condotto-export 0.1\n");
}

TEST(CondottoCompare, PrintsTheTableAndRefusesWhatCannotBeCompared) {
    TempDir dir;
    const std::string file = "'" + (runDir().path / "condotto.cnd").string() + "'";
    Outcome o = runProgram(dir, "condotto-compare", file + " " + file + " --sensore 2");
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(holds(o.out, "scarto quadratico medio (B - A)    0 atm")) << o.out;
    EXPECT_TRUE(holds(o.out, "+0 passi")) << o.out;
    EXPECT_TRUE(holds(o.out, "sensore 2")) << o.out;

    std::ofstream(dir.path / "misure.csv") << "t [ms];p1 [kPa];p2 [kPa]\r\n0;101,325;101,325\r\n50;150;140\r\n";
    o = runProgram(dir, "condotto-compare", file + " misure.csv --colonna p2");
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(holds(o.out, "colonna p2")) << o.out;
    EXPECT_FALSE(holds(o.out, "colonna p1")) << o.out;

    struct Case {
        const char* what;
        std::string args;
        const char* message;
    };
    std::ofstream(dir.path / "tardi.csv") << "t [s],p [atm]\n1,1\n2,1.5\n";
    std::ofstream(dir.path / "psi.csv") << "t [s],p [psi]\n0,1\n0.05,1.5\n";
    const Case cases[] = {
        {"missing column", file + " misure.csv --colonna p9", "la colonna \"p9\" non c'è"},
        {"no overlap", file + " tardi.csv", "non si sovrappongono"},
        {"unknown unit", file + " psi.csv", "\"psi\""},
        {"unknown unit option", file + " psi.csv --unita-pressione mmHg", "\"mmHg\""},
        {"option against the header's unit", file + " misure.csv --unita-pressione atm", "in kPa secondo l'intestazione"},
        {"option against the header's time", file + " misure.csv --unita-tempo s", "in ms secondo l'intestazione"},
        {"measured options with a run", file + " " + file + " --relativa", "valgono solo per un file di misure"},
        {"sensor and position", file + " " + file + " --sensore 1 --posizione 500",
         "le opzioni --sensore e --posizione non si usano insieme"},
        {"position not a number", file + " " + file + " --posizione inf", "\"inf\" non è un numero"},
        {"position beyond the duct", file + " misure.csv --posizione 6000", "fuori dal condotto"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        o = runProgram(dir, "condotto-compare", c.args);
        EXPECT_EQ(o.status, 2);
        EXPECT_TRUE(holds(o.err, c.message)) << o.err;
    }
    // Units given by options make the same file comparable.
    o = runProgram(dir, "condotto-compare", file + " psi.csv --unita-pressione atm --posizione 100");
    EXPECT_EQ(o.status, 0) << o.err;
}

TEST(CondottoRun, CsvChecksAndInputSets) {
    TempDir dir;
    std::ofstream(dir.path / "set.json") << R"({"gas": "aria", "pressure_atm": 3, "length_mm": 2000, "x2_mm": 1000})";
    Outcome o = runProgram(dir, "condotto-run", "--ingressi set.json --lunghezza 2500 --file r.cnd --csv tabelle --verifica");
    ASSERT_EQ(o.status, 0) << o.err;
    // The explicit length wins over the set's; the set's pressure stays.
    const std::string inputs = slurp(dir.path / "r.json");
    EXPECT_TRUE(holds(inputs, "\"length_mm\": 2500")) << inputs;
    EXPECT_TRUE(holds(inputs, "\"pressure_atm\": 3")) << inputs;
    EXPECT_TRUE(holds(o.out, "83 mesh")) << o.out;
    EXPECT_EQ(lines(dir.path / "tabelle" / "tracce.csv"), 2501u);
    EXPECT_EQ(lines(dir.path / "tabelle" / "profilo.csv"), 84u);
    EXPECT_EQ(lines(dir.path / "tabelle" / "campo.csv"), 1u + 2500u * 83u);
    EXPECT_TRUE(holds(slurp(dir.path / "tabelle" / "campo.csv").substr(0, 200), "u [m/s]"));  // every quantity
    EXPECT_TRUE(holds(o.out, "verifiche:")) << o.out;
    EXPECT_TRUE(holds(o.out, "bilancio di massa del sistema: ")) << o.out;
    EXPECT_TRUE(holds(o.out, "portata in flusso critico")) << o.out;
    EXPECT_TRUE(holds(o.out, "bilancio di energia del sistema")) << o.out;

    // The default run writes its inputs beside condotto.cnd.
    EXPECT_TRUE(holds(slurp(runDir().path / "condotto.json"), "\"volume_l\": 0.912"));

    o = runProgram(dir, "condotto-run", "--ingressi manca.json");
    EXPECT_EQ(o.status, 2);
    EXPECT_TRUE(holds(o.err, "--ingressi")) << o.err;
}

// --dialetto it writes every table of condotto-export and condotto-run --csv
// with semicolons and decimal commas: the RFC 4180 table with the two
// characters swapped. Another name is refused.
TEST(CondottoExport, TheSpreadsheetDialectOfEveryTable) {
    TempDir dir;
    const std::string file = "'" + (runDir().path / "condotto.cnd").string() + "'";
    for (const char* dialect : {"rfc", "it"}) {
        const std::string d = dialect;
        Outcome o = runProgram(dir, "condotto-export",
                               file + " --dialetto " + d + " --tracce t_" + d + ".csv --profilo 30 p_" + d +
                                   ".csv --sonda 1500.5");
        ASSERT_EQ(o.status, 0) << o.err;
        o = runProgram(dir, "condotto-run", "--file r.cnd --csv tabelle_" + d + " --dialetto " + d);
        ASSERT_EQ(o.status, 0) << o.err;
    }
    for (const char* name : {"t_%s.csv", "p_%s.csv", "tabelle_%s/tracce.csv", "tabelle_%s/campo.csv"}) {
        SCOPED_TRACE(name);
        char rfcName[64], itName[64];
        std::snprintf(rfcName, sizeof rfcName, name, "rfc");
        std::snprintf(itName, sizeof itName, name, "it");
        std::string it = slurp(dir.path / itName);
        ASSERT_NE(it.find(';'), std::string::npos);
        for (char& c : it) c = c == ',' ? '.' : c == ';' ? ',' : c;
        EXPECT_EQ(it, slurp(dir.path / rfcName));
    }
    EXPECT_TRUE(holds(slurp(dir.path / "t_it.csv").substr(0, 200), ";p x=1500,5 mm [atm]\r\n"));
    EXPECT_EQ(runProgram(dir, "condotto-export", file + " --dialetto excel --tracce x.csv").status, 2);
    EXPECT_EQ(runProgram(dir, "condotto-run", "--file x.cnd --dialetto excel").status, 2);
    EXPECT_FALSE(fs::exists(dir.path / "x.csv"));
}
