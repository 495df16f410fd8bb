// condotto-sweep: many runs at once. Each input is a value, a list or a
// range; the cases are their product (or the rows of a CSV file), run in
// parallel on the cores, one single-threaded run per case; the summary of
// every case goes to a CSV table.
//
// Exit status: 0 every case ran without error; 1 an output could not be
// written; 2 a wrong command line, value or case file; 3 some cases failed
// (their rows hold the error); 130 stopped by Ctrl-C (the rows done are
// written).
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "i18n/language.h"
#include "numeric/errors.h"
#include "numeric/translation.h"
#include "run/input_set.h"
#include "sweep/case_grid.h"
#include "sweep/summary_csv.h"
#include "sweep/sweep_runner.h"
#include "tools/cli_italian.h"

#ifndef CONDOTTO_VERSION
#define CONDOTTO_VERSION "0"
#endif

namespace {

// Set by SIGINT and SIGTERM; the sweep starts no case after it.
std::atomic<bool> stopRequest{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void onSignal(int) { stopRequest.store(true); }

// One input of the grid: its options (the Italian name and the input-set
// key), the key, its help and its text as given.
struct GridOption {
    const char* names;
    const char* key;
    const char* type;
    const char* help;
    std::string text;
};

std::string clock(double seconds) {
    const long long s = static_cast<long long>(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    return text;
}

// The progress bar on stderr: redrawn in place on a terminal at most ten
// times a second, nothing but the last line elsewhere.
class ProgressBar {
public:
    explicit ProgressBar(std::size_t total) : total_(total), terminal_(isatty(STDERR_FILENO) != 0) {}

    void update(const SweepProgress& p) {
        const auto now = std::chrono::steady_clock::now();
        if (!terminal_ || (p.done < p.total && now - lastDraw_ < std::chrono::milliseconds(100))) return;
        lastDraw_ = now;
        std::fprintf(stderr, "\r%s", line(p).c_str());
        std::fflush(stderr);
        drawn_ = true;
    }

    void finish(const SweepProgress& p) {
        std::fprintf(stderr, "%s%s\n", drawn_ ? "\r" : "", line(p).c_str());
    }

    double elapsed() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }

private:
    std::string line(const SweepProgress& p) const {
        constexpr int width = 30;
        const int filled = total_ ? static_cast<int>(width * p.done / total_) : width;
        std::string bar(static_cast<std::size_t>(filled), '#');
        bar.resize(width, '.');
        const double t = elapsed();
        const std::string left =
            p.done == 0 ? "--:--:--" : clock(t / static_cast<double>(p.done) * static_cast<double>(total_ - p.done));
        return "[" + bar + "] " +
               fillText(coreText("condotto-sweep", "%1/%2 casi, %3 falliti, tempo rimanente %4 "),
                        {std::to_string(p.done), std::to_string(total_), std::to_string(p.failed), left});
    }

    std::size_t total_;
    bool terminal_;
    bool drawn_ = false;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point lastDraw_{};
};

} // namespace

int main(int argc, char** argv) {
    installLanguage(languageFromEnvironment());
    GridOption grid[] = {
        {"--volume,--volume_l", "volume_l", CORE_TEXT_NOOP("condotto-run", "LITRI"),
         CORE_TEXT_NOOP("condotto-sweep", "volume del plenum [litri]"), ""},
        {"--lunghezza,--length_mm", "length_mm", "MM", CORE_TEXT_NOOP("condotto-sweep", "lunghezza del condotto [mm]"),
         ""},
        {"--diametro,--diameter_mm", "diameter_mm", "MM", CORE_TEXT_NOOP("condotto-sweep", "diametro del condotto [mm]"),
         ""},
        {"--pressione,--pressure_atm", "pressure_atm", "ATM",
         CORE_TEXT_NOOP("condotto-sweep", "pressione iniziale nel plenum [atm]"), ""},
        {"--sensore1,--x1_mm", "x1_mm", "MM", CORE_TEXT_NOOP("condotto-sweep", "posizione primo sensore [mm]"), ""},
        {"--sensore2,--x2_mm", "x2_mm", "MM", CORE_TEXT_NOOP("condotto-sweep", "posizione secondo sensore [mm]"), ""},
    };
    std::string gasText;
    std::string casesFile, inputsFile, summaryFile, saveDir, dialectName = "rfc";
    bool overwrite = false;
    int threads = 0;

    CLI::App app(coreText("condotto-sweep",
                          "Esegue molti calcoli in parallelo: ogni ingresso è un valore (25), un elenco "
                          "(1000,2000,5000) o un intervallo inizio:fine:passo (1:5:0.5, valori arrotondati ai "
                          "decimali scritti); i casi sono il prodotto degli ingressi nell'ordine di questo aiuto, "
                          "l'ultimo che varia più in fretta. Scrive una riga di riepilogo per caso."),
                 "condotto-sweep");
    italianHelp(app, "condotto-sweep");
    const RunInputs defaults;
    for (GridOption& g : grid) {
        const InputKey* key = findInputKey(g.key);
        char value[32];
        *std::to_chars(value, value + sizeof value - 1, key ? inputValue(defaults, *key) : 0.0).ptr = '\0';
        app.add_option(g.names, g.text,
                       fillText(coreText("condotto-sweep", "%1: valore, elenco o intervallo (predefinito %2)"),
                                {coreText("condotto-sweep", g.help), value}))
            ->type_name(coreText("condotto-run", g.type));
    }
    app.add_option("--gas", gasText,
                   coreText("condotto-sweep", "composizione del gas: aria, scarico o aria,scarico (predefinito aria)"))
        ->type_name("GAS");
    app.add_option("--ingressi", inputsFile,
                   coreText("condotto-sweep",
                            "insieme di ingressi (JSON) da cui partono i valori che la riga di comando non dà"))
        ->type_name("FILE.json");
    app.add_option("--casi", casesFile,
                   coreText("condotto-sweep",
                            "file CSV dei casi, uno per riga, con le chiavi degli ingressi come colonne (volume_l, "
                            "length_mm, diameter_mm, pressure_atm, x1_mm, x2_mm, gas facoltativa)"))
        ->type_name("FILE.csv");
    app.add_option("-j,--processi", threads, coreText("condotto-sweep", "calcoli in parallelo (predefinito: uno per core)"))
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
    app.add_option("--dialetto", dialectName,
                   coreText("condotto-sweep", "forma del riepilogo: rfc (virgole, punto decimale; predefinita) o it "
                                              "(punti e virgola, virgola decimale, per un foglio di calcolo italiano)"))
        ->type_name("rfc|it");

    if (const int status = parseItalian(app, argc, argv); status >= 0) return status;

    if (threads < 0) {
        std::fprintf(stderr, "condotto-sweep: %s\n",
                     coreText("condotto-sweep", "il numero di calcoli in parallelo (-j) deve essere positivo.").c_str());
        return 2;
    }

    std::vector<RunInputs> cases;
    try {
        RunInputs base;
        if (!inputsFile.empty()) base = readInputSet(inputsFile, base);
        base.resultFile.clear();
        std::vector<GridAxis> axes;
        for (const GridOption& g : grid) {
            if (g.text.empty()) continue;
            const std::string option = std::string(g.names).substr(0, std::string(g.names).find(','));
            axes.push_back({findInputKey(g.key), parseAxisValues(g.text, option)});
        }
        std::vector<int> gases;
        if (!gasText.empty()) gases = parseGasValues(gasText, "--gas");
        if (casesFile.empty()) {
            cases = gridCases(base, axes, gases);
        } else {
            // With a case file the options give single values for the columns it does not have.
            for (const GridAxis& a : axes) {
                if (a.values.size() != 1)
                    throw InputError(fillText(
                        coreText("condotto-sweep", "Con --casi l'opzione della chiave %1 ammette un solo valore."),
                        {a.key->key}));
                setInputValue(base, *a.key, a.values[0]);
            }
            if (gases.size() > 1)
                throw InputError(coreText("condotto-sweep", "Con --casi l'opzione --gas ammette un solo gas."));
            if (!gases.empty()) base.gasFlag = gases[0];
            cases = readCaseCsv(casesFile, base);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "condotto-sweep: %s\n", e.what());
        return 2;
    }
    if (cases.empty()) {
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
    // Every output checked before the first case, not after the last.
    try {
        if (!summaryFile.empty()) checkSummaryCsv(summaryFile);
        if (!saveDir.empty()) checkSaveDir(saveDir, overwrite);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "condotto-sweep: %s\n", e.what());
        return 1;
    }

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    ProgressBar bar(cases.size());
    SweepOptions options;
    options.threads = threads;
    options.stopRequest = &stopRequest;
    options.saveDir = saveDir;
    options.progress = [&](const SweepProgress& p) { bar.update(p); };
    const std::vector<SweepRow> rows = runSweep(cases, options);

    SweepProgress last;
    last.total = cases.size();
    last.done = rows.size();
    for (const SweepRow& r : rows)
        if (!r.summary.error.empty()) ++last.failed;
    bar.finish(last);
    const bool stopped = rows.size() < cases.size();
    if (stopped)
        std::fprintf(stderr, "condotto-sweep: %s\n",
                     fillText(coreText("condotto-sweep", "interrotto, %1 casi su %2 calcolati."),
                              {std::to_string(rows.size()), std::to_string(cases.size())})
                         .c_str());

    if (summaryFile.empty()) {
        std::string table = summaryCsvHeader(*dialect);
        for (const SweepRow& r : rows) table += summaryCsvRow(r, *dialect);
        std::fwrite(table.data(), 1, table.size(), stdout);
        if (std::fflush(stdout) != 0) return 1;
    } else {
        try {
            writeSummaryCsv(rows, summaryFile, *dialect);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "condotto-sweep: %s\n", e.what());
            return 1;
        }
    }
    if (stopped) return 130;
    return last.failed ? 3 : 0;
}
