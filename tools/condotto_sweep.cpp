// condotto-sweep: many runs at once. Each input is a value, a list or a
// range; the cases are their product (or the rows of a CSV file), run in
// parallel on the CPUs the process may use, one single-threaded run per case; the summary of
// every case goes to a CSV table.
//
// Exit status: 0 every case ran without error; 1 an output could not be
// written; 2 a wrong command line, value or case file; 3 some cases failed
// (their rows hold the error); 130 stopped by Ctrl-C (the rows done are
// written).
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "analysis/objective_text.h"
#include "i18n/language.h"
#include "numeric/cpu_count.h"
#include "numeric/errors.h"
#include "numeric/translation.h"
#include "run/input_set.h"
#include "sweep/case_grid.h"
#include "sweep/summary_csv.h"
#include "sweep/sweep_runner.h"
#include "tools/cli_inputs.h"
#include "tools/cli_italian.h"
#include "tools/cli_values.h"
#include "tools/guarded_main.h"

#ifndef CONDOTTO_VERSION
#define CONDOTTO_VERSION "0"
#endif

namespace {

// Set by SIGINT and SIGTERM; the sweep starts no case after it.
std::atomic<bool> stopRequest{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void onSignal(int) { stopRequest.store(true); }

// One input of the grid: its key, its options ("--attrito,--friction": the
// Italian name and the input-set key) and its text as given.
struct GridOption {
    const InputKey* key;
    std::string names;
    std::string text;
};

std::string clock(double seconds) {
    const long long s = static_cast<long long>(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    return text;
}

// The columns of the terminal on stderr; without one (a pipe, a file) the
// COLUMNS variable that shells export, else 80.
int terminalColumns() {
    winsize size{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    if (const char* columns = std::getenv("COLUMNS")) {
        int n = 0;
        const char* end = columns + std::strlen(columns);
        if (const auto r = std::from_chars(columns, end, n); r.ec == std::errc() && r.ptr == end && n > 0) return n;
    }
    return 80;
}

// Characters as a terminal counts them: UTF-8 code points.
std::size_t shownLength(const std::string& text) {
    std::size_t n = 0;
    for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// The progress line in at most width characters: the bar of 30 marks and
// the whole text when they fit; else a shorter bar (down to 10 marks), then
// no bar, then shorter texts: "12/100 casi, 1 fallito, 00:01:23", "12/100,
// 00:01:23"; at last the counts cut at the width.
std::string progressLine(const SweepProgress& p, const std::string& left, int width) {
    const std::string done = std::to_string(p.done), total = std::to_string(p.total), failed = std::to_string(p.failed);
    const bool one = p.failed == 1;
    const std::string texts[] = {
        fillText(one ? coreText("condotto-sweep", "%1/%2 casi, %3 fallito, tempo rimanente %4")
                     : coreText("condotto-sweep", "%1/%2 casi, %3 falliti, tempo rimanente %4"),
                 {done, total, failed, left}),
        fillText(one ? coreText("condotto-sweep", "%1/%2 casi, %3 fallito, %4")
                     : coreText("condotto-sweep", "%1/%2 casi, %3 falliti, %4"),
                 {done, total, failed, left}),
        fillText("%1/%2, %3", {done, total, left}),
    };
    const auto bar = [&](int marks) {
        const int filled = p.total ? static_cast<int>(static_cast<double>(marks) * static_cast<double>(p.done) /
                                                      static_cast<double>(p.total))
                                   : marks;
        std::string b(static_cast<std::size_t>(filled), '#');
        b.resize(static_cast<std::size_t>(marks), '.');
        return "[" + b + "] ";
    };
    const std::size_t room = static_cast<std::size_t>(std::max(width, 1));
    for (const std::string& text : texts) {
        const std::size_t length = shownLength(text);
        for (int marks = 30; marks >= 10; --marks)
            if (length + static_cast<std::size_t>(marks) + 3 <= room) return bar(marks) + text;
        if (length <= room) return text;
    }
    return texts[2].substr(0, room);
}

// The progress bar on stderr: redrawn in place on a terminal at most ten
// times a second, nothing but the last line elsewhere. The line fits the
// terminal's width less one column (a character in the last column makes
// some terminals wrap), measured at every draw so that a resized terminal
// gets lines of its new width.
class ProgressBar {
public:
    explicit ProgressBar(std::size_t total) : total_(total), terminal_(isatty(STDERR_FILENO) != 0) {}

    void update(const SweepProgress& p) {
        const auto now = std::chrono::steady_clock::now();
        if (!terminal_ || (p.done < p.total && now - lastDraw_ < std::chrono::milliseconds(100))) return;
        lastDraw_ = now;
        std::fprintf(stderr, "\r%s", padded(line(p)).c_str());
        std::fflush(stderr);
        drawn_ = true;
    }

    void finish(const SweepProgress& p) {
        std::fprintf(stderr, "%s%s\n", drawn_ ? "\r" : "", drawn_ ? padded(line(p)).c_str() : line(p).c_str());
    }

    double elapsed() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }

private:
    std::string line(const SweepProgress& p) {
        width_ = terminalColumns() - 1;
        const double t = elapsed();
        const std::string left =
            p.done == 0 ? "--:--:--" : clock(t / static_cast<double>(p.done) * static_cast<double>(total_ - p.done));
        SweepProgress shown = p;
        shown.total = total_;
        return progressLine(shown, left, width_);
    }

    // The line with blanks over what is left of a longer line drawn before.
    std::string padded(std::string text) {
        const std::size_t length = shownLength(text);
        if (length < lastLength_) text.append(std::min(lastLength_, static_cast<std::size_t>(std::max(width_, 0))) - length, ' ');
        lastLength_ = length;
        return text;
    }

    std::size_t total_;
    bool terminal_;
    bool drawn_ = false;
    int width_ = 79;
    std::size_t lastLength_ = 0;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point lastDraw_{};
};

} // namespace

static int toolMain(int argc, char** argv) {
    installLanguage(languageFromEnvironment());
    // Every scalar key of the table, in its order: the window's six, then
    // the model's.
    std::vector<GridOption> grid;
    for (const InputKey& key : allInputKeys)
        grid.push_back({&key, key.option ? std::string(key.option) + ",--" + key.key : std::string("--") + key.key, ""});
    std::string gasText;
    std::string casesFile, inputsFile, summaryFile, saveDir, dialectName = "rfc";
    bool overwrite = false;
    std::string threadsText = "0";
    std::vector<std::string> objectiveTexts;

    CLI::App app(coreText("condotto-sweep",
                          "Esegue molti calcoli in parallelo: ogni ingresso è un valore (25), un elenco "
                          "(1000,2000,5000) o un intervallo inizio:fine:passo (1:5:0.5, valori arrotondati ai "
                          "decimali scritti); i casi sono il prodotto degli ingressi nell'ordine di questo aiuto, "
                          "l'ultimo che varia più in fretta. Scrive una riga di riepilogo per caso."),
                 "condotto-sweep");
    italianHelp(app, "condotto-sweep");
    for (GridOption& g : grid) {
        const InputKey& key = *g.key;
        const std::string unit = *key.unit ? std::string(" [") + key.unit + "]" : std::string();
        CLI::Option* option =
            app.add_option(g.names, g.text,
                           fillText(coreText("condotto-sweep", "%1%2: valore, elenco o intervallo (predefinito %3)"),
                                    {inputLabel(key), unit, keyDefaultText(key)}))
                ->type_name(key.whole ? "N" : coreText("condotto-sweep", "VALORI"));
        if (key.group) option->group(coreText("condotto-run", "Modello"));
    }
    app.add_option("--gas", gasText,
                   coreText("condotto-sweep", "composizione del gas: aria, scarico o aria,scarico (predefinito aria)"))
        ->type_name("GAS");
    std::vector<std::string> systemAxes;
    app.add_option("--varia", systemAxes,
                   coreText("condotto-sweep", "un valore di un sistema di condotti (insieme di --ingressi con \"ducts\") "
                                              "per la sua chiave a punti: CHIAVE=VALORI, per esempio "
                                              "ducts.d2.length_mm=500:1500:250 o plenums.P1.pressure_atm=1.5,2; "
                                              "ripetibile"))
        ->type_name(coreText("condotto-sweep", "CHIAVE=VALORI"));
    app.add_option("--ingressi", inputsFile,
                   coreText("condotto-sweep",
                            "insieme di ingressi (JSON) da cui partono i valori che la riga di comando non dà"))
        ->type_name("FILE.json");
    app.add_option("--casi", casesFile,
                   coreText("condotto-sweep",
                            "file CSV dei casi, uno per riga, con le chiavi degli ingressi come colonne (quelle "
                            "delle opzioni qui sopra e gas, ciascuna facoltativa)"))
        ->type_name("FILE.csv");
    app.add_option("-j,--processi", threadsText,
                   fillText(coreText("condotto-sweep", "calcoli in parallelo, da 1 a %1 (predefinito, o 0: uno per CPU che "
                                                       "il processo può usare)"),
                            {std::to_string(maxWorkerThreads)}))
        ->type_name("N");
    app.add_option("--riepilogo", summaryFile,
                   coreText("condotto-sweep", "file CSV del riepilogo, una riga per caso (predefinito: sull'uscita standard)"))
        ->type_name("FILE.csv");
    app.add_option("--salva", saveDir,
                   coreText("condotto-sweep", "cartella in cui salvare il file dei risultati e gli ingressi di ogni caso "
                                              "(caso_00001.cnd, caso_00001.json, ...)"))
        ->type_name(coreText("condotto-sweep", "CARTELLA"));
    app.add_flag("--sovrascrivi", overwrite,
                 coreText("condotto-sweep", "con --salva, sostituisce i risultati che la cartella contiene già"));
    app.add_option("--obiettivo", objectiveTexts,
                   coreText("condotto-sweep", "aggiunge al riepilogo la colonna di un obiettivo di ogni caso, come lo "
                                              "scrive condotto-ottimizza (\"picco,sensore=2\", \"valore,x=0,t=20\", "
                                              "\"aspirazione\"), ripetibile: objective1_atm, objective2_ms, ..."))
        ->type_name(coreText("condotto-ottimizza", "OBIETTIVO"));
    app.add_option("--dialetto", dialectName,
                   coreText("condotto-sweep", "forma del riepilogo: rfc (virgole, punto decimale; predefinita) o it "
                                              "(punti e virgola, virgola decimale, per un foglio di calcolo italiano)"))
        ->type_name("rfc|it");

    if (const int status = parseItalian(app, argc, argv); status >= 0) return status;

    int threads = 0;
    try {
        threads = optionInteger(threadsText, "-j", 0, maxWorkerThreads,
                                fillText(coreText("condotto-sweep", "un numero intero da 0 (uno per CPU che il processo "
                                                                    "può usare) a %1"),
                                         {std::to_string(maxWorkerThreads)}));
    } catch (const InputError& e) {
        std::fprintf(stderr, "condotto-sweep: %s\n", e.what());
        return 2;
    }

    // The cases of a grid are made one at a time from their index, as they
    // start: a grid of millions holds no list of them.
    std::vector<RunInputs> cases;
    RunInputs base;
    std::vector<GridAxis> axes;
    std::vector<int> gases;
    std::size_t total = 0;
    // The model's keys that some case sets apart from the default: the
    // table's input columns beside the six.
    SummaryColumns columns;
    try {
        if (!inputsFile.empty()) base = readInputSet(inputsFile, base);
        base.resultFile.clear();
        for (const GridOption& g : grid) {
            if (g.text.empty()) continue;
            const std::string option = g.names.substr(0, g.names.find(','));
            // A system holds its ducts', ends' and plenums' values itself.
            if (base.system.given() && !isSystemModelKey(g.key->key))
                throw InputError(fillText(coreText("condotto-run", "%1: vale per un condotto solo; in un sistema (un "
                                                                   "insieme di ingressi con \"ducts\") il valore si "
                                                                   "indica nel suo condotto, estremità o plenum."),
                                          {option}));
            axes.push_back({g.key, parseAxisValues(g.text, option)});
        }
        for (const std::string& text : systemAxes) axes.push_back(parseSystemAxis(text, "--varia", base));
        if (!gasText.empty()) gases = parseGasValues(gasText, "--gas");
        // Options over the valve's ramps take precedence over the set's lift
        // curve, which would else be refused beside them in every case.
        for (const GridAxis& a : axes)
            if (a.key && std::string_view(a.key->key).starts_with("valve.") &&
                std::string_view(a.key->key) != "valve.peak_area_mm2") {
                base.model.valve.lift.clear();
                base.model.valve.liftFile.clear();
            }
        if (casesFile.empty()) {
            total = gridCaseCount(axes, gases);
            columns.noteGrid(base, axes);
        } else {
            // With a case file the options give single values for the columns it does not have.
            for (const GridAxis& a : axes) {
                if (a.values.size() != 1)
                    throw InputError(fillText(
                        coreText("condotto-sweep", "Con --casi l'opzione della chiave %1 ammette un solo valore."),
                        {a.key ? std::string(a.key->key) : a.systemKey}));
                setAxisValue(base, a, a.values[0]);
            }
            if (gases.size() > 1)
                throw InputError(coreText("condotto-sweep", "Con --casi l'opzione --gas ammette un solo gas."));
            if (!gases.empty()) base.gasFlag = gases[0];
            cases = readCaseCsv(casesFile, base);
            for (const RunInputs& c : cases) columns.note(c);
            total = cases.size();
        }
    } catch (const std::exception&) {
        std::fprintf(stderr, "condotto-sweep: %s\n", exceptionText(std::current_exception()).c_str());
        return 2;
    }
    std::vector<Objective> objectives;
    try {
        std::vector<std::string> names;
        for (const std::string& text : objectiveTexts) {
            objectives.push_back(parseObjective(text));
            if (usesMeasured(objectives.back()))
                throw InputError(coreText("condotto-sweep", "--obiettivo: scarto e scarto_max vogliono misure, che un "
                                                            "calcolo di molti casi non legge: usare condotto-ottimizza."));
            names.push_back(objectiveColumnName(objectives.size(), objectiveUnit(objectives.back().kind)));
        }
        columns.noteObjectives(std::move(names));
    } catch (const std::exception&) {
        std::fprintf(stderr, "condotto-sweep: %s\n", exceptionText(std::current_exception()).c_str());
        return 2;
    }
    if (total == 0) {
        std::fprintf(stderr, "condotto-sweep: %s\n", coreText("condotto-sweep", "nessun caso da calcolare.").c_str());
        return 2;
    }
    const std::optional<CsvDialect> dialect = csvDialectByName(dialectName);
    if (!dialect) {
        std::fprintf(stderr, "condotto-sweep: %s\n",
                     fillText(coreText("condotto-sweep", "dialetto \"%1\" sconosciuto per --dialetto: rfc o it."),
                              {dialectName})
                         .c_str());
        return 2;
    }
    // Every output checked before the first case, not after the last (the
    // summary file is opened before it, below).
    try {
        if (!saveDir.empty()) checkSaveDir(saveDir, overwrite);
    } catch (const std::exception&) {
        std::fprintf(stderr, "condotto-sweep: %s\n", exceptionText(std::current_exception()).c_str());
        return 1;
    }

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    CaseSource source{total, [&](std::size_t i) { return casesFile.empty() ? gridCase(base, axes, gases, i) : cases[i]; }};
    ProgressBar bar(total);
    SweepOptions options;
    options.threads = threads;
    options.stopRequest = &stopRequest;
    options.saveDir = saveDir;
    options.objectives = objectives;
    options.progress = [&](const SweepProgress& p) { bar.update(p); };
    options.note = [](const std::string& note) { std::fprintf(stderr, "condotto-sweep: %s\n", note.c_str()); };
    // The rows are written as the cases finish, in case order: to standard
    // output as they come, or into the summary file, which takes the place
    // of the previous one once the sweep has ended.
    std::optional<SummaryCsvWriter> writer;
    std::size_t failed = 0;
    try {
        if (!summaryFile.empty()) writer.emplace(summaryFile, *dialect, columns);
    } catch (const std::exception&) {
        std::fprintf(stderr, "condotto-sweep: %s\n", exceptionText(std::current_exception()).c_str());
        return 1;
    }
    std::string header = summaryFile.empty() ? summaryCsvHeader(*dialect, columns) : std::string();
    bool outputFailed = false;
    const std::size_t done = runSweepStreaming(source, options, [&](SweepRow&& row) {
        if (!row.summary.error.empty()) ++failed;
        if (writer) {
            writer->add(row);
            return;
        }
        const std::string text = header + summaryCsvRow(row, *dialect, columns);
        header.clear();
        outputFailed = outputFailed || std::fwrite(text.data(), 1, text.size(), stdout) != text.size();
    });

    SweepProgress last;
    last.total = total;
    last.done = done;
    last.failed = failed;
    bar.finish(last);
    const bool stopped = done < total;
    if (stopped)
        std::fprintf(stderr, "condotto-sweep: %s\n",
                     fillText(done == 1 ? coreText("condotto-sweep", "interrotto, %1 caso su %2 calcolato.")
                                        : coreText("condotto-sweep", "interrotto, %1 casi su %2 calcolati."),
                              {std::to_string(done), std::to_string(total)})
                         .c_str());

    if (!writer) {
        if (!header.empty()) std::fwrite(header.data(), 1, header.size(), stdout);
        if (std::fflush(stdout) != 0 || outputFailed) return 1;
    } else {
        try {
            writer->commit();
        } catch (const std::exception&) {
            std::fprintf(stderr, "condotto-sweep: %s\n", exceptionText(std::current_exception()).c_str());
            return 1;
        }
    }
    if (stopped) return 130;
    return last.failed ? 3 : 0;
}

int main(int argc, char** argv) {
    return guardedMain("condotto-sweep", [&] { return toolMain(argc, argv); });
}
