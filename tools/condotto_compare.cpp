// condotto-compare: one pressure trace of a result file against the same
// trace of another result file or against measured traces (CSV), as a table
// of differences, peaks, the time shift and the arrival of the first front.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "analysis/compare.h"
#include "analysis/measured_trace.h"
#include "i18n/language.h"
#include "numeric/errors.h"
#include "numeric/translation.h"
#include "run/input_set.h"
#include "run/duct_history.h"
#include "run/run_history.h"
#include "tools/cli_italian.h"
#include "tools/cli_measured.h"
#include "tools/cli_values.h"
#include "tools/guarded_main.h"

namespace {

constexpr const char* program = "condotto-compare";

bool isResultFile(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext != ".csv" && ext != ".txt";
}

// The chosen trace of a result file: a sensor, or the pressure at a position [mm].
Trace runTrace(const RunHistory& h, const std::string& path, int sensor, double positionMm, bool atPosition) {
    Trace t;
    t.time = h.time;
    if (atPosition) {
        checkDuctPosition(h, positionMm, "--posizione");
        h.traceAt(Quantity::pLeft, positionMm, t.value);
        t.name = fillText(coreText("condotto-compare", "%1 a %2 mm"), {path, shortestText(positionMm)});
    } else {
        t.value = sensor == 2 ? h.sensor2 : h.sensor1;
        t.name = fillText(coreText("condotto-compare", "%1, sensore %2"), {path, std::to_string(sensor)});
    }
    return t;
}

// The plenum pressure a run started from: the input set written beside the
// result file when there is one, else the plenum pressure after step 1.
double startPressure(const RunHistory& h, const std::string& path) {
    const std::filesystem::path inputs = std::filesystem::path(path).replace_extension(".json");
    std::error_code ec;
    if (std::filesystem::is_regular_file(inputs, ec)) {
        try {
            return readInputSet(inputs.string()).pressure;
        } catch (const CondottoError&) {
        }
    }
    return h.plenumPressure.empty() ? 1.0 : h.plenumPressure.front();
}

// A label padded to 34 columns (characters, not bytes), then its value.
void row(const char* label, const std::string& text) {
    std::string padded = coreText("condotto-compare", label);
    std::size_t width = 0;
    for (const char c : padded) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    if (width < 34) padded.append(34 - width, ' ');
    std::printf("%s %s\n", padded.c_str(), text.c_str());
}

std::string g(double v, const char* unit) {
    if (std::isnan(v)) return coreText("condotto-compare", "nessuno");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6g %s", v, unit);
    return buf;
}

// How a measured column met its trace of A: the sensor its name points to,
// or the one the options chose.
struct Pairing {
    int sensor = 1;
    std::string text;  // the table's row; empty for a result file as B
};

void printComparison(const Trace& a, const Trace& b, const TraceComparison& c, const Pairing& pairing) {
    std::printf("A: %s\nB: %s\n", a.name.c_str(), b.name.c_str());
    if (!pairing.text.empty()) row(CORE_TEXT_NOOP("condotto-compare", "abbinamento"), pairing.text);
    const auto at = [](const std::string& value, const std::string& time) {
        return fillText(coreText("condotto-compare", "%1 a %2"), {value, time});
    };
    row(CORE_TEXT_NOOP("condotto-compare", "tratto comune"),
        fillText(coreText("condotto-compare", "%1 .. %2 (%3 campioni di A)"),
                 {g(c.overlapStart * 1e3, "ms"), g(c.overlapEnd * 1e3, "ms"), std::to_string(c.samples)}));
    row(CORE_TEXT_NOOP("condotto-compare", "scarto quadratico medio (B - A)"), g(c.rmsDifference, "atm"));
    row(CORE_TEXT_NOOP("condotto-compare", "scarto quadratico senza ritardo"),
        fillText(coreText("condotto-compare", "%1 (ritardo tolto, su %2 campioni di A)"),
                 {g(c.alignedRmsDifference, "atm"), std::to_string(c.alignedSamples)}));
    row(CORE_TEXT_NOOP("condotto-compare", "scarto massimo |B - A|"),
        at(g(c.maxDifference, "atm"), g(c.maxDifferenceTime * 1e3, "ms")));
    row(CORE_TEXT_NOOP("condotto-compare", "picco di A"), at(g(c.peakA, "atm"), g(c.peakTimeA * 1e3, "ms")));
    row(CORE_TEXT_NOOP("condotto-compare", "picco di B"), at(g(c.peakB, "atm"), g(c.peakTimeB * 1e3, "ms")));
    char steps[32], ms[32], correlation[32];
    std::snprintf(steps, sizeof steps, "%+d", c.shiftSteps);
    std::snprintf(ms, sizeof ms, "%+.6g", c.shift * 1e3);
    std::snprintf(correlation, sizeof correlation, "%.6f", c.correlation);
    row(CORE_TEXT_NOOP("condotto-compare", "ritardo di B rispetto ad A"),
        fillText(coreText("condotto-compare", "%1 passi = %2 ms (correlazione %3)"), {steps, ms, correlation}));
    char fractionSteps[32], fractionMs[32];
    std::snprintf(fractionSteps, sizeof fractionSteps, "%+.3f", c.shiftStepsFraction);
    std::snprintf(fractionMs, sizeof fractionMs, "%+.6g", c.fractionalShift * 1e3);
    row(CORE_TEXT_NOOP("condotto-compare", "ritardo a frazione di passo"),
        fillText(coreText("condotto-compare", "%1 passi = %2 ms (interpolazione parabolica del picco)"),
                 {fractionSteps, fractionMs}));
    row(CORE_TEXT_NOOP("condotto-compare", "arrivo del primo fronte in A"), g(c.arrivalA * 1e3, "ms"));
    row(CORE_TEXT_NOOP("condotto-compare", "arrivo del primo fronte in B"), g(c.arrivalB * 1e3, "ms"));
}

} // namespace

