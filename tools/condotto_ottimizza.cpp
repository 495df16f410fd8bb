// condotto-ottimizza: the inputs that answer a designer's question. Varies
// 1 to 6 input keys within bounds to minimise or maximise an objective of
// the run, or to bring it to a target; or, with --calibra, fits model inputs
// (and the time shift) to measured traces. Every evaluation goes to the
// --riepilogo table as it finishes.
//
// Exit status: 0 done; 1 an output could not be written; 2 a wrong command
// line, variable, objective or measurement file; 3 the target was not
// reached (the closest is reported); 130 stopped by Ctrl-C (the best so far
// is reported, the evaluations done are in the table).
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "analysis/measured_trace.h"
#include "analysis/objective_text.h"
#include "i18n/language.h"
#include "numeric/cpu_count.h"
#include "numeric/errors.h"
#include "numeric/translation.h"
#include "run/input_set.h"
#include "run/run_simulation.h"
#include "sweep/calibration.h"
#include "sweep/evaluation_csv.h"
#include "sweep/optimiser.h"
#include "sweep/sweep_runner.h"
#include "tools/cli_inputs.h"
#include "tools/cli_italian.h"
#include "tools/cli_measured.h"
#include "tools/cli_values.h"
#include "tools/guarded_main.h"

#ifndef CONDOTTO_VERSION
#define CONDOTTO_VERSION "0"
#endif

namespace {

constexpr const char* program = "condotto-ottimizza";

std::atomic<bool> stopRequest{false};
extern "C" void onSignal(int) { stopRequest.store(true); }

std::string g(double v) {
    if (std::isnan(v)) return coreText("condotto-ottimizza", "nessuno");
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
}

// "KEY=LOW:HIGH" or "KEY=LOW:HIGH@START".
OptimiseVariable parseVariable(const std::string& text) {
    const auto refuse = [&] {
        throw InputError(fillText(coreText("condotto-ottimizza", "--varia \"%1\": si scrive CHIAVE=MIN:MAX oppure "
                                                    "CHIAVE=MIN:MAX@PARTENZA, per esempio length_mm=2000:8000."),
                                  {text}));
    };
    const std::size_t eq = text.find('='), colon = text.find(':', eq == std::string::npos ? 0 : eq);
    if (eq == std::string::npos || colon == std::string::npos || eq == 0) refuse();
    const std::size_t at = text.find('@', colon);
    OptimiseVariable v;
    v.key = text.substr(0, eq);
    const std::optional<double> low = parseNumber(text.substr(eq + 1, colon - eq - 1));
    const std::optional<double> high = parseNumber(text.substr(colon + 1, at == std::string::npos ? std::string::npos : at - colon - 1));
    if (!low || !high) refuse();
    v.low = *low;
    v.high = *high;
    if (at != std::string::npos) {
        const std::optional<double> start = parseNumber(text.substr(at + 1));
        if (!start) refuse();
        v.start = *start;
    }
    return v;
}

std::string clock(double seconds) {
    const long long s = static_cast<long long>(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    return text;
}

// The progress line on a terminal, at most ten times a second:
// "valutazione 12/40, migliore 1.5447 atm (length_mm=1584.1), 00:00:03".
class Progress {
public:
    Progress(int total, std::vector<std::string> keys, std::string unit)
        : total_(total), keys_(std::move(keys)), unit_(std::move(unit)), terminal_(isatty(STDERR_FILENO) != 0) {}

    void update(const OptimiseEvaluation& done, const OptimiseEvaluation& best) {
        const auto now = std::chrono::steady_clock::now();
        if (!terminal_ || now - last_ < std::chrono::milliseconds(100)) return;
        last_ = now;
        std::string where;
        for (std::size_t i = 0; i < keys_.size() && i < best.values.size(); ++i)
            where += (i ? ", " : "") + keys_[i] + "=" + g(best.values[i]);
        const std::string line = fillText(coreText("condotto-ottimizza", "valutazione %1/%2, migliore %3 %4 (%5), %6"),
                                          {std::to_string(done.index + 1), std::to_string(total_), g(best.objective),
                                           unit_, where, clock(elapsed())});
        std::fprintf(stderr, "\r%s\033[K", line.c_str());
        drawn_ = true;
    }

    void finish() {
        if (drawn_) std::fprintf(stderr, "\n");
    }

    double elapsed() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }

private:
    int total_;
    std::vector<std::string> keys_;
    std::string unit_;
    bool terminal_, drawn_ = false;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now(), last_{};
};

// A label padded to 28 columns (characters), then its value.
void row(const std::string& label, const std::string& text) {
    std::string padded = label;
    std::size_t width = 0;
    for (const char c : padded) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    if (width < 28) padded.append(28 - width, ' ');
    std::printf("%s %s\n", padded.c_str(), text.c_str());
}

std::string unitText(const InputKey* key) { return key && *key->unit ? std::string(" ") + key->unit : std::string(); }

} // namespace

