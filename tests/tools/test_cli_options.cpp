// The command lines of the tools as a user meets them: the help in
// sentences of ours, the faults of a command line named with the option
// and the value typed, in both languages, and the sweep's progress line
// within the terminal's width.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/support/fixtures.h"
#include "tests/support/tool_run.h"

namespace {

using fixtures::TempDir;
using Outcome = fixtures::ToolOutcome;

const char* const italian = "LC_ALL= LC_MESSAGES= LANG=C";
const char* const english = "LC_ALL= LC_MESSAGES= LANG=en_US.UTF-8";

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

} // namespace

// CLI11's own fragments (its validators' names, the count of values, the
// REQUIRED and Excludes labels, "..." for a repeatable option) never reach
// the help; what they said is in our words.
TEST(CliOptions, HelpHasNoParserFragments) {
    TempDir dir;
    const char* const fragments[] = {"Excludes", "Needs", "REQUIRED", "OBBLIGATORIA", ":POSITIVE", ":{", " x 2",
                                     "MM ..."};
    for (const char* tool : {"condotto-run", "condotto-sweep", "condotto-export", "condotto-compare"})
        for (const char* locale : {italian, english}) {
            SCOPED_TRACE(std::string(tool) + " " + locale);
            const Outcome o = fixtures::runProgram(dir, tool, "--help", locale);
            ASSERT_EQ(o.status, 0);
            for (const char* f : fragments) EXPECT_FALSE(has(o.out, f)) << f << "\n" << o.out;
        }
    const Outcome compare = fixtures::runProgram(dir, "condotto-compare", "--help", italian);
    EXPECT_TRUE(has(compare.out, "(predefinito 1); non si usa insieme a --posizione")) << compare.out;
    EXPECT_TRUE(has(compare.out, "\n  A                           file dei risultati di riferimento")) << compare.out;
    const Outcome compareEn = fixtures::runProgram(dir, "condotto-compare", "--help", english);
    EXPECT_TRUE(has(compareEn.out, "(default 1); not used together with --posizione")) << compareEn.out;
    const Outcome exportHelp = fixtures::runProgram(dir, "condotto-export", "--help", italian);
    EXPECT_TRUE(has(exportHelp.out, "  --profilo T_MS OUT.csv      scrive")) << exportHelp.out;
    EXPECT_TRUE(has(exportHelp.out, "  --passo N                   con --animazione")) << exportHelp.out;
}

