// condotto-run: one simulation without the window, from the window's six
// inputs in the window's units (litres, millimetres, pressure ratio to
// 101325 Pa in atm). Exit status 0 when the run completed, 1 when it failed,
// 2 when the command line or an input was refused (nothing then touched).
#include <cerrno>
#include <charconv>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "analysis/csv_export.h"
#include "analysis/network_balance.h"
#include "analysis/physics_checks.h"
#include "duct/warning.h"
#include "i18n/language.h"
#include "numeric/errors.h"
#include "numeric/system_reason.h"
#include "numeric/translation.h"
#include "run/input_set.h"
#include "run/lift_file.h"
#include "run/number_syntax.h"
#include "run/result_file_name.h"
#include "run/run_history.h"
#include "run/run_inputs.h"
#include "run/run_simulation.h"
#include "run/stream_path.h"
#include "run/system_run.h"
#include "tools/cli_inputs.h"
#include "tools/cli_italian.h"
#include "tools/guarded_main.h"

#ifndef CONDOTTO_VERSION
#define CONDOTTO_VERSION "0.1"
#endif

namespace {

constexpr int exitDone = 0, exitFailed = 1, exitRefused = 2;

// The option of each input key, in the order of inputKeys.
struct InputOption {
    const char* key;
    const char* option;
    const char* typeName;
    const char* unitLabel;  // as the window's field says it
};
constexpr InputOption inputOptions[] = {
    {"volume_l", "--volume", CORE_TEXT_NOOP("condotto-run", "LITRI"), CORE_TEXT_NOOP("condotto-run", "[litri]")},
    {"length_mm", "--lunghezza", "MM", "[mm]"},
    {"diameter_mm", "--diametro", "MM", "[mm]"},     {"pressure_atm", "--pressione", "ATM", "[atm]"},
    {"x1_mm", "--sensore1", "MM", "[mm]"},           {"x2_mm", "--sensore2", "MM", "[mm]"},
};
const char* optionOfKey(const std::string& key) {
    for (const InputKey& k : allInputKeys)
        if (key == k.key) return k.option;
    if (key == "gas") return "--gas";
    if (key == "shape") return "--forma";
    if (key == "valve.lift" || key == "valve.lift_file") return "--alzata";
    return nullptr;
}

// The option of a discharge coefficient's table, by the key of its constant.
const char* cdTableOption(const std::string& key) {
    if (key == "cd_in") return "--cd-ingresso-tabella";
    if (key == "cd_out") return "--cd-uscita-tabella";
    return nullptr;
}

// "X:D,X:D,..." [mm] as the points of a duct's shape [m] (scale 1000), or
// "F:CD,..." as the points of a discharge coefficient's table (scale 1);
// nothing for text of another form.
std::optional<std::vector<TablePoint>> shapeOption(const std::string& text, double scale = 1000.0) {
    std::vector<TablePoint> points;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        const std::string point = text.substr(start, end - start);
        const std::size_t colon = point.find(':');
        if (colon == std::string::npos) return std::nullopt;
        const std::optional<double> x = parseNumber(point.substr(0, colon)), d = parseNumber(point.substr(colon + 1));
        if (!x || !d) return std::nullopt;
        points.push_back({*x / scale, *d / scale});
        start = end + 1;
    }
    return points;
}

