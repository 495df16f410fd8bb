// condotto-export: the content of a result file as CSV tables (time traces,
// the duct profile at one instant, the whole position-time field) and, in
// the build with the window, as pictures of the window's views (PNG, SVG,
// PDF) and as the duct animation, one PNG per record. The pictures are
// drawn offscreen unless QT_QPA_PLATFORM asks for a display.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "analysis/csv_export.h"
#include "analysis/spectrum.h"
#include "i18n/language.h"
#include "numeric/errors.h"
#include "numeric/translation.h"
#include "run/duct_history.h"
#include "run/run_history.h"
#include "tools/cli_italian.h"
#include "tools/cli_values.h"
#include "tools/guarded_main.h"

#ifdef CONDOTTO_PICTURES
#include <QApplication>

#include "i18n/window_language.h"
#include "ui/picture_tool.h"
#include "ui/view_pictures.h"
#endif

namespace {

constexpr const char* program = "condotto-export";

// A time in ms in the syntax of condotto-run's inputs (" 2 ", "+2", "1e1").
bool parseMs(const std::string& text, double& value) {
    const std::optional<double> v = parseNumber(text);
    if (v) value = *v;
    return v.has_value();
}

struct PictureOptions {
    std::vector<std::string> picture;  // VIEW OUT
    std::string animation;             // DIR
    std::string timeMs, quantity;
    std::string strideText = "1";
    int stride = 1;
    bool wanted() const { return !picture.empty() || !animation.empty(); }
};

#ifdef CONDOTTO_PICTURES
bool isVideoName(const std::string& name) {
    return name.size() > 4 && QString::fromStdString(name.substr(name.size() - 4)).toLower() == ".mp4";
}

// --animazione DIR writes the frames; --animazione OUT.mp4 the video, through
// ffmpeg when it is on PATH, else the frames in OUT_fotogrammi and the
// command that makes the video of them.
void writeAnimation(const PictureJob& job, const PictureOptions& o) {
    const QString out = QString::fromStdString(o.animation);
    if (!isVideoName(o.animation)) {
        const int frames = writeDuctAnimation(job, out, o.stride);
        std::fprintf(stderr, "%s: %s\n", program,
                     fillText(frames == 1 ? coreText("condotto-export", "%1 fotogramma scritto in %2; il video (MP4) con: %3")
                                         : coreText("condotto-export", "%1 fotogrammi scritti in %2; il video (MP4) con: %3"),
                              {std::to_string(frames), o.animation,
                               videoCommand(out, QStringLiteral("condotto.mp4")).toStdString()})
                         .c_str());
        return;
    }
    const QString framesDir = out.left(out.size() - 4) + QStringLiteral("_fotogrammi");
    const VideoOutcome v = writeDuctVideo(job, out, o.stride, findFfmpeg(), framesDir);
    if (v.written) {
        std::fprintf(stderr, "%s: %s\n", program,
                     fillText(v.frames == 1
                                  ? coreText("condotto-export", "video di %1 fotogramma (%2 al secondo) scritto in %3")
                                  : coreText("condotto-export", "video di %1 fotogrammi (%2 al secondo) scritto in %3"),
                              {std::to_string(v.frames), std::to_string(videoFrameRate), o.animation})
                         .c_str());
        return;
    }
    std::fprintf(stderr, "%s: %s\n", program,
                 fillText(v.frames == 1
                              ? coreText("condotto-export", "ffmpeg non trovato: %1 fotogramma scritto in %2; il video con: %3")
                              : coreText("condotto-export", "ffmpeg non trovato: %1 fotogrammi scritti in %2; il video con: %3"),
                          {std::to_string(v.frames), framesDir.toStdString(), videoCommand(framesDir, out).toStdString()})
                     .c_str());
}

int writePictures(const std::string& input, const PictureOptions& o, double timeMs, bool hasTime) {
    PictureJob job;
    job.resultFile = QString::fromStdString(input);
    if (hasTime) job.timeMs = timeMs;
    if (!o.quantity.empty()) {
        const auto q = shownQuantityByName(o.quantity);
        if (!q) {
            std::fprintf(stderr, "%s: %s\n", program,
                         fillText(coreText("condotto-export", "grandezza \"%1\" sconosciuta: pressione, temperatura, "
                                                              "velocita, mach o purezza."),
                                  {o.quantity})
                             .c_str());
            return 2;
        }
        job.quantity = *q;
    }
    if (!o.picture.empty()) {
        const auto view = pictureViewByName(o.picture[0]);
        if (!view) {
            std::fprintf(stderr, "%s: %s\n", program,
                         fillText(coreText("condotto-export",
                                           "vista \"%1\" sconosciuta per --immagine: tempo, condotto o mappa."),
                                  {o.picture[0]})
                             .c_str());
            return 2;
        }
        job.view = *view;
        // An extension that names no picture format is a wrong command line,
        // refused before the result file is read.
        if (!pictureFormatOf(QString::fromStdString(o.picture[1]))) {
            std::fprintf(stderr, "%s: %s\n", program,
                         fillText(coreText("condotto-export", "Formato d'immagine non riconosciuto in \"%1\": usare "
                                                              "l'estensione .png, .svg o .pdf."),
                                  {o.picture[1]})
                             .c_str());
            return 2;
        }
    }
    // Without a display the window draws offscreen.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int argc = 1;
    char name[] = "condotto-export";
    char* argv[] = {name, nullptr};
    // Qt's notes on the platform (no runtime directory, no window manager)
    // are no concern of a picture: only its errors reach stderr.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    QApplication application(argc, argv);
    // The charts' texts through tr(): the language chosen at start, now
    // that an application can hold the translator.
    installWindowLanguage(installedLanguage());
    try {
        if (!o.picture.empty()) writePicture(job, QString::fromStdString(o.picture[1]));
        if (!o.animation.empty()) writeAnimation(job, o);
    } catch (const std::exception&) {
        std::fprintf(stderr, "%s: %s\n", program, exceptionText(std::current_exception()).c_str());
        return 1;
    }
    return 0;
}
#endif

// The spectrum's table, and on stderr its highest peaks beside the duct's
// quarter-wave resonances (closed at the shut valve, open at the far end).
void writeSpectrum(const RunHistory& history, SpectrumSource source, const std::string& path, CsvDialect dialect) {
    const Spectrum s = historySpectrum(history, source);
    writeSpectrumCsv(s, "atm", path, dialect);
    char line[96];
    std::string peaks;
    for (const SpectrumPeak& p : spectrumPeaks(s, 5)) {
        std::snprintf(line, sizeof line, "%s%.4g Hz %.4g atm", peaks.empty() ? "" : "; ", p.frequency, p.amplitude);
        peaks += line;
    }
    std::string resonances;
    const double a = meanSoundSpeed(history, 0, history.steps - 1);
    const std::vector<double> f = resonanceFrequencies(a, history.dx * history.nMesh, DuctEnds::openClosed,
                                                       s.frequency.empty() ? 0.0 : s.frequency.back());
    for (std::size_t n = 0; n < std::min<std::size_t>(f.size(), 5); ++n) {
        std::snprintf(line, sizeof line, "%s%.4g", resonances.empty() ? "" : ", ", f[n]);
        resonances += line;
    }
    std::snprintf(line, sizeof line, "%.4g", s.binWidth);
    std::fprintf(stderr, "%s: %s\n", program,
                 fillText(coreText("condotto-export", "spettro (risoluzione %1 Hz), picchi: %2"),
                          {line, peaks.empty() ? "-" : peaks})
                     .c_str());
    if (!resonances.empty()) {
        std::snprintf(line, sizeof line, "%.1f", a);
        std::fprintf(stderr, "%s: %s\n", program,
                     fillText(coreText("condotto-export", "risonanze a un quarto d'onda (a = %1 m/s): %2 Hz"),
                              {line, resonances})
                         .c_str());
    }
}

} // namespace

