// condotto-run: one simulation without the window, from the window's six
// inputs in the window's units (litres, millimetres, pressure ratio to
// 101325 Pa in atm). Exit status 0 when the run completed, 1 when it failed,
// 2 when the command line or an input was refused (nothing then touched).
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "analysis/csv_export.h"
#include "analysis/physics_checks.h"
#include "duct/warning.h"
#include "numeric/errors.h"
#include "run/input_set.h"
#include "run/number_syntax.h"
#include "run/run_history.h"
#include "run/run_inputs.h"
#include "run/run_simulation.h"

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
    {"volume_l", "--volume", "LITRI", "[litri]"},    {"length_mm", "--lunghezza", "MM", "[mm]"},
    {"diameter_mm", "--diametro", "MM", "[mm]"},     {"pressure_atm", "--pressione", "ATM", "[atm]"},
    {"x1_mm", "--sensore1", "MM", "[mm]"},           {"x2_mm", "--sensore2", "MM", "[mm]"},
};
constexpr const char* otherValueOptions[] = {"--gas", "--file", "--csv", "--ingressi"};
constexpr const char* flagOptions[] = {"-h", "--help", "--version", "--verifica", "--senza-thread-scrittura"};

const char* optionOfKey(const std::string& key) {
    for (const InputOption& o : inputOptions)
        if (key == o.key) return o.option;
    if (key == "gas") return "--gas";
    return nullptr;
}

bool isValueOption(std::string_view name) {
    for (const InputOption& o : inputOptions)
        if (name == o.option) return true;
    for (const char* o : otherValueOptions)
        if (name == o) return true;
    return false;
}

bool isFlag(std::string_view name) {
    for (const char* o : flagOptions)
        if (name == o) return true;
    return false;
}

// The message of a refused input with its option beside the field's name:
// "volume del plenum (--volume): valore letto 0 l; ...".
std::string withOption(const InputError& e) {
    const std::string message = e.what();
    const char* option = optionOfKey(e.key());
    if (option == nullptr) return message;
    const std::size_t colon = message.find(':');
    if (colon == std::string::npos) return std::string(option) + ": " + message;
    std::string field = message.substr(0, colon);
    if (!field.empty() && field[0] >= 'A' && field[0] <= 'Z') field[0] = static_cast<char>(field[0] - 'A' + 'a');
    return field + " (" + option + ")" + message.substr(colon);
}

const char* const helpHint = " Usare --help per l'elenco delle opzioni.";

// The command line's faults that CLI11 would name only in English, found
// before it parses: an unknown option or argument, an option given twice,
// an option without its value. The message names the argument as typed;
// empty when the line is sound.
std::string commandLineFault(int argc, char** argv) {
    std::vector<std::string> seen;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.size() < 2 || arg[0] != '-' || parseNumber(arg))
            return "l'argomento \"" + arg +
                   "\" non è atteso: ogni valore segue la sua opzione, come in --volume 0.912.";
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        if (isFlag(name) && equals == std::string::npos) continue;
        if (!isValueOption(name)) return "l'opzione \"" + name + "\" non esiste.";
        for (const std::string& s : seen)
            if (s == name) return "l'opzione \"" + name + "\" è ripetuta: ognuna si indica al più una volta.";
        seen.push_back(name);
        if (equals != std::string::npos) continue;
        // The value is the next argument unless that is another option; a
        // negative number is a value.
        const bool hasValue = i + 1 < argc && (argv[i + 1][0] != '-' || parseNumber(argv[i + 1]) ||
                                               std::string_view(argv[i + 1]) == "-");
        if (!hasValue) return "all'opzione \"" + name + "\" manca il valore.";
        ++i;
    }
    return {};
}

std::string italianFailure(const CLI::App*, const CLI::Error& e) {
    return "condotto-run: riga di comando non valida (" + std::string(e.what()) + ")." + helpHint + "\n";
}

