// condotto-export: the content of a result file as CSV tables (time traces,
// the duct profile at one instant, the whole position-time field).
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/csv_export.h"
#include "i18n/language.h"
#include "numeric/errors.h"
#include "numeric/translation.h"
#include "run/run_history.h"
#include "tools/cli_italian.h"

namespace {

constexpr const char* program = "condotto-export";

bool parseMs(const std::string& text, double& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && ptr == end && std::isfinite(value);
}

} // namespace

int main(int argc, char** argv) {
    installLanguage(languageFromEnvironment());
    std::string input, traces, field;
    std::vector<std::string> profile;
    std::vector<double> probes;

    CLI::App app(coreText("condotto-export",
                          "Esporta in tabelle CSV (separatore virgola, punto decimale, tempi in ms, posizioni in mm) "
                          "ciò che un file dei risultati contiene."),
                 program);
    italianHelp(app, program);
    app.add_option("FILE", input, coreText("condotto-export", "file dei risultati da leggere (.cnd)"))->required()->type_name("FILE.cnd");
    app.add_option("--tracce", traces, coreText("condotto-export", "scrive le tracce nel tempo: plenum, sensori e sonde"))->type_name("OUT.csv");
    app.add_option("--profilo", profile,
                   coreText("condotto-export",
                            "scrive il profilo lungo il condotto di ogni grandezza al record più vicino a T_MS [ms]"))
        ->expected(2)
        ->type_name("T_MS OUT.csv");
    app.add_option("--campo", field, coreText("condotto-export", "scrive l'intero campo posizione-tempo, una riga per mesh e passo"))
        ->type_name("OUT.csv");
    app.add_option("--sonda", probes, coreText("condotto-export", "aggiunge alle tracce la pressione alla posizione MM [mm] (ripetibile)"))
        ->type_name("MM");

    if (const int status = parseItalian(app, argc, argv); status >= 0) return status;

    double profileMs = 0;
    if (!profile.empty() && !parseMs(profile[0], profileMs)) {
        std::fprintf(stderr, "%s: %s\n", program,
                     fillText(coreText("condotto-export", "il tempo \"%1\" di --profilo non è un numero (ms, punto "
                                                          "decimale)."),
                              {profile[0]})
                         .c_str());
        return 2;
    }
    if (traces.empty() && profile.empty() && field.empty()) {
        std::fprintf(stderr, "%s: %s\n", program,
                     coreText("condotto-export", "nessuna uscita richiesta: indicare --tracce, --profilo o --campo.")
                         .c_str());
        return 2;
    }
    if (!probes.empty() && traces.empty()) {
        std::fprintf(stderr, "%s: %s\n", program, coreText("condotto-export", "--sonda vale solo con --tracce.").c_str());
        return 2;
    }

    try {
        const RunHistory history = readHistory(input);
        if (!traces.empty()) writeTracesCsv(history, traces, probes);
        if (!profile.empty()) {
            const int k = history.recordNearest(profileMs / 1000.0);
            writeProfileCsv(history, k, profile[1]);
            // On stderr: the table itself may go to stdout (/dev/stdout).
            char ms[32];
            std::snprintf(ms, sizeof ms, "%.6g", history.time[k] * 1000.0);
            std::fprintf(stderr, "%s: %s\n", program,
                         fillText(coreText("condotto-export", "profilo al record %1, t = %2 ms"),
                                  {std::to_string(k + 1), ms})
                             .c_str());
        }
        if (!field.empty()) writeFieldCsv(history, field);
        if (history.truncated)
            std::fprintf(stderr, "%s: %s\n", program,
                         fillText(coreText("condotto-export",
                                           "il file \"%1\" termina dentro un record: esportati i %2 record completi."),
                                  {input, std::to_string(history.steps)})
                             .c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", program, e.what());
        return 1;
    }
    return 0;
}