// A unit as a placeholder of the help: "mm" -> "MM", "µs" -> "US" (ASCII,
// so that the help's columns line up).
std::string asciiUpper(std::string_view unit) {
    std::string out;
    for (std::size_t i = 0; i < unit.size(); ++i) {
        if (unit.substr(i, 2) == "\u00b5") {  // the micro sign, two bytes in UTF-8
            out += 'U';
            ++i;
            continue;
        }
        const char c = unit[i];
        out += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return out;
}

// Sets the input of key from the text of its option; an empty value reads
// as 0 (and is then refused by its range). False, with the message printed,
// for text that is not a number.
bool setFromText(RunInputs& inputs, const InputKey& key, const char* option, const std::string& text) {
    const bool blank = text.find_first_not_of(" \t") == std::string::npos;
    // A model key's range holds 0 (no friction, the model's own steps or
    // valve): an empty value would change the run unseen, so it is refused.
    if (blank && !key.field) {
        std::fprintf(stderr, "condotto-run: %s\n",
                     fillText(coreText("condotto-run", "%1: il valore è vuoto; indicare %2 oppure omettere l'opzione "
                                                       "per il valore predefinito."),
                              {option, inputLabel(key)})
                         .c_str());
        return false;
    }
    const std::optional<double> v = blank ? std::optional<double>(0.0) : parseNumber(text);
    if (!v) {
        std::fprintf(stderr, "condotto-run: %s\n",
                     fillText(coreText("condotto-run",
                                       "%1: il valore \"%2\" non è un numero valido. Scrivere un numero con il "
                                       "punto come separatore decimale, per esempio 0.912 oppure 1.5E-3."),
                              {option, text})
                         .c_str());
        return false;
    }
    setInputValue(inputs, key, *v);
    return true;
}

// Each cycle's peaks at both sensors, for a repeated valve schedule:
// "picchi per ciclo, sensore 1: 1.4993 1.4712 ...; sensore 2: ...".
std::string cyclePeaksText(const RunSummary& summary) {
    if (summary.cyclePeaks[0].empty()) return {};
    std::string parts[2];
    for (int s = 0; s < 2; ++s)
        for (double p : summary.cyclePeaks[s]) {
            char v[32];
            std::snprintf(v, sizeof v, "%.5g", p);
            parts[s] += (parts[s].empty() ? "" : " ") + std::string(v);
        }
    return fillText(coreText("condotto-run", "picchi per ciclo [atm], sensore 1: %1; sensore 2: %2"),
                    {parts[0], parts[1]});
}

// The message of a refused input with its option beside the field's name:
// "volume del plenum (--volume): valore letto 0 l; ...".
std::string withOption(const InputError& e, const RunModel& model) {
    const std::string message = e.what();
    // A discharge coefficient's table is refused under its constant's key.
    const bool table = (e.key() == "cd_in" && !model.cdInTable.empty()) ||
                       (e.key() == "cd_out" && !model.cdOutTable.empty());
    const char* option = table ? cdTableOption(e.key()) : optionOfKey(e.key());
    if (option == nullptr) return message;
    const std::size_t colon = message.find(':');
    if (colon == std::string::npos) return std::string(option) + ": " + message;
    std::string field = message.substr(0, colon);
    if (!field.empty() && field[0] >= 'A' && field[0] <= 'Z') field[0] = static_cast<char>(field[0] - 'A' + 'a');
    return field + " (" + option + ")" + message.substr(colon);
}

// Exit status 2 for an option of the single duct beside a system.
int refuseForSystem(const char* option) {
    std::fprintf(stderr, "condotto-run: %s\n",
                 fillText(coreText("condotto-run", "%1: vale per un condotto solo; in un sistema (un insieme di "
                                                   "ingressi con \"ducts\") il valore si indica nel suo condotto, "
                                                   "estremità o plenum."),
                          {option})
                     .c_str());
    return exitRefused;
}

std::string italianFailure(const CLI::App*, const CLI::Error& e) {
    return "condotto-run: " + fillText(coreText("condotto-run", "riga di comando non valida (%1)."), {e.what()}) +
           helpHint() + "\n";
}

// "0 avvisi acustici" or "3 avvisi acustici (passo troppo lungo per la mesh: 3)".
std::string warningsText(const RunSummary& summary) {
    const auto count = summary.warningCount();
    std::string text = fillText(count == 1 ? coreText("condotto-run", "%1 avviso acustico")
                                           : coreText("condotto-run", "%1 avvisi acustici"),
                                {std::to_string(count)});
    std::string kinds;
    for (int k = 0; k < warningKindCount; ++k) {
        if (summary.warnings[k] == 0) continue;
        if (!kinds.empty()) kinds += ", ";
        kinds += warningKindText(static_cast<WarningKind>(k)) + ": " + std::to_string(summary.warnings[k]);
    }
    return kinds.empty() ? text : text + " (" + kinds + ")";
}

// The run's own history as tracce.csv, profilo.csv (the last record) and
// campo.csv in dir, which is created when missing.
void writeCsvTables(const RunHistory& history, const std::string& dir, CsvDialect dialect) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::error_code probe;  // kept apart: ec holds the reason of a failed creation
    if (ec || !fs::is_directory(dir, probe))  // a file of that name is named as such
        throw IoError(fillText(coreText("condotto-run",
                                        "Impossibile creare la cartella \"%1\" per le tabelle CSV: %2."),
                               {dir, systemReason(fs::exists(dir, probe) && !fs::is_directory(dir, probe)
                                                      ? EEXIST
                                                      : ec.value())}));
    writeTracesCsv(history, (fs::path(dir) / "tracce.csv").string(), {}, dialect);
    if (history.steps > 0)
        writeProfileCsv(history, history.steps - 1, (fs::path(dir) / "profilo.csv").string(), dialect);
    writeFieldCsv(history, (fs::path(dir) / "campo.csv").string(), dialect);
}