// "0 avvisi acustici" or "3 avvisi acustici (passo troppo lungo per la mesh: 3)".
std::string warningsText(const RunSummary& summary) {
    std::string text = std::to_string(summary.warningCount()) + " avvisi acustici";
    std::string kinds;
    for (int k = 0; k < warningKindCount; ++k) {
        if (summary.warnings[k] == 0) continue;
        if (!kinds.empty()) kinds += ", ";
        kinds += std::string(warningKindName(static_cast<WarningKind>(k))) + ": " + std::to_string(summary.warnings[k]);
    }
    return kinds.empty() ? text : text + " (" + kinds + ")";
}

// The run's own history as tracce.csv, profilo.csv (the last record) and
// campo.csv in dir, which is created when missing.
void writeCsvTables(const RunHistory& history, const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) throw IoError("Impossibile creare la cartella \"" + dir + "\" per le tabelle CSV.");
    writeTracesCsv(history, (fs::path(dir) / "tracce.csv").string());
    if (history.steps > 0) writeProfileCsv(history, history.steps - 1, (fs::path(dir) / "profilo.csv").string());
    writeFieldCsv(history, (fs::path(dir) / "campo.csv").string());
}

void printChecks(const std::vector<CheckResult>& results) {
    std::printf("verifiche:\n");
    for (const CheckResult& r : results) {
        const char* mark = r.samples == 0 ? "non verificabile" : r.passed ? "superata" : "NON SUPERATA";
        std::printf("  %s: %.3e (tolleranza %.0e) %s; %s\n", r.name.c_str(), r.value, r.tolerance, mark,
                    r.note.c_str());
    }
}

} // namespace