static int toolMain(int argc, char** argv) {
    installLanguage(languageFromEnvironment());
    std::vector<std::string> variableTexts;
    std::string objectiveText, targetText, toleranceText, methodText = "bobyqa", evaluationsText, threadsText = "0",
                                                           startsText = "4";
    bool maximise = false, minimise = false;
    std::string inputsFile, summaryFile, saveFile, measuredFile, calibrateFile, dialectName = "rfc";
    std::string shiftText;
    // Fixed inputs: every scalar key of the table, one value each.
    struct Fixed {
        const InputKey* key;
        std::string text;
    };
    std::vector<Fixed> fixed;
    for (const InputKey& key : allInputKeys) fixed.push_back({&key, ""});
    std::string gasText;

    CLI::App app(coreText("condotto-ottimizza",
                          "Cerca gli ingressi che rispondono a una domanda di progetto: varia da 1 a 6 ingressi entro "
                          "i loro limiti (--varia) per rendere minimo o massimo un obiettivo del calcolo (--obiettivo) "
                          "o per portarlo a un valore (--bersaglio); con --calibra adatta gli ingressi del modello e il "
                          "ritardo a tracce misurate. Ogni valutazione va nel riepilogo (--riepilogo). Obiettivi: "
                          "picco, minimo, valore,t=MS, arrivo, aspirazione, massa, scarto, scarto_max, con "
                          "sensore=1|2 o x=MM, da=MS, a=MS; più termini si sommano con pesi: 0.5*picco + 2*massa."),
                 program);
    italianHelp(app, program);
    app.add_option("--varia", variableTexts,
                   coreText("condotto-ottimizza", "un ingresso da variare con i suoi limiti nella sua unità, CHIAVE=MIN:MAX o "
                                     "CHIAVE=MIN:MAX@PARTENZA (ripetibile, fino a 6); con --calibra anche "
                                     "shift_ms=MIN:MAX, il ritardo delle misure"))
        ->type_name(coreText("condotto-ottimizza", "CHIAVE=LIMITI"));
    app.add_option("--obiettivo", objectiveText,
                   coreText("condotto-ottimizza", "l'obiettivo del calcolo, per esempio \"picco,sensore=2\" o "
                                     "\"aspirazione,sensore=1\" (predefinito: picco del sensore 1)"))
        ->type_name(coreText("condotto-ottimizza", "OBIETTIVO"));
    CLI::Option* maxOption = app.add_flag("--massimizza", maximise, coreText("condotto-ottimizza", "rende massimo l'obiettivo"));
    CLI::Option* minOption =
        app.add_flag("--minimizza", minimise, coreText("condotto-ottimizza", "rende minimo l'obiettivo (predefinito)"));
    CLI::Option* targetOption =
        app.add_option("--bersaglio", targetText,
                       coreText("condotto-ottimizza", "porta l'obiettivo a questo valore, nella sua unità (atm, ms, kg)"))
            ->type_name(coreText("condotto-ottimizza", "VALORE"));
    maxOption->excludes(minOption)->excludes(targetOption);
    minOption->excludes(targetOption);
    app.add_option("--tolleranza", toleranceText,
                   coreText("condotto-ottimizza", "con --bersaglio, lo scarto dal bersaglio che basta (predefinito 0.1 % del "
                                     "bersaglio, per un tempo almeno mezzo passo)"))
        ->type_name(coreText("condotto-ottimizza", "VALORE"));
    app.add_option("--metodo", methodText,
                   coreText("condotto-ottimizza", "bobyqa (locale, predefinito), cobyla (locale), direct (globale), multistart "
                                     "(globale, in parallelo)"))
        ->type_name("bobyqa|cobyla|direct|multistart");
    app.add_option("--valutazioni", evaluationsText,
                   coreText("condotto-ottimizza", "calcoli al più (predefinito 40; 60 con --calibra)"))
        ->type_name("N");
    app.add_option("--partenze", startsText,
                   coreText("condotto-ottimizza", "con multistart, le ricerche locali dopo il primo campione (predefinito 4)"))
        ->type_name("N");
    app.add_option("-j,--processi", threadsText,
                   fillText(coreText("condotto-ottimizza", "calcoli in parallelo con multistart e per l'incertezza della "
                                              "calibrazione, da 1 a %1 (predefinito, o 0: uno per CPU)"),
                            {std::to_string(maxWorkerThreads)}))
        ->type_name("N");
    app.add_option("--riepilogo", summaryFile,
                   coreText("condotto-ottimizza", "file CSV di tutte le valutazioni: ingressi, obiettivo, stato (scritto anche "
                                     "dopo un errore o Ctrl-C)"))
        ->type_name("FILE.csv");
    app.add_option("--dialetto", dialectName,
                   coreText("condotto-sweep", "forma del riepilogo: rfc (virgole, punto decimale; predefinita) o it "
                                              "(punti e virgola, virgola decimale, per un foglio di calcolo italiano)"))
        ->type_name("rfc|it");
    app.add_option("--salva", saveFile,
                   coreText("condotto-ottimizza", "scrive il file dei risultati del calcolo migliore, e accanto i suoi ingressi "
                                     "(.json)"))
        ->type_name("FILE.cnd");
    CLI::Option* measuredOption =
        app.add_option("--misure", measuredFile,
                       coreText("condotto-ottimizza", "tracce misurate (CSV) per gli obiettivi scarto e scarto_max"))
            ->type_name("MISURE.csv");
    CLI::Option* calibrateOption =
        app.add_option("--calibra", calibrateFile,
                       coreText("condotto-ottimizza", "calibrazione: adatta gli ingressi di --varia alle tracce misurate (CSV), "
                                         "ciascuna confrontata con il sensore che il nome della colonna indica"))
            ->type_name("MISURE.csv");
    calibrateOption->excludes(measuredOption);
    app.add_option("--ritardo", shiftText,
                   coreText("condotto-ottimizza", "con --misure, il ritardo delle misure rispetto al calcolo: MS, oppure MIN:MAX "
                                     "per adattarlo (predefinito 0)"))
        ->type_name(coreText("condotto-ottimizza", "MS|LIMITI"));
    MeasuredOptionTexts measuredTexts;
    addMeasuredOptions(app, measuredTexts);
    app.add_option("--ingressi", inputsFile,
                   coreText("condotto-ottimizza", "insieme di ingressi (JSON) da cui partono i valori fissi"))
        ->type_name("FILE.json");
    for (Fixed& f : fixed) {
        const InputKey& key = *f.key;
        const std::string names = key.option ? std::string(key.option) + ",--" + key.key : std::string("--") + key.key;
        const std::string unit = *key.unit ? std::string(" [") + key.unit + "]" : std::string();
        app.add_option(names, f.text,
                       fillText(coreText("condotto-ottimizza", "%1%2, valore fisso (predefinito %3)"),
                                {inputLabel(key), unit, keyDefaultText(key)}))
            ->type_name(key.whole ? "N" : coreText("condotto-ottimizza", "VALORE"))
            ->group(coreText("condotto-ottimizza", "Ingressi fissi"));
    }
    app.add_option("--gas", gasText, coreText("condotto-run", "composizione del gas: aria o scarico (predefinito aria)"))
        ->type_name("aria|scarico")
        ->group(coreText("condotto-ottimizza", "Ingressi fissi"));

    if (const int status = parseItalian(app, argc, argv); status >= 0) return status;

    const bool calibration = !calibrateFile.empty();
    RunInputs base;
    std::vector<OptimiseVariable> variables;
    Objective objective;
    OptimiseOptions options;
    std::vector<MeasuredMatch> measured;
    std::optional<CsvDialect> dialect = csvDialectByName(dialectName);
    try {
        if (!dialect)
            throw InputError(fillText(coreText("condotto-sweep", "dialetto \"%1\" sconosciuto per --dialetto: rfc o it."),
                                      {dialectName}));
        if (!inputsFile.empty()) base = readInputSet(inputsFile, base);
        for (const Fixed& f : fixed)
            if (!f.text.empty()) setInputValue(base, *f.key, optionNumber(f.text, f.key->option ? f.key->option : f.key->key));
        if (!gasText.empty()) {
            const std::optional<int> gas = gasByName(gasText);
            if (!gas)
                throw InputError(fillText(coreText("condotto-run", "--gas: il gas \"%1\" non è ammesso: scegliere aria o scarico."),
                                          {gasText}));
            base.gasFlag = *gas;
        }
        base.resultFile.clear();
        checkInputs(base);
        if (variableTexts.empty())
            throw InputError(coreText("condotto-ottimizza", "Manca --varia: indicare almeno un ingresso da variare, per esempio "
                                               "--varia length_mm=2000:8000."));
        for (const std::string& t : variableTexts) variables.push_back(parseVariable(t));
        options.method = *[&] {
            const std::optional<OptimiseMethod> m = optimiseMethodByName(methodText);
            if (!m)
                throw InputError(fillText(coreText("condotto-ottimizza", "--metodo \"%1\" sconosciuto: ammessi bobyqa, cobyla, "
                                                            "direct e multistart."),
                                          {methodText}));
            return m;
        }();
        options.maxEvaluations = evaluationsText.empty() ? (calibration ? 60 : 40)
                                                         : optionInteger(evaluationsText, "--valutazioni", 2, 1000000,
                                                                         coreText("condotto-ottimizza", "un numero intero da 2 a 1000000"));
        options.threads = optionInteger(threadsText, "-j", 0, maxWorkerThreads,
                                        fillText(coreText("condotto-sweep", "un numero intero da 0 (uno per CPU che il processo "
                                                                            "può usare) a %1"),
                                                 {std::to_string(maxWorkerThreads)}));
        options.starts = optionInteger(startsText, "--partenze", 1, 1000, coreText("condotto-ottimizza", "un numero intero da 1 a 1000"));
        if (maximise) options.goal = OptimiseGoal::maximise;
        if (!targetText.empty()) {
            options.goal = OptimiseGoal::target;
            options.target = optionNumber(targetText, "--bersaglio");
        }
        if (!toleranceText.empty()) {
            if (targetText.empty())
                throw InputError(coreText("condotto-ottimizza", "--tolleranza vale solo con --bersaglio."));
            options.targetTolerance = optionNumber(toleranceText, "--tolleranza");
            if (!(options.targetTolerance > 0))
                throw InputError(coreText("condotto-ottimizza", "--tolleranza: ammessi i valori maggiori di 0."));
        }
        if (options.goal == OptimiseGoal::target && toleranceText.empty() && !calibration)
            options.targetTolerance = defaultTargetTolerance(parseObjective(objectiveText.empty() ? "picco" : objectiveText),
                                                             base, options.target);
        const MeasuredOptions read = measuredOptionsOf(measuredTexts);
        const bool reads = calibration || !measuredFile.empty();
        if (!reads && (measuredTexts.given() || !shiftText.empty()))
            throw InputError(coreText("condotto-ottimizza", "--colonna, --unita-tempo, --unita-pressione, --relativa, --riferimento e "
                                               "--ritardo valgono solo con --misure o --calibra."));
        if (calibration) {
            if (!objectiveText.empty() || options.goal != OptimiseGoal::minimise)
                throw InputError(coreText("condotto-ottimizza", "Con --calibra l'obiettivo è lo scarto quadratico dalle misure: "
                                                   "--obiettivo, --massimizza e --bersaglio non valgono."));
            if (!shiftText.empty())
                throw InputError(coreText("condotto-ottimizza", "Con --calibra il ritardo si adatta con --varia shift_ms=MIN:MAX."));
            measured = matchBySensorName(readMeasuredTraces(calibrateFile, read));
        } else {
            objective = parseObjective(objectiveText.empty() ? "picco" : objectiveText);
            if (usesMeasured(objective) != !measuredFile.empty())
                throw InputError(measuredFile.empty()
                                     ? coreText("condotto-ottimizza", "Gli obiettivi scarto e scarto_max vogliono le misure: --misure MISURE.csv.")
                                     : coreText("condotto-ottimizza", "--misure vale solo per gli obiettivi scarto e scarto_max."));
            if (!measuredFile.empty()) {
                ShiftMode mode = ShiftMode::none;
                double given = 0, low = 0, high = 0;
                if (const std::size_t colon = shiftText.find(':'); colon != std::string::npos) {
                    mode = ShiftMode::fitted;
                    low = optionNumber(shiftText.substr(0, colon), "--ritardo") / 1e3;
                    high = optionNumber(shiftText.substr(colon + 1), "--ritardo") / 1e3;
                    if (!(low < high))
                        throw InputError(coreText("condotto-ottimizza", "--ritardo MIN:MAX: il primo deve essere minore del secondo."));
                } else if (!shiftText.empty()) {
                    mode = ShiftMode::given;
                    given = optionNumber(shiftText, "--ritardo") / 1e3;
                }
                attachMeasured(objective, readMeasuredTraces(measuredFile, read), mode, given, low, high);
            }
        }
        // The variables and the overlap of the measurements, checked before
        // the table replaces an earlier one.
        std::vector<OptimiseVariable> inputVariables;
        for (const OptimiseVariable& v : variables)
            if (!(calibration && v.key == "shift_ms")) inputVariables.push_back(v);
        checkVariables(base, inputVariables);
        if (!calibration) checkMeasuredOverlap(objective, base);
    } catch (const std::exception&) {
        std::fprintf(stderr, "%s: %s\n", program, exceptionText(std::current_exception()).c_str());
        return 2;
    }

    // The variables' keys for the table, the unit of the objective.
    std::vector<std::string> keys;
    for (const OptimiseVariable& v : variables)
        if (!(calibration && v.key == "shift_ms")) keys.push_back(v.key);
    const bool shiftColumn = calibration ? keys.size() < variables.size() : objective.shift == ShiftMode::fitted;
    const std::string unit = calibration ? "atm" : objectiveUnit(objective.kind);

    // No output over an input, nor two outputs on one file (the best run's
    // inputs go beside its result); a refusal, or a table that cannot be
    // created, ends the tool in guardedMain (status 2 or 1).
    const std::string savedInputs =
        saveFile.empty() ? std::string() : std::filesystem::path(saveFile).replace_extension(".json").string();
    for (const std::string& input : {inputsFile, calibrateFile, measuredFile})
        if (!input.empty())
            checkOutputNames(input, {{"--riepilogo", summaryFile}, {"--salva", saveFile}, {"--salva", savedInputs}});
    checkOutputNames("", {{"--riepilogo", summaryFile}, {"--salva", saveFile}, {"--salva", savedInputs}});
    std::optional<EvaluationCsvWriter> table;
    if (!summaryFile.empty()) table.emplace(summaryFile, keys, unit, shiftColumn, *dialect);

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    Progress progress(options.maxEvaluations, keys, unit);
    bool tableFailed = false;
    std::string tableError;
    std::size_t written = 0;  // rows in the table
    options.stopRequest = &stopRequest;
    options.onEvaluation = [&](const OptimiseEvaluation& done, const OptimiseEvaluation& best) {
        progress.update(done, best);
        if (!table || tableFailed) return;
        try {
            table->add(done, best);
            ++written;
        } catch (const std::exception&) {
            tableFailed = true;
            tableError = exceptionText(std::current_exception());
        }
    };
    // Commits the table on every end that evaluated something (else the
    // file keeps what it held); false with the message when it fails.
    const auto commitTable = [&]() {
        if (!table || written == 0) return true;
        if (!tableFailed) {
            try {
                table->commit();
                return true;
            } catch (const std::exception&) {
                tableError = exceptionText(std::current_exception());
            }
        }
        std::fprintf(stderr, "%s: %s\n", program, tableError.c_str());
        return false;
    };

    OptimiseResult result;
    std::optional<CalibrationResult> fit;
    try {
        if (calibration) {
            CalibrationOptions c;
            c.fit = variables;
            c.method = options.method;
            c.maxEvaluations = options.maxEvaluations;
            c.starts = options.starts;
            c.threads = options.threads;
            c.stopRequest = options.stopRequest;
            c.onEvaluation = options.onEvaluation;
            fit = calibrate(base, measured, c);
            result = fit->search;
        } else {
            result = optimiseInputs(base, objective, variables, options);
        }
    } catch (const std::exception&) {
        progress.finish();
        const std::exception_ptr e = std::current_exception();
        const bool tableOk = commitTable();
        std::fprintf(stderr, "%s: %s\n", program, exceptionText(e).c_str());
        (void)tableOk;  // its failure is said above; the status is the error's
        return isRefusedInput(e) ? 2 : 1;
    }
    progress.finish();
    const bool tableOk = commitTable();

    // The report.
    std::size_t failed = 0;
    for (const OptimiseEvaluation& e : result.evaluations) failed += !e.error.empty() && !e.stopped;
    row(coreText("condotto-ottimizza", "metodo"), optimiseMethodName(options.method));
    row(coreText("condotto-ottimizza", "valutazioni"),
        fillText(coreText("condotto-ottimizza", "%1 (%2 non riuscite), %3 s"),
                 {std::to_string(result.evaluations.size()), std::to_string(failed), g(progress.elapsed())}));
    if (!result.best) {
        std::fprintf(stderr, "%s: %s\n", program,
                     coreText("condotto-ottimizza", "nessuna valutazione ha dato un valore dell'obiettivo: controllare i limiti e "
                                       "il riepilogo.")
                         .c_str());
        return stopRequest.load() ? 130 : 1;
    }
    const OptimiseEvaluation& best = result.evaluations[*result.best];
    if (fit) {
        for (const FittedValue& v : fit->fitted) {
            const InputKey* key = findInputKey(v.key);
            const std::string u = key ? unitText(key) : std::string(" ms");
            row(v.key, std::isnan(v.uncertainty) ? g(v.value) + u : g(v.value) + " ± " + g(v.uncertainty) + u);
        }
        row(coreText("condotto-ottimizza", "scarto quadratico medio"),
            fillText(coreText("condotto-ottimizza", "%1 atm = %2 kPa su %3 campioni"),
                     {g(fit->residualRms), g(fit->residualRms * 101.325), std::to_string(fit->samples)}));
    } else {
        for (std::size_t i = 0; i < keys.size(); ++i) row(keys[i], g(best.values[i]) + unitText(findInputKey(keys[i])));
        row(coreText("condotto-ottimizza", "obiettivo"), g(best.objective) + (unit.empty() ? "" : " " + unit));
        if (!std::isnan(best.shift)) row(coreText("condotto-ottimizza", "ritardo delle misure"), g(best.shift * 1e3) + " ms");
    }
    int status = 0;
    if (options.goal == OptimiseGoal::target && !result.targetReached) {
        std::fprintf(stderr, "%s: %s\n", program,
                     fillText(coreText("condotto-ottimizza", "bersaglio %1 %2 non raggiunto entro i limiti: il valore più vicino è %3 "
                                                "%2, dato dagli ingressi qui sopra."),
                              {g(options.target), unit, g(best.objective)})
                         .c_str());
        status = 3;
    }
    if (!saveFile.empty()) {
        try {
            std::vector<const InputKey*> fitted;
            for (const std::string& k : keys) fitted.push_back(findInputKey(k));
            RunInputs bestInputs = fit ? fit->inputs : inputsWith(base, fitted, best.values);
            bestInputs.resultFile = saveFile;
            runSimulation(bestInputs);
            writeInputSet(bestInputs, std::filesystem::path(saveFile).replace_extension(".json").string());
            row(coreText("condotto-ottimizza", "calcolo migliore"), saveFile);
        } catch (const std::exception&) {
            std::fprintf(stderr, "%s: %s\n", program, exceptionText(std::current_exception()).c_str());
            return 1;
        }
    }
    if (result.stopped || stopRequest.load()) {
        std::fprintf(stderr, "%s: %s\n", program,
                     fillText(coreText("condotto-ottimizza", "interrotto dopo %1 valutazioni: il migliore finora è qui sopra."),
                              {std::to_string(result.evaluations.size())})
                         .c_str());
        return 130;
    }
    if (!tableOk) return 1;
    return status;
}

int main(int argc, char** argv) {
    return guardedMain(program, [&] { return toolMain(argc, argv); });
}