static int toolMain(int argc, char** argv) {
    installLanguage(languageFromEnvironment());
    std::string fileA, fileB;
    std::string duct;  // --condotto: a duct of a system's results
    std::string sensorText = "1";
    std::string positionText;

    CLI::App app(coreText("condotto-compare",
                          "Confronta una traccia di pressione di un file dei risultati con la stessa traccia di un "
                          "altro file dei risultati o con tracce misurate (CSV con una colonna del tempo e colonne di "
                          "pressione, separate da virgola o da punto e virgola)."),
                 program);
    italianHelp(app, program);
    app.add_option("A", fileA, coreText("condotto-compare", "file dei risultati di riferimento (.cnd)"))->required()->type_name("A.cnd");
    app.add_option("B", fileB, coreText("condotto-compare", "secondo file dei risultati, o file di misure (.csv)"))
        ->required()
        ->type_name(coreText("condotto-compare", "B.cnd|MISURE.csv"));
    CLI::Option* sensorOption =
        app.add_option("--sensore", sensorText, coreText("condotto-compare", "traccia del sensore 1 o 2 (predefinito 1)"))->type_name("1|2");
    app.add_option("--condotto", duct,
                   coreText("condotto-compare", "il condotto NOME dei risultati di un sistema, in A e in B (predefinito il primo)"))
        ->type_name(coreText("condotto-compare", "NOME"));
    CLI::Option* positionOption =
        app.add_option("--posizione", positionText, coreText("condotto-compare", "traccia della pressione alla posizione MM [mm] dalla valvola"))
            ->type_name("MM");
    sensorOption->excludes(positionOption);
    MeasuredOptionTexts measuredTexts;
    addMeasuredOptions(app, measuredTexts);

    if (const int status = parseItalian(app, argc, argv); status >= 0) return status;

    MeasuredOptions options;
    try {
        options = measuredOptionsOf(measuredTexts);
    } catch (const InputError& e) {
        std::fprintf(stderr, "%s: %s\n", program, e.what());
        return 2;
    }
    const bool measured = !isResultFile(fileB);
    if (!measured && measuredTexts.given()) {
        std::fprintf(stderr, "%s: %s\n", program,
                     coreText("condotto-compare", "--colonna, --unita-tempo, --unita-pressione, --relativa e "
                                                  "--riferimento valgono solo per un file di misure (.csv).")
                         .c_str());
        return 2;
    }
    const bool atPosition = positionOption->count() > 0;
    double position = 0;
    int sensor = 1;
    try {
        sensor = optionInteger(sensorText, "--sensore", 1, 2, coreText("condotto-compare", "1 oppure 2"));
        if (atPosition) position = optionNumber(positionText, "--posizione");
    } catch (const InputError& e) {
        std::fprintf(stderr, "%s: %s\n", program, e.what());
        return 2;
    }

    try {
        // B is read on a second thread while A is read here: reading the
        // files is most of the work.
        std::vector<std::string> notes;
        std::future<std::vector<Trace>> readB = std::async(std::launch::async, [&] {
            if (measured) return readMeasuredTraces(fileB, options, &notes);
            return std::vector<Trace>{runTrace(readDuctHistory(fileB, duct), fileB, sensor, position, atPosition)};
        });
        std::optional<RunHistory> a;
        try {
            a = readDuctHistory(fileA, duct);
        } catch (...) {
            readB.wait();
            throw;
        }
        const double p = startPressure(*a, fileA);
        std::vector<Trace> others = readB.get();
        // Each measured column meets the sensor its name points to (p2,
        // "sensore 2"), else the first; --sensore and --posizione choose
        // for every column.
        const bool told = sensorOption->count() > 0 || atPosition;
        std::vector<Pairing> pairings(others.size());
        for (std::size_t j = 0; j < others.size(); ++j) {
            if (!measured) {
                pairings[j].sensor = sensor;
                continue;
            }
            const std::string columnText = fillText(coreText("condotto-compare", "colonna \"%1\""), {others[j].name});
            const std::optional<int> named = sensorNamedBy(others[j].name);
            if (atPosition)
                pairings[j].text = fillText(coreText("condotto-compare", "%1 con la pressione a %2 mm (--posizione)"),
                                            {columnText, shortestText(position)});
            else if (told)
                pairings[j] = {sensor, fillText(coreText("condotto-compare", "%1 con il sensore %2 (--sensore)"),
                                                {columnText, std::to_string(sensor)})};
            else if (named)
                pairings[j] = {*named, fillText(coreText("condotto-compare", "%1 con il sensore %2 (dal nome della "
                                                                             "colonna)"),
                                                {columnText, std::to_string(*named)})};
            else
                pairings[j].text = fillText(coreText("condotto-compare", "%1 con il sensore 1 (il nome non indica "
                                                                         "un sensore)"),
                                            {columnText});
            others[j].name = fillText(coreText("condotto-compare", "%1, colonna %2"), {fileB, others[j].name});
        }
        std::vector<TraceComparison> results;
        std::vector<const Trace*> paired;
        std::optional<Trace> sensorTraces[2];  // A's trace of each sensor, made when first needed
        for (std::size_t j = 0; j < others.size(); ++j) {
            std::optional<Trace>& traceA = sensorTraces[pairings[j].sensor - 1];
            if (!traceA) traceA = runTrace(*a, fileA, pairings[j].sensor, position, atPosition);
            results.push_back(compareTraces(*traceA, others[j], p));
            paired.push_back(&*traceA);
        }
        for (const std::string& note : notes)
            std::printf("%s\n", fillText(coreText("condotto-compare", "nota: %1"), {note}).c_str());
        if (!notes.empty()) std::printf("\n");
        for (std::size_t j = 0; j < others.size(); ++j) {
            if (j) std::printf("\n");
            printComparison(*paired[j], others[j], results[j], pairings[j]);
        }
    } catch (const InputError& e) {
        std::fprintf(stderr, "%s: %s\n", program, e.what());
        return 2;
    } catch (const std::exception&) {
        std::fprintf(stderr, "%s: %s\n", program, exceptionText(std::current_exception()).c_str());
        return 1;
    }
    return 0;
}

int main(int argc, char** argv) {
    return guardedMain("condotto-compare", [&] { return toolMain(argc, argv); });
}