static int toolMain(int argc, char** argv) {
    installLanguage(languageFromEnvironment());
    std::string input, traces, field;
    std::string duct;  // --condotto: a duct of a system's results
    std::vector<std::string> profile;
    std::vector<std::string> probeTexts;

    CLI::App app(coreText("condotto-export",
                          "Esporta in tabelle CSV (separatore virgola, punto decimale, tempi in ms, posizioni in mm) "
                          "ciò che un file dei risultati contiene."),
                 program);
    italianHelp(app, program);
    app.add_option("FILE", input, coreText("condotto-export", "file dei risultati da leggere (.cnd)"))
        ->required()
        ->type_name("FILE.cnd");
    app.add_option("--tracce", traces, coreText("condotto-export", "scrive le tracce nel tempo: plenum, sensori e sonde"))
        ->type_name("OUT.csv");
    app.add_option("--profilo", profile,
                   coreText("condotto-export",
                            "scrive il profilo lungo il condotto di ogni grandezza al record più vicino a T_MS [ms]"))
        ->expected(2)
        ->type_name("T_MS OUT.csv");
    app.add_option("--campo", field,
                   coreText("condotto-export", "scrive l'intero campo posizione-tempo, una riga per mesh e passo"))
        ->type_name("OUT.csv");
    std::vector<std::string> spectrum;
    app.add_option("--spettro", spectrum,
                   coreText("condotto-export", "scrive lo spettro d'ampiezza (finestra di Hann) della traccia di "
                                               "sensore1, sensore2 o della pressione alla posizione MM [mm]; i picchi "
                                               "su stderr"))
        ->expected(2)
        ->type_name(coreText("condotto-export", "TRACCIA OUT.csv"));
    app.add_option("--condotto", duct,
                   coreText("condotto-export", "il condotto NOME dei risultati di un sistema (predefinito il primo)"))
        ->type_name(coreText("condotto-export", "NOME"));
    app.add_option("--sonda", probeTexts,
                   coreText("condotto-export", "aggiunge alle tracce la pressione alla posizione MM [mm] (ripetibile)"))
        ->type_name("MM");

    std::string dialectName = "rfc";
    app.add_option("--dialetto", dialectName,
                   coreText("condotto-export", "forma delle tabelle CSV: rfc (virgole, punto decimale; predefinita) o "
                                               "it (punti e virgola, virgola decimale, per un foglio di calcolo "
                                               "italiano)"))
        ->type_name("rfc|it");

    PictureOptions pictures;
    app.add_option("--immagine", pictures.picture,
                   coreText("condotto-export", "salva l'immagine di una vista (tempo, condotto o mappa) in PNG, SVG o "
                                               "PDF secondo l'estensione"))
        ->expected(2)
        ->type_name(coreText("condotto-export", "VISTA OUT"));
    app.add_option("--animazione", pictures.animation,
                   coreText("condotto-export", "scrive l'animazione del condotto, un PNG per record: "
                                               "DIR/frame_00001.png, ...; con un nome che termina in .mp4 il video, "
                                               "attraverso ffmpeg"))
        ->type_name("DIR|OUT.mp4");
    app.add_option("--tempo", pictures.timeMs,
                   coreText("condotto-export", "istante [ms] del grafico del condotto e della mappa (il record più "
                                               "vicino; predefinito l'ultimo)"))
        ->type_name("T_MS");
    app.add_option("--grandezza", pictures.quantity,
                   coreText("condotto-export", "grandezza del grafico del condotto e della mappa: pressione, "
                                               "temperatura, velocita, mach, purezza"))
        ->type_name(coreText("condotto-run", "NOME"));
    app.add_option("--passo", pictures.strideText,
                   coreText("condotto-export", "con --animazione, un fotogramma ogni N record (predefinito 1)"))
        ->type_name("N");

    if (const int status = parseItalian(app, argc, argv); status >= 0) return status;

    const std::optional<CsvDialect> dialect = csvDialectByName(dialectName);
    if (!dialect) {
        std::fprintf(stderr, "%s: %s\n", program,
                     fillText(coreText("condotto-export", "dialetto \"%1\" sconosciuto per --dialetto: rfc o it."),
                              {dialectName})
                         .c_str());
        return 2;
    }
    try {
        pictures.stride = optionInteger(pictures.strideText, "--passo", 1, 1'000'000'000);
    } catch (const InputError& e) {
        std::fprintf(stderr, "%s: %s\n", program, e.what());
        return 2;
    }
    double profileMs = 0;
    if (!profile.empty() && !parseMs(profile[0], profileMs)) {
        std::fprintf(stderr, "%s: %s\n", program,
                     fillText(coreText("condotto-export", "il tempo \"%1\" di --profilo non è un numero (ms, punto "
                                                          "decimale)."),
                              {profile[0]})
                         .c_str());
        return 2;
    }
    SpectrumSource spectrumSource;
    if (!spectrum.empty()) {
        if (spectrum[0] == "sensore1" || spectrum[0] == "sensore2") {
            spectrumSource.sensor = spectrum[0] == "sensore1" ? 1 : 2;
        } else if (const std::optional<double> x = parseNumber(spectrum[0])) {
            spectrumSource = {0, *x};
        } else {
            std::fprintf(stderr, "%s: %s\n", program,
                         fillText(coreText("condotto-export", "traccia \"%1\" sconosciuta per --spettro: sensore1, "
                                                              "sensore2 o una posizione in mm."),
                                  {spectrum[0]})
                             .c_str());
            return 2;
        }
    }
    if (traces.empty() && profile.empty() && field.empty() && spectrum.empty() && !pictures.wanted()) {
        std::fprintf(stderr, "%s: %s\n", program,
                     coreText("condotto-export", "nessuna uscita richiesta: indicare --tracce, --profilo, --campo, "
                                                 "--spettro, --immagine o --animazione.")
                         .c_str());
        return 2;
    }
    double pictureMs = 0;
    if (!pictures.timeMs.empty() && !parseMs(pictures.timeMs, pictureMs)) {
        std::fprintf(stderr, "%s: %s\n", program,
                     fillText(coreText("condotto-export", "il tempo \"%1\" di --tempo non è un numero (ms, punto "
                                                          "decimale)."),
                              {pictures.timeMs})
                         .c_str());
        return 2;
    }
    if (!pictures.wanted() && (!pictures.timeMs.empty() || !pictures.quantity.empty())) {
        std::fprintf(stderr, "%s: %s\n", program,
                     coreText("condotto-export", "--tempo e --grandezza valgono solo con --immagine o --animazione.")
                         .c_str());
        return 2;
    }
#ifndef CONDOTTO_PICTURES
    if (pictures.wanted()) {
        std::fprintf(stderr, "%s: %s\n", program,
                     coreText("condotto-export", "le immagini (--immagine, --animazione) richiedono la versione "
                                                 "costruita con la finestra (CONDOTTO_WINDOW).")
                         .c_str());
        return 2;
    }
#endif
    std::vector<double> probes;
    try {
        checkOutputNames(input, {{"--tracce", traces},
                                 {"--profilo", profile.empty() ? std::string() : profile[1]},
                                 {"--campo", field},
                                 {"--spettro", spectrum.empty() ? std::string() : spectrum[1]},
                                 {"--immagine", pictures.picture.empty() ? std::string() : pictures.picture[1]},
                                 {"--animazione", pictures.animation}});
        for (const std::string& text : probeTexts) probes.push_back(optionNumber(text, "--sonda"));
    } catch (const InputError& e) {
        std::fprintf(stderr, "%s: %s\n", program, e.what());
        return 2;
    }
    if (!probes.empty() && traces.empty()) {
        std::fprintf(stderr, "%s: %s\n", program, coreText("condotto-export", "--sonda vale solo con --tracce.").c_str());
        return 2;
    }

    if (!traces.empty() || !profile.empty() || !field.empty() || !spectrum.empty()) try {
        const RunHistory history = readDuctHistory(input, duct);
        try {
            for (const double x : probes) checkDuctPosition(history, x, "--sonda");
            if (!spectrum.empty() && spectrumSource.sensor == 0)
                checkDuctPosition(history, spectrumSource.xMm, "--spettro");
        } catch (const InputError& e) {
            std::fprintf(stderr, "%s: %s\n", program, e.what());
            return 2;
        }
        if (!traces.empty()) writeTracesCsv(history, traces, probes, *dialect);
        if (!profile.empty()) {
            const int k = history.recordNearest(profileMs / 1000.0);
            writeProfileCsv(history, k, profile[1], *dialect);
            // On stderr: the table itself may go to stdout (/dev/stdout).
            char ms[32];
            std::snprintf(ms, sizeof ms, "%.6g", history.time[k] * 1000.0);
            std::fprintf(stderr, "%s: %s\n", program,
                         fillText(coreText("condotto-export", "profilo al record %1, t = %2 ms"),
                                  {std::to_string(k + 1), ms})
                             .c_str());
        }
        if (!field.empty()) writeFieldCsv(history, field, *dialect);
        if (!spectrum.empty()) writeSpectrum(history, spectrumSource, spectrum[1], *dialect);
        if (history.truncated)
            std::fprintf(stderr, "%s: %s\n", program,
                         fillText(coreText("condotto-export",
                                           "il file \"%1\" termina dentro un record: esportati i %2 record completi."),
                                  {input, std::to_string(history.steps)})
                             .c_str());
    } catch (const std::exception&) {
        std::fprintf(stderr, "%s: %s\n", program, exceptionText(std::current_exception()).c_str());
        return 1;
    }
#ifdef CONDOTTO_PICTURES
    if (pictures.wanted()) return writePictures(input, pictures, pictureMs, !pictures.timeMs.empty());
#endif
    return 0;
}

int main(int argc, char** argv) {
    return guardedMain("condotto-export", [&] { return toolMain(argc, argv); });
}