void printChecks(const std::vector<CheckResult>& results) {
    std::printf("%s\n", coreText("condotto-run", "verifiche:").c_str());
    for (const CheckResult& r : results) {
        const std::string mark = r.samples == 0 ? coreText("condotto-run", "non verificabile")
                                 : r.passed     ? coreText("condotto-run", "superata")
                                                : coreText("condotto-run", "NON SUPERATA");
        char value[32], tolerance[32];
        std::snprintf(value, sizeof value, "%.3e", r.value);
        std::snprintf(tolerance, sizeof tolerance, "%.0e", r.tolerance);
        std::printf("  %s\n", fillText(coreText("condotto-run", "%1: %2 (tolleranza %3) %4; %5"),
                                       {r.name, value, tolerance, mark, r.note})
                                  .c_str());
    }
}

} // namespace

static int toolMain(int argc, char** argv) {
    installLanguage(languageFromEnvironment());
    const RunInputs defaults;
    std::string texts[std::size(inputOptions)];
    std::string gas = gasName(defaults.gasFlag);
    std::string fileName = defaults.resultFile;

    CLI::App app(coreText("condotto-run",
                          "Simula la propagazione di onde di pressione lungo un condotto collegato a un plenum "
                          "attraverso una valvola, e scrive la storia del calcolo nel file dei risultati. "
                          "Le pressioni sono rapporti a 101325 Pa, in atm."),
                 "condotto-run");
    italianHelp(app, "condotto-run");
    app.failure_message(italianFailure);
    for (std::size_t i = 0; i < std::size(inputOptions); ++i) {
        const InputOption& o = inputOptions[i];
        const InputKey& key = *findInputKey(o.key);
        char value[32];
        char* const end = std::to_chars(value, value + sizeof value, inputValue(defaults, key)).ptr;
        texts[i].assign(value, static_cast<std::size_t>(end - value));
        app.add_option(o.option, texts[i],
                       fillText(coreText("condotto-run", "%1 %2 (predefinito %3)"),
                                {inputLabel(key), coreText("condotto-run", o.unitLabel), texts[i]}))
            ->type_name(coreText("condotto-run", o.typeName));
    }
    app.add_option("--gas", gas, coreText("condotto-run", "composizione del gas: aria o scarico (predefinito aria)"))
        ->type_name("aria|scarico");
    app.add_option("--file", fileName, coreText("condotto-run", "file dei risultati (predefinito condotto.cnd)"))
        ->type_name(coreText("condotto-run", "NOME"));
    // The model's constants: one option a key of the table, set only when
    // given (an input set's value or the model's default stands otherwise).
    std::vector<std::string> modelTexts(modelKeys.size());
    for (std::size_t i = 0; i < modelKeys.size(); ++i) {
        const InputKey& key = modelKeys[i];
        char value[32];
        char* const end = std::to_chars(value, value + sizeof value, keyValue(defaults, key)).ptr;
        const std::string shown = key.zeroDefault && inputValue(defaults, key) == 0.0
                                      ? coreText("condotto-run", "secondo il modello")
                                      : std::string(value, static_cast<std::size_t>(end - value));
        const std::string unit = *key.unit ? std::string("[") + key.unit + "]" : std::string();
        app.add_option(key.option, modelTexts[i],
                       unit.empty() ? fillText(coreText("condotto-run", "%1 (predefinito %2)"), {inputLabel(key), shown})
                                    : fillText(coreText("condotto-run", "%1 %2 (predefinito %3)"),
                                               {inputLabel(key), unit, shown}))
            ->type_name(key.whole ? std::string("N") : *key.unit ? asciiUpper(key.unit) : coreText("condotto-run", "NUMERO"))
            ->group(coreText("condotto-run", "Modello"));
    }
    std::string shapeText, liftText;
    app.add_option("--forma", shapeText,
                   coreText("condotto-run", "forma del condotto: punti posizione:diametro in mm dalla valvola fino "
                                            "alla lunghezza, separati da virgole; due punti alla stessa posizione "
                                            "fanno un gradino (predefinito: un solo diametro)"))
        ->type_name(coreText("condotto-run", "PUNTI"))
        ->group(coreText("condotto-run", "Modello"));
    app.add_option("--alzata", liftText,
                   coreText("condotto-run", "curva di alzata della valvola da un file CSV: tempo in ms e apertura da "
                                            "0 a 1 (predefinito: la legge della valvola a passi)"))
        ->type_name("FILE.csv")
        ->group(coreText("condotto-run", "Modello"));
    std::string cdTableTexts[2];
    for (int i = 0; i < 2; ++i)
        app.add_option(cdTableOption(i == 0 ? "cd_in" : "cd_out"), cdTableTexts[i],
                       fillText(coreText("condotto-run", "%1 come tabella contro l'apertura della valvola: punti "
                                                         "apertura:coefficiente, aperture da 0 a 1 crescenti, separati "
                                                         "da virgole, lineare fra i punti (al posto di %2)"),
                                {inputLabel(*findInputKey(i == 0 ? "cd_in" : "cd_out")),
                                 findInputKey(i == 0 ? "cd_in" : "cd_out")->option}))
            ->type_name("F:CD,...")
            ->group(coreText("condotto-run", "Modello"));
    std::string inputSet, csvDir;
    bool verify = false;
    app.add_option("--ingressi", inputSet,
                   coreText("condotto-run",
                            "legge gli ingressi dal file JSON; le opzioni indicate sulla riga di comando prevalgono"))
        ->type_name("FILE.json");
    app.add_option("--csv", csvDir,
                   coreText("condotto-run",
                            "scrive tracce.csv, profilo.csv (ultimo record) e campo.csv nella cartella DIR"))
        ->type_name("DIR");
    std::string dialectName = "rfc";
    app.add_option("--dialetto", dialectName,
                   coreText("condotto-run", "forma delle tabelle CSV: rfc (virgole, punto decimale; predefinita) o it "
                                            "(punti e virgola, virgola decimale, per un foglio di calcolo italiano)"))
        ->type_name("rfc|it");
    app.add_flag("--verifica", verify,
                 coreText("condotto-run", "stampa le verifiche fisiche del calcolo (bilanci, flusso critico, urto)"));
    bool oneThread = false;
    app.add_flag("--senza-thread-scrittura", oneThread,
                 coreText("condotto-run", "scrive il file dei risultati nello stesso thread del calcolo (predefinito: "
                                          "in un secondo thread, mentre il calcolo prosegue)"));

    bool keyTable = false;
    app.add_flag("--tabella-ingressi", keyTable,
                 coreText("condotto-run", "stampa la tabella di tutti gli ingressi (chiave, opzione, nome, unità, "
                                          "predefinito, valori ammessi) in markdown ed esce"));

    if (const int status = parseItalian(app, argc, argv); status >= 0) return status;
    if (keyTable) {
        std::fputs(inputKeysMarkdown().c_str(), stdout);
        return std::fflush(stdout) == 0 ? exitDone : exitFailed;
    }

    // Every value is checked before anything is created: a refused input
    // leaves the result file as it was. An empty value reads as 0 and is
    // then refused by its range.
    // An input set gives the starting values; the options given on the
    // command line take precedence over it.
    RunInputs inputs;
    const bool fromSet = !inputSet.empty();
    if (fromSet) {
        try {
            inputs = readInputSet(inputSet, defaults);
        } catch (const CondottoError& e) {
            std::fprintf(stderr, "condotto-run: --ingressi: %s\n", e.what());
            return exitRefused;
        }
    }
    // A system holds its ducts', ends' and plenums' values itself: an option
    // of the single duct would change nothing of it.
    if (inputs.system.given()) {
        for (const char* option : {"--volume", "--lunghezza", "--diametro", "--pressione", "--sensore1", "--sensore2",
                                   "--forma", "--alzata", "--cd-ingresso-tabella", "--cd-uscita-tabella"})
            if (app.count(option) > 0) return refuseForSystem(option);
        for (const InputKey& key : modelKeys)
            if (!isSystemModelKey(key.key) && app.count(key.option) > 0) return refuseForSystem(key.option);
    }
    for (std::size_t i = 0; i < std::size(inputOptions); ++i) {
        if (fromSet && app.count(inputOptions[i].option) == 0) continue;
        if (!setFromText(inputs, *findInputKey(inputOptions[i].key), inputOptions[i].option, texts[i]))
            return exitRefused;
    }
    for (std::size_t i = 0; i < modelKeys.size(); ++i)
        if (app.count(modelKeys[i].option) > 0 && !setFromText(inputs, modelKeys[i], modelKeys[i].option, modelTexts[i]))
            return exitRefused;
    for (int i = 0; i < 2; ++i) {
        const char* key = i == 0 ? "cd_in" : "cd_out";
        std::vector<TablePoint>& table = i == 0 ? inputs.model.cdInTable : inputs.model.cdOutTable;
        double& constant = i == 0 ? inputs.model.cdIn : inputs.model.cdOut;
        const char* option = cdTableOption(key);
        if (app.count(option) == 0) {
            // A constant given replaces an input set's table.
            if (app.count(findInputKey(key)->option) > 0) table.clear();
            continue;
        }
        const std::optional<std::vector<TablePoint>> points = shapeOption(cdTableTexts[i], 1.0);
        if (!points) {
            std::fprintf(stderr, "condotto-run: %s\n",
                         fillText(coreText("condotto-run", "%1: \"%2\" non è una lista di punti "
                                                           "apertura:coefficiente, per esempio 0:0.6,0.5:0.75,1:0.8."),
                                  {option, cdTableTexts[i]})
                             .c_str());
            return exitRefused;
        }
        table = *points;
        // The table replaces an input set's constant; beside a constant
        // given on the command line both stand, and the check refuses them.
        if (app.count(findInputKey(key)->option) == 0) constant = 0.0;
    }
    // The valve's schedule on the command line replaces the set's of the
    // other kind: ramps there drop the set's lift curve, --alzata its ramps.
    const bool rampOptions = app.count("--apertura") + app.count("--sosta") + app.count("--chiusura") > 0;
    if (fromSet && rampOptions && app.count("--alzata") == 0) {
        inputs.model.valve.lift.clear();
        inputs.model.valve.liftFile.clear();
    }
    if (fromSet && !rampOptions && app.count("--alzata") > 0)
        inputs.model.valve.openTime = inputs.model.valve.holdTime = inputs.model.valve.closeTime = 0.0;
    if (app.count("--forma") > 0) {
        const std::optional<std::vector<TablePoint>> shape = shapeOption(shapeText);
        if (!shape) {
            std::fprintf(stderr, "condotto-run: %s\n",
                         fillText(coreText("condotto-run", "--forma: \"%1\" non è una lista di punti "
                                                           "posizione:diametro in mm, per esempio 0:25,2500:25,2500:35,5000:35."),
                                  {shapeText})
                             .c_str());
            return exitRefused;
        }
        inputs.model.shape = *shape;
    }
    if (app.count("--alzata") > 0) {
        try {
            inputs.model.valve.lift = readLiftFile(liftText);
            inputs.model.valve.liftFile = liftText;
        } catch (const CondottoError& e) {
            std::fprintf(stderr, "condotto-run: --alzata: %s\n", e.what());
            return exitRefused;
        }
    }
    const std::optional<int> gasFlag = gasByName(gas);
    if (!gasFlag) {
        std::fprintf(stderr, "condotto-run: %s\n",
                     fillText(coreText("condotto-run", "--gas: il gas \"%1\" non è ammesso: scegliere aria o scarico."),
                              {gas})
                         .c_str());
        return exitRefused;
    }
    if (!fromSet || app.count("--gas") > 0) inputs.gasFlag = *gasFlag;
    if (fileName.empty()) {
        std::fprintf(stderr, "condotto-run: %s\n",
                     coreText("condotto-run", "--file: il nome del file dei risultati è vuoto.").c_str());
        return exitRefused;
    }
    // The inputs are written beside the result file under its name with the
    // extension .json: a result file named *.json would be overwritten by
    // its own inputs once the run ends.
    try {
        checkResultFileName(fileName);
    } catch (const InputError& e) {
        std::fprintf(stderr, "condotto-run: --file: %s\n", e.what());
        return exitRefused;
    }
    inputs.resultFile = fileName;
    try {
        checkInputs(inputs);
    } catch (const InputError& e) {
        std::fprintf(stderr, "condotto-run: %s\n", withOption(e, inputs.model).c_str());
        return exitRefused;
    }

    const std::optional<CsvDialect> dialect = csvDialectByName(dialectName);
    if (!dialect) {
        std::fprintf(stderr, "condotto-run: %s\n",
                     fillText(coreText("condotto-run", "dialetto \"%1\" sconosciuto per --dialetto: rfc o it."),
                              {dialectName})
                         .c_str());
        return exitRefused;
    }

    SummaryRecorder recorder;
    RunHistory history;
    HistoryRecorder historyRecorder(history);
    PhysicsChecker checker;
    NetworkBalanceChecker networkChecker;  // a system's balances in place of the single duct's checks
    const bool system = inputs.system.given();
    std::vector<RunObserver*> observers = {&recorder};
    if (!csvDir.empty()) observers.push_back(&historyRecorder);
    if (verify) observers.push_back(system ? static_cast<RunObserver*>(&networkChecker) : &checker);
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    bool fileKept = true;  // the result file holds this run's records
    try {
        runSimulation(inputs, RunOptions{.observers = observers, .writerThread = !oneThread});
    } catch (const IoError& e) {
        error = e.what();
        fileKept = false;
    } catch (const std::exception&) {
        error = exceptionText(std::current_exception());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const RunSummary& summary = recorder.summary;
    // A run that completed no record leaves the previous result file.
    if (!error.empty() && summary.records == 0) fileKept = false;
    char pressure[32], temperature[32], elapsed[32];
    // A run that failed before its start has no plenum state: "-".
    std::snprintf(pressure, sizeof pressure, "%.6g", summary.plenumPressure);
    std::snprintf(temperature, sizeof temperature, "%.6g", summary.plenumTemperature);
    if (std::isnan(summary.plenumPressure)) std::snprintf(pressure, sizeof pressure, "-");
    if (std::isnan(summary.plenumTemperature)) std::snprintf(temperature, sizeof temperature, "-");
    std::snprintf(elapsed, sizeof elapsed, "%.3f", seconds);
    const std::string records = std::to_string(summary.records);
    const bool one = summary.records == 1;
    std::string line = fileKept ? fillText(one ? coreText("condotto-run", "%1 record scritto in %2, ")
                                               : coreText("condotto-run", "%1 record scritti in %2, "),
                                           {records, fileName})
                                : fillText(one ? coreText("condotto-run", "%1 passo calcolato, %2 non sostituito, ")
                                               : coreText("condotto-run", "%1 passi calcolati, %2 non sostituito, "),
                                           {records, fileName});
    // A run that ended before its first step (its file not created, an error
    // in step 1) has no final plenum state to tell, nor always its meshes.
    if (summary.records > 0)
        line += fillText(coreText("condotto-run", "%1 mesh, %2, plenum finale %3 atm e %4 K, %5 s"),
                         {std::to_string(summary.meshes), warningsText(summary), pressure, temperature, elapsed});
    else
        line += fillText(coreText("condotto-run", "%1, %2 s"), {warningsText(summary), elapsed});
    if (!error.empty()) line += coreText("condotto-run", ", calcolo interrotto");
    std::printf("%s\n", line.c_str());
    if (const std::string peaks = cyclePeaksText(summary); !peaks.empty()) std::printf("%s\n", peaks.c_str());
    if (system && summary.records > 0) {
        // Every duct's file: the first is the result file.
        std::string list;
        for (const std::string& name : systemResultFiles(fileName, inputs.system))
            if (!name.empty()) list += (list.empty() ? "" : ", ") + name;
        std::printf("%s\n", fillText(coreText("condotto-run", "file dei condotti: %1"), {list}).c_str());
    }
    if (verify) printChecks(system ? networkChecker.results() : checker.results());
    // The inputs beside the result file, under its name: condotto.json.
    std::string outputError;
    // Not beside a stream of this process: /dev/stdout.json is no file of the user's.
    if (fileKept && std::filesystem::is_regular_file(fileName) && !isProcessStream(fileName)) {
        try {
            writeInputSet(inputs, inputSetBeside(fileName));
        } catch (const std::exception&) {
            outputError = exceptionText(std::current_exception());
        }
    }
    // A run without a record has no tables to write (its error says why).
    if (!csvDir.empty() && history.steps > 0) {
        try {
            writeCsvTables(history, csvDir, *dialect);
        } catch (const std::exception&) {
            outputError = exceptionText(std::current_exception());
        }
    }
    if (!error.empty()) {
        std::fflush(stdout);
        std::fprintf(stderr, "condotto-run: %s\n", error.c_str());
        return exitFailed;
    }
    if (!outputError.empty()) {
        std::fflush(stdout);
        std::fprintf(stderr, "condotto-run: %s\n", outputError.c_str());
        return exitFailed;
    }
    return exitDone;
}

int main(int argc, char** argv) {
    return guardedMain("condotto-run", [&] { return toolMain(argc, argv); });
}