int main(int argc, char** argv) {
    const RunInputs defaults;
    std::string texts[std::size(inputOptions)];
    std::string gas = gasName(defaults.gasFlag);
    std::string fileName = defaults.resultFile;

    CLI::App app("Simula la propagazione di onde di pressione lungo un condotto collegato a un plenum "
                 "attraverso una valvola, e scrive la storia del calcolo nel file dei risultati. "
                 "Le pressioni sono rapporti a 101325 Pa, in atm.",
                 "condotto-run");
    app.option_defaults()->group("Opzioni");
    app.set_help_flag("-h,--help", "mostra questo aiuto ed esce");
    app.set_version_flag("--version", "condotto-run " CONDOTTO_VERSION, "mostra la versione ed esce");
    app.get_formatter()->label("Usage", "Uso");
    app.get_formatter()->label("OPTIONS", "OPZIONI");
    app.get_formatter()->label("REQUIRED", "OBBLIGATORIA");
    app.failure_message(italianFailure);
    for (std::size_t i = 0; i < std::size(inputOptions); ++i) {
        const InputOption& o = inputOptions[i];
        const InputKey& key = *findInputKey(o.key);
        char value[32];
        char* const end = std::to_chars(value, value + sizeof value, inputValue(defaults, key)).ptr;
        texts[i].assign(value, static_cast<std::size_t>(end - value));
        app.add_option(o.option, texts[i],
                       std::string(key.label) + " " + o.unitLabel + " (predefinito " + texts[i] + ")")
            ->type_name(o.typeName);
    }
    app.add_option("--gas", gas, "composizione del gas: aria o scarico (predefinito aria)")
        ->type_name("aria|scarico");
    app.add_option("--file", fileName, "file dei risultati (predefinito condotto.cnd)")->type_name("NOME");
    std::string inputSet, csvDir;
    bool verify = false;
    app.add_option("--ingressi", inputSet,
                   "legge gli ingressi dal file JSON; le opzioni indicate sulla riga di comando prevalgono")
        ->type_name("FILE.json");
    app.add_option("--csv", csvDir, "scrive tracce.csv, profilo.csv (ultimo record) e campo.csv nella cartella DIR")
        ->type_name("DIR");
    app.add_flag("--verifica", verify, "stampa le verifiche fisiche del calcolo (bilanci, flusso critico, urto)");
    bool oneThread = false;
    app.add_flag("--senza-thread-scrittura", oneThread,
                 "scrive il file dei risultati nello stesso thread del calcolo (predefinito: in un secondo "
                 "thread, mentre il calcolo prosegue)");

    bool helpAsked = false;
    for (int i = 1; i < argc; ++i)
        helpAsked = helpAsked || std::string_view(argv[i]) == "-h" || std::string_view(argv[i]) == "--help" ||
                    std::string_view(argv[i]) == "--version";
    if (const std::string fault = commandLineFault(argc, argv); !fault.empty() && !helpAsked) {
        std::fprintf(stderr, "condotto-run: %s%s\n", fault.c_str(), helpHint);
        return exitRefused;
    }
    // "--name=value" as "--name" "value", so that an empty value reaches
    // the checks (it reads as 0) instead of CLI11's refusal.
    std::vector<std::string> args(argv, argv + argc);
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::size_t equals = args[i].find('=');
        if (args[i].rfind("--", 0) != 0 || equals == std::string::npos) continue;
        std::string value = args[i].substr(equals + 1);
        args[i].resize(equals);
        args.insert(args.begin() + static_cast<std::ptrdiff_t>(++i), std::move(value));
    }
    std::vector<char*> argPointers;
    for (std::string& a : args) argPointers.push_back(a.data());
    try {
        app.parse(static_cast<int>(argPointers.size()), argPointers.data());
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return exitRefused;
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
    for (std::size_t i = 0; i < std::size(inputOptions); ++i) {
        if (fromSet && app.count(inputOptions[i].option) == 0) continue;
        const std::string& text = texts[i];
        const bool blank = text.find_first_not_of(" \t") == std::string::npos;
        const std::optional<double> v = blank ? std::optional<double>(0.0) : parseNumber(text);
        if (!v) {
            std::fprintf(stderr,
                         "condotto-run: %s: il valore \"%s\" non è un numero valido. Scrivere un numero con il "
                         "punto come separatore decimale, per esempio 0.912 oppure 1.5E-3.\n",
                         inputOptions[i].option, text.c_str());
            return exitRefused;
        }
        setInputValue(inputs, *findInputKey(inputOptions[i].key), *v);
    }
    const std::optional<int> gasFlag = gasByName(gas);
    if (!gasFlag) {
        std::fprintf(stderr, "condotto-run: --gas: il gas \"%s\" non è ammesso: scegliere aria o scarico.\n",
                     gas.c_str());
        return exitRefused;
    }
    if (!fromSet || app.count("--gas") > 0) inputs.gasFlag = *gasFlag;
    if (fileName.empty()) {
        std::fprintf(stderr, "condotto-run: --file: il nome del file dei risultati è vuoto.\n");
        return exitRefused;
    }
    inputs.resultFile = fileName;
    try {
        checkInputs(inputs);
    } catch (const InputError& e) {
        std::fprintf(stderr, "condotto-run: %s\n", withOption(e).c_str());
        return exitRefused;
    }

    SummaryRecorder recorder;
    RunHistory history;
    HistoryRecorder historyRecorder(history);
    PhysicsChecker checker;
    std::vector<RunObserver*> observers = {&recorder};
    if (!csvDir.empty()) observers.push_back(&historyRecorder);
    if (verify) observers.push_back(&checker);
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    bool fileKept = true;  // the result file holds this run's records
    try {
        runSimulation(inputs, RunOptions{.observers = observers, .writerThread = !oneThread});
    } catch (const IoError& e) {
        error = e.what();
        fileKept = false;
    } catch (const std::exception& e) {
        error = e.what();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const RunSummary& summary = recorder.summary;
    if (fileKept)
        std::printf("%d record scritti in %s, ", summary.records, fileName.c_str());
    else
        std::printf("%d passi calcolati, %s non sostituito, ", summary.records, fileName.c_str());
    std::printf("%d mesh, %s, plenum finale %.6g atm e %.6g K, %.3f s%s\n", summary.meshes,
                warningsText(summary).c_str(), summary.plenumPressure, summary.plenumTemperature, seconds,
                error.empty() ? "" : ", calcolo interrotto");
    if (verify) printChecks(checker.results());
    // The inputs beside the result file, under its name: condotto.json.
    std::string outputError;
    if (fileKept && std::filesystem::is_regular_file(fileName)) {
        try {
            writeInputSet(inputs, std::filesystem::path(fileName).replace_extension(".json").string());
        } catch (const std::exception& e) {
            outputError = e.what();
        }
    }
    if (!csvDir.empty()) {
        try {
            writeCsvTables(history, csvDir);
        } catch (const std::exception& e) {
            outputError = e.what();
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