// Each refused command line exits 2 with a sentence naming the option or
// the argument as typed, the value read and what is accepted. The faults
// are found before any file is read (r.cnd does not exist).
TEST(CliOptions, CommandLineFaultsNameTheOptionInBothLanguages) {
    struct Case { const char* tool; const char* args; const char* italian; const char* english; };
    const Case cases[] = {
        {"condotto-sweep", "-j abc", "-j: il valore \"abc\" non è ammesso: scrivere un numero intero da 0",
         "-j: the value \"abc\" is not accepted: write a whole number from 0"},
        {"condotto-sweep", "-j 99999999999", "-j: il valore \"99999999999\" non è ammesso", "to 1024."},
        {"condotto-sweep", "-j 1.5", "-j: il valore \"1.5\" non è ammesso", "-j: the value \"1.5\""},
        {"condotto-sweep", "-j 1 -j 2", "l'opzione \"-j\" è ripetuta", "the option \"-j\" is repeated"},
        {"condotto-sweep", "--volume 1 --volume 2", "l'opzione \"--volume\" è ripetuta",
         "the option \"--volume\" is repeated"},
        {"condotto-sweep", "2", "l'argomento \"2\" non è atteso", "the argument \"2\" is not expected"},
        {"condotto-export", "r.cnd --animazione d --passo nan",
         "--passo: il valore \"nan\" non è ammesso: scrivere un numero intero da 1 a",
         "--passo: the value \"nan\" is not accepted: write a whole number from 1 to"},
        {"condotto-export", "r.cnd --animazione d --passo 0", "--passo: il valore \"0\" non è ammesso",
         "--passo: the value \"0\""},
        {"condotto-export", "r.cnd --immagine tempo t.png --tempo 1 --tempo 2", "l'opzione \"--tempo\" è ripetuta",
         "the option \"--tempo\" is repeated"},
        {"condotto-export", "r.cnd --profilo 1", "all'opzione \"--profilo\" manca il valore: si scrive --profilo "
                                                 "T_MS OUT.csv.",
         "the option \"--profilo\" has no value: write --profilo T_MS OUT.csv."},
        {"condotto-export", "r.cnd x.cnd", "l'argomento \"x.cnd\" è di troppo: si indicano solo FILE.",
         "the argument \"x.cnd\" is one too many"},
        {"condotto-export", "--campo c.csv", "manca l'argomento FILE: file dei risultati da leggere (.cnd).",
         "the argument FILE is missing: result file to read (.cnd)."},
        {"condotto-compare", "r.cnd r.cnd --sensore 1 --posizione 5",
         "le opzioni --sensore e --posizione non si usano insieme: indicarne una sola.",
         "the options --sensore and --posizione are not used together"},
        {"condotto-compare", "r.cnd r.cnd --sensore 3", "--sensore: il valore \"3\" non è ammesso: scrivere 1 "
                                                        "oppure 2.",
         "--sensore: the value \"3\" is not accepted: write 1 or 2."},
        {"condotto-compare", "r.cnd r.cnd --sensore 1 --sensore 2", "l'opzione \"--sensore\" è ripetuta",
         "the option \"--sensore\" is repeated"},
        {"condotto-compare", "r.cnd --nulla", "l'opzione \"--nulla\" non esiste.",
         "the option \"--nulla\" does not exist."},
        // A value that starts with a minus is the option's value.
        {"condotto-run", "--volume -inf", "--volume: il valore \"-inf\" non è un numero valido",
         "--volume: the value \"-inf\" is not a valid number"},
        {"condotto-run", "--volume", "all'opzione \"--volume\" manca il valore: si scrive --volume LITRI.",
         "the option \"--volume\" has no value: write --volume LITRES."},
        {"condotto-run", "--verifica=1", "l'opzione \"--verifica\" non prende valori.",
         "the option \"--verifica\" takes no value."},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " " + c.args);
        const Outcome it = fixtures::runProgram(dir, c.tool, c.args, italian);
        const Outcome en = fixtures::runProgram(dir, c.tool, c.args, english);
        EXPECT_EQ(it.status, 2);
        EXPECT_EQ(en.status, 2);
        EXPECT_TRUE(has(it.err, c.italian)) << it.err;
        EXPECT_TRUE(has(en.err, c.english)) << en.err;
        EXPECT_FALSE(has(it.err, "Could not convert")) << it.err;
        EXPECT_FALSE(has(it.err, "numero di valori richiesto")) << it.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path / "condotto.cnd"));
}

// The progress line fits the width of the terminal less one column: a
// pipe's width comes from COLUMNS, else 80 columns. Three short cases, one
// of them refused: "1 fallito" in the singular.
TEST(CliOptions, SweepProgressLineFitsTheWidth) {
    struct Case { const char* columns; std::size_t width; const char* shows; };
    const Case cases[] = {
        {"COLUMNS=200", 199, "[##############################] 3/3 casi, 1 fallito, tempo rimanente 00:00:"},
        {"COLUMNS=80", 79, "] 3/3 casi, 1 fallito, tempo rimanente 00:00:"},
        {"", 79, "] 3/3 casi, 1 fallito, tempo rimanente 00:00:"},
        {"COLUMNS=60", 59, "] 3/3 casi, 1 fallito, tempo rimanente 00:00:"},
        {"COLUMNS=40", 39, "3/3 casi, 1 fallito, 00:00:"},
        {"COLUMNS=20", 19, "3/3, 00:00:"},
        {"COLUMNS=abc", 79, "] 3/3 casi, 1 fallito, tempo rimanente 00:00:"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        const Outcome o = fixtures::runProgram(dir, "condotto-sweep",
                                               "--lunghezza 300 --sensore1 50 --sensore2 200,250,900",
                                               std::string(italian) + " " + c.columns);
        EXPECT_EQ(o.status, 3) << o.err;
        std::istringstream lines(o.err);
        std::string line;
        ASSERT_TRUE(std::getline(lines, line));
        EXPECT_LE(line.size(), c.width) << line;
        EXPECT_TRUE(has(line, c.shows)) << line;
    }
}
