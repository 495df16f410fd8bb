// condotto-run: one simulation without the window, from the window's six
// inputs in the window's units (litres, millimetres, pressure ratio "bar").
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "duct/warning.h"
#include "numeric/errors.h"
#include "run/number_syntax.h"
#include "run/run_simulation.h"

namespace {

// Counts the solver's warnings for the summary line.
struct WarningCounter final : WarningSink {
    long long count = 0;
    void warn(WarningKind) override { ++count; }
};

// One numeric input: its option, its text (the window's initial text by
// default) and the factor that turns it into SI units.
struct Input {
    const char* option;
    const char* unit;
    const char* help;
    std::string text;
    double toSi;
    double value = 0.0;
};

std::string italianFailure(const CLI::App*, const CLI::Error& e) {
    std::string what = e.what();
    std::string message = "Riga di comando non valida";
    if (dynamic_cast<const CLI::ExtrasError*>(&e))
        message = "Argomenti non riconosciuti";
    else if (dynamic_cast<const CLI::ArgumentMismatch*>(&e))
        message = "Un'opzione non ha il valore richiesto";
    else if (dynamic_cast<const CLI::ValidationError*>(&e))
        message = "Valore non ammesso";
    return "condotto-run: " + message + " (" + e.get_name() + "). Usare --help per l'elenco delle opzioni.\n";
}

} // namespace

int main(int argc, char** argv) {
    Input inputs[] = {
        {"--volume", "LITRI", "volume del plenum [litri]", "0.912", 1000.0},
        {"--lunghezza", "MM", "lunghezza del condotto [mm]", "5000", 1000.0},
        {"--diametro", "MM", "diametro del condotto [mm]", "25", 1000.0},
        {"--pressione", "BAR", "pressione iniziale nel plenum [bar]", "2", 1.0},
        {"--sensore1", "MM", "posizione primo sensore [mm]", "100", 1000.0},
        {"--sensore2", "MM", "posizione secondo sensore [mm]", "3000", 1000.0},
    };
    std::string gas = "aria";
    std::string fileName = "condotto.cnd";

    CLI::App app("Simula la propagazione di onde di pressione lungo un condotto collegato a un plenum "
                 "attraverso una valvola, e scrive la storia del calcolo nel file dei risultati.",
                 "condotto-run");
    app.set_help_flag("-h,--help", "mostra questo aiuto ed esce");
    app.get_formatter()->label("Usage", "Uso");
    app.get_formatter()->label("OPTIONS", "OPZIONI");
    app.get_formatter()->label("REQUIRED", "OBBLIGATORIA");
    app.failure_message(italianFailure);
    for (Input& in : inputs)
        app.add_option(in.option, in.text, std::string(in.help) + " (predefinito " + in.text + ")")
            ->type_name(in.unit);
    app.add_option("--gas", gas, "composizione del gas: aria o scarico (predefinito aria)")
        ->type_name("aria|scarico");
    app.add_option("--file", fileName, "file dei risultati (predefinito condotto.cnd)")->type_name("NOME");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return 2;
    }

    // Every value is checked before anything is created: a refused input
    // leaves the result file as it was.
    for (Input& in : inputs) {
        const bool blank = in.text.find_first_not_of(" \t") == std::string::npos;
        const std::optional<double> v = blank ? std::optional<double>(0.0) : parseNumber(in.text);
        if (!v) {
            std::fprintf(stderr, "condotto-run: il valore \"%s\" di %s non è un numero.\n", in.text.c_str(),
                         in.option);
            return 2;
        }
        in.value = *v / in.toSi;
    }
    if (gas != "aria" && gas != "scarico") {
        std::fprintf(stderr, "condotto-run: il gas \"%s\" non è ammesso: scegliere aria o scarico.\n", gas.c_str());
        return 2;
    }
    if (fileName.empty()) {
        std::fprintf(stderr, "condotto-run: il nome del file dei risultati è vuoto.\n");
        return 2;
    }

    WarningCounter warnings;
    const WarningScope warningScope(&warnings);
    const auto start = std::chrono::steady_clock::now();
    RunSummary summary;
    try {
        runSimulation(fileName, gas == "aria" ? 1 : 0, inputs[0].value, inputs[2].value, inputs[1].value,
                      inputs[3].value, inputs[4].value, inputs[5].value, summary);
    } catch (const InputError& e) {
        std::fprintf(stderr, "condotto-run: %s\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "condotto-run: %s\n", e.what());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d record scritti in %s, %d mesh, %lld avvisi acustici, plenum finale %.6g bar e %.6g K, "
                "%.3f s\n",
                summary.records, fileName.c_str(), summary.meshes, warnings.count, summary.plenumPressure,
                summary.plenumTemperature, seconds);
    return 0;
}
