// The command-line tools speak Italian by default and English under an
// English locale: their help and their messages, in both languages.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/fixtures.h"
#include "tests/support/tool_run.h"

namespace fs = std::filesystem;

namespace {

using fixtures::TempDir;

using Outcome = fixtures::ToolOutcome;
using fixtures::slurp;

// Runs tool with args in dir under the given locale variables (a shell
// prefix such as "LANG=C"); LC_ALL and LC_MESSAGES are emptied unless the
// prefix sets them.
Outcome runIn(const TempDir& dir, const std::string& locale, const std::string& tool, const std::string& args) {
    return fixtures::runProgram(dir, tool, args, "LC_ALL= LC_MESSAGES= " + locale);
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

} // namespace

TEST(CliLanguage, RunHelpFollowsTheLocale) {
    TempDir dir;
    const Outcome it = runIn(dir, "LANG=C", "condotto-run", "--help");
    const Outcome en = runIn(dir, "LANG=en_US.UTF-8", "condotto-run", "--help");
    ASSERT_EQ(it.status, 0);
    ASSERT_EQ(en.status, 0);
    EXPECT_TRUE(has(it.out, "Uso: condotto-run [OPZIONI]")) << it.out;
    EXPECT_TRUE(has(it.out, "--volume LITRI")) << it.out;
    EXPECT_TRUE(has(it.out, "volume del plenum [litri] (predefinito 0.912)")) << it.out;
    EXPECT_TRUE(has(it.out, "mostra questo aiuto ed esce")) << it.out;
    EXPECT_TRUE(has(en.out, "Usage: condotto-run [OPTIONS]")) << en.out;
    EXPECT_TRUE(has(en.out, "--volume LITRES")) << en.out;
    EXPECT_TRUE(has(en.out, "plenum volume [litres] (default 0.912)")) << en.out;
    EXPECT_TRUE(has(en.out, "print this help and exit")) << en.out;
    // The options keep their Italian names in both languages.
    EXPECT_TRUE(has(en.out, "--lunghezza MM")) << en.out;
    EXPECT_FALSE(has(en.out, "predefinito")) << en.out;
}

// The usual precedence: LC_ALL over LC_MESSAGES over LANG; C, POSIX and
// other languages stay Italian.
TEST(CliLanguage, RunMessagesFollowTheLocale) {
    struct Case { const char* locale; bool english; };
    const Case cases[] = {
        {"LANG=C", false},
        {"LANG=POSIX", false},
        {"LANG=it_IT.UTF-8", false},
        {"LANG=de_DE.UTF-8", false},
        {"LANG=en_US.UTF-8", true},
        {"LANG=en_GB", true},
        {"LANG=en", true},
        {"LANG=C LC_MESSAGES=en_US.UTF-8", true},
        {"LANG=en_US.UTF-8 LC_MESSAGES=C", false},
        {"LANG=en_US.UTF-8 LC_ALL=C", false},
        {"LANG=C LC_MESSAGES=C LC_ALL=en_US.UTF-8", true},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const Outcome o = runIn(dir, c.locale, "condotto-run", "--volume -1");
        EXPECT_EQ(o.status, 2) << c.locale;
        const std::string english = "condotto-run: plenum volume (--volume): value read -1 l; accepted: finite values "
                                    "greater than 0 l.\n";
        const std::string italian = "condotto-run: volume del plenum (--volume): valore letto -1 l; ammessi i valori "
                                    "finiti maggiori di 0 l.\n";
        EXPECT_EQ(o.err, c.english ? english : italian) << c.locale;
        EXPECT_FALSE(fs::exists(dir.path / "condotto.cnd")) << c.locale;
    }
}

// The summary line of a run, and an error of the core (an unreadable input
// set) with the tool's own prefix.
TEST(CliLanguage, RunSummaryAndCoreErrorInBothLanguages) {
    TempDir dir;
    const Outcome it = runIn(dir, "LANG=C", "condotto-run", "--lunghezza 300 --sensore1 50 --sensore2 200");
    const Outcome en = runIn(dir, "LANG=en_US.UTF-8", "condotto-run", "--lunghezza 300 --sensore1 50 --sensore2 200");
    ASSERT_EQ(it.status, 0) << it.err;
    ASSERT_EQ(en.status, 0) << en.err;
    // This short duct warns once, so the summary names a warning's kind too.
    EXPECT_TRUE(has(it.out, "2500 record scritti in condotto.cnd e condotto.nc, 10 mesh, 1 avviso acustico (iterazione di "
                            "afflusso alla valvola non convergente: 1), plenum finale 0.917658 atm e 618.688 K, "))
        << it.out;
    EXPECT_TRUE(has(en.out, "2500 records written to condotto.cnd and condotto.nc, 10 meshes, 1 audible warning (valve inflow "
                            "iteration did not converge: 1), final plenum 0.917658 atm and 618.688 K, "))
        << en.out;

    const Outcome itMissing = runIn(dir, "LANG=C", "condotto-run", "--ingressi manca.json");
    const Outcome enMissing = runIn(dir, "LANG=en_US.UTF-8", "condotto-run", "--ingressi manca.json");
    EXPECT_EQ(itMissing.status, 2);
    EXPECT_EQ(enMissing.status, 2);
    EXPECT_EQ(itMissing.err,
              "condotto-run: --ingressi: Impossibile aprire il file \"manca.json\": file o cartella inesistente\n");
    EXPECT_EQ(enMissing.err, "condotto-run: --ingressi: Cannot open the file \"manca.json\": no such file or directory\n");

    // A folder, and a number beyond a double, with its place, in both languages.
    std::filesystem::create_directory(dir.path / "cartella");
    std::ofstream(dir.path / "enorme.json") << "{\n\"volume_l\": 1e400}";
    struct Case {
        const char* args;
        const char* italian;
        const char* english;
    } cases[] = {
        {"--ingressi cartella", "\"cartella\" è una cartella, non un file.", "\"cartella\" is a folder, not a file."},
        {"--ingressi enorme.json", "(riga 2, colonna 13)", "(line 2, column 13)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome i = runIn(dir, "LANG=C", "condotto-run", c.args);
        const Outcome e = runIn(dir, "LANG=en_US.UTF-8", "condotto-run", c.args);
        EXPECT_EQ(i.status, 2);
        EXPECT_EQ(e.status, 2);
        EXPECT_TRUE(has(i.err, c.italian)) << i.err;
        EXPECT_TRUE(has(e.err, c.english)) << e.err;
    }
}

TEST(CliLanguage, SweepHelpAndMessagesFollowTheLocale) {
    TempDir dir;
    const Outcome itHelp = runIn(dir, "LANG=C", "condotto-sweep", "--help");
    const Outcome enHelp = runIn(dir, "LANG=en_US.UTF-8", "condotto-sweep", "--help");
    ASSERT_EQ(itHelp.status, 0);
    ASSERT_EQ(enHelp.status, 0);
    EXPECT_TRUE(has(itHelp.out, "Esegue molti calcoli in parallelo")) << itHelp.out;
    EXPECT_TRUE(has(itHelp.out, "diametro del condotto [mm]: valore, elenco o intervallo (predefinito 25)"))
        << itHelp.out;
    EXPECT_TRUE(has(enHelp.out, "Runs many computations in parallel")) << enHelp.out;
    EXPECT_TRUE(has(enHelp.out, "duct diameter [mm]: value, list or range (default 25)")) << enHelp.out;
    EXPECT_TRUE(has(enHelp.out, "--salva FOLDER")) << enHelp.out;

    // A refused range: the sweep's own sentence around the core's reason.
    const Outcome it = runIn(dir, "LANG=C", "condotto-sweep", "--lunghezza 5:1:1");
    const Outcome en = runIn(dir, "LANG=en_US.UTF-8", "condotto-sweep", "--lunghezza 5:1:1");
    EXPECT_EQ(it.status, 2);
    EXPECT_EQ(en.status, 2);
    EXPECT_EQ(it.err, "condotto-sweep: Il valore \"5:1:1\" di --lunghezza non è ammesso: la fine precede l'inizio. "
                      "Si scrive un valore (25), un elenco (1000,2000,5000) o un intervallo inizio:fine:passo "
                      "(1:5:0.5).\n");
    EXPECT_EQ(en.err, "condotto-sweep: The value \"5:1:1\" of --lunghezza is not accepted: the end comes before the "
                      "start. Write a value (25), a list (1000,2000,5000) or a range start:end:step (1:5:0.5).\n");
    const Outcome itParse = runIn(dir, "LANG=C", "condotto-sweep", "--nessuna");
    const Outcome enParse = runIn(dir, "LANG=en_US.UTF-8", "condotto-sweep", "--nessuna");
    EXPECT_EQ(itParse.status, 2);
    EXPECT_EQ(enParse.status, 2);
    EXPECT_TRUE(has(itParse.err, "l'opzione \"--nessuna\" non esiste.")) << itParse.err;
    EXPECT_TRUE(has(enParse.err, "the option \"--nessuna\" does not exist.")) << enParse.err;
    EXPECT_TRUE(has(enParse.err, "Use --help for the list of options.")) << enParse.err;
}

TEST(CliLanguage, ExportAndCompareFollowTheLocale) {
    TempDir dir;
    ASSERT_EQ(runIn(dir, "LANG=C", "condotto-run", "--lunghezza 300 --sensore1 50 --sensore2 200").status, 0);
    const Outcome itHelp = runIn(dir, "LANG=C", "condotto-export", "--help");
    const Outcome enHelp = runIn(dir, "LANG=en_US.UTF-8", "condotto-export", "--help");
    EXPECT_TRUE(has(itHelp.out, "Uso: condotto-export [OPZIONI] FILE")) << itHelp.out;
    EXPECT_TRUE(has(itHelp.out, "file dei risultati da leggere (.cnd)")) << itHelp.out;
    EXPECT_TRUE(has(enHelp.out, "Usage: condotto-export [OPTIONS] FILE")) << enHelp.out;
    EXPECT_TRUE(has(enHelp.out, "result file to read (.cnd)")) << enHelp.out;

    const Outcome it = runIn(dir, "LANG=C", "condotto-export", "condotto.cnd");
    const Outcome en = runIn(dir, "LANG=en_US.UTF-8", "condotto-export", "condotto.cnd");
    EXPECT_EQ(it.status, 2);
    EXPECT_EQ(en.status, 2);
    EXPECT_TRUE(has(it.err, "nessuna uscita richiesta")) << it.err;
    EXPECT_TRUE(has(en.err, "no output requested")) << en.err;
    // A core error: the reason of a missing file too.
    const Outcome itMissing = runIn(dir, "LANG=C", "condotto-export", "manca.cnd --campo c.csv");
    const Outcome enMissing = runIn(dir, "LANG=en_US.UTF-8", "condotto-export", "manca.cnd --campo c.csv");
    EXPECT_EQ(itMissing.err,
              "condotto-export: Impossibile aprire il file \"manca.cnd\": file o cartella inesistente\n");
    EXPECT_EQ(enMissing.err, "condotto-export: Cannot open the file \"manca.cnd\": no such file or directory\n");

    const Outcome itTable = runIn(dir, "LANG=C", "condotto-compare", "condotto.cnd condotto.cnd");
    const Outcome enTable = runIn(dir, "LANG=en_US.UTF-8", "condotto-compare", "condotto.cnd condotto.cnd");
    ASSERT_EQ(itTable.status, 0) << itTable.err;
    ASSERT_EQ(enTable.status, 0) << enTable.err;
    EXPECT_TRUE(has(itTable.out, "B: condotto.cnd, sensore 1\n")) << itTable.out;
    EXPECT_TRUE(has(itTable.out, "ritardo di B rispetto ad A         +0 passi = +0 ms")) << itTable.out;
    EXPECT_TRUE(has(enTable.out, "B: condotto.cnd, sensor 1\n")) << enTable.out;
    EXPECT_TRUE(has(enTable.out, "lag of B behind A                  +0 steps = +0 ms")) << enTable.out;
}
