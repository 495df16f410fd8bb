// condotto-replay-bench [REPEATS]: the window's times, with the window shown
// (offscreen, QT_QPA_PLATFORM=offscreen, or under Xvfb), in a temporary
// working directory:
//   the replay after "calcola", per painted record (the run itself timed
//   apart and left out), in three cases taken in turn in every repetition:
//   the run alone (the comparison cleared), with the previous run's ghost
//   traces, and with the ghosts and an overlaid result file; each case's
//   median and the median of the per-repetition ratios to the run alone,
//   with the paints of the duct chart counted to show that every record
//   reaches the screen;
//   scrubbing to records spread over a 600-mesh run, each redrawing the duct
//   chart, the time chart and the position-time map;
//   building the map image of that 600 x 2500 history;
//   opening and showing a default result file.
#include "run/run_simulation.h"
#include "ui/SorrinMain.h"
#include "ui/chart_layer.h"
#include "ui/compare_panel.h"
#include "ui/position_time_map.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

bool waitFor(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 120000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Every view painted now, as a frame would paint it.
void paintAll(TDulvaneMainW& w) {
    QCoreApplication::sendPostedEvents(w.Chart1->scene(), QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(w.Chart2->scene(), QEvent::MetaCall);
    w.Chart1->viewport()->repaint();
    w.Chart2->viewport()->repaint();
    w.Map1->repaint();
}

double ms(qint64 ns) { return ns / 1e6; }

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

enum class Shown { alone, ghost, overlay };
const char* const shownNames[] = {"the run alone", "with its ghost", "with ghost and overlay"};

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    QTemporaryDir workDir;
    if (!workDir.isValid() || !QDir::setCurrent(workDir.path())) return 1;

    TDulvaneMainW window;
    QString error;
    window.setErrorDisplay([&](const QString& message) { error = message; });
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return 1;
    PaintCounter duct;
    window.Chart1->viewport()->installEventFilter(&duct);
    std::printf("platform %s, window %dx%d\n", qPrintable(QGuiApplication::platformName()), window.width(),
                window.height());

    // A first run: the result file to overlay, and a previous run for the
    // ghosts.
    window.calcola1->trigger();
    if (!waitFor([&] { return !window.computing(); })) return 1;
    window.player().pause();
    QFile::remove("overlay.cnd");
    if (!QFile::copy("condotto.cnd", "overlay.cnd")) return 1;

    // One replay after "calcola" with the comparison traces of the case:
    // milliseconds per record painted.
    auto replay = [&](Shown shown, int repetition) -> double {
        window.Compare1->clear();
        if (shown == Shown::overlay) window.Compare1->overlayResult("overlay.cnd");
        QElapsedTimer clock;
        clock.start();
        window.calcola1->trigger();
        if (!waitFor([&] { return !window.computing(); })) return -1;
        const qint64 runNs = clock.nsecsElapsed();
        // The run's end keeps the previous run as ghosts: the run alone
        // shows none.
        if (shown == Shown::alone) window.Compare1->clear();
        const int first = window.player().index();
        duct.paints = 0;
        clock.restart();
        if (!waitFor([&] { return !window.player().playing(); })) return -1;
        const qint64 replayNs = clock.nsecsElapsed();
        if (!error.isEmpty()) {
            std::fprintf(stderr, "errore: %s\n", qPrintable(error));
            return -1;
        }
        const int records = window.history()->steps - first;
        std::printf("replay %d, %s (%d comparison traces): %.3f ms per record (%d records, %.2f s), run %.2f s, "
                    "duct chart paints %d\n",
                    repetition, shownNames[static_cast<int>(shown)], window.Compare1->comparisonSeriesCount(),
                    ms(replayNs) / records, records, replayNs / 1e9, runNs / 1e9, duct.paints);
        return ms(replayNs) / records;
    };
    std::vector<double> perRecord[3], ratio[3];
    for (int r = 0; r < repeats; ++r) {
        double t[3];
        for (Shown shown : {Shown::alone, Shown::ghost, Shown::overlay}) {
            const int i = static_cast<int>(shown);
            t[i] = replay(shown, r + 1);
            if (t[i] < 0) return 1;
            perRecord[i].push_back(t[i]);
        }
        for (int i = 0; i < 3; ++i) ratio[i].push_back(t[i] / t[0]);
    }
    for (int i = 0; i < 3; ++i)
        std::printf("replay %s: median %.3f ms per record, %.3f x the run alone (median of %d paired ratios)\n",
                    shownNames[i], median(perRecord[i]), median(ratio[i]), repeats);
    window.Compare1->clear();

    // Opening and showing the default result file just written.
    {
        std::vector<double> times;
        for (int r = 0; r < 5; ++r) {
            QElapsedTimer clock;
            clock.start();
            if (!window.openResultFile("condotto.cnd")) return 1;
            paintAll(window);
            times.push_back(ms(clock.nsecsElapsed()));
        }
        std::sort(times.begin(), times.end());
        std::printf("open and show the default result file: median %.1f ms, max %.1f ms\n", times[2], times.back());
    }

    // A 600-mesh run, the map on screen beside the charts.
    window.Edit3->setText("18000");
    window.MapDock->show();
    window.calcola1->trigger();
    if (!waitFor([&] { return !window.computing(); }) || !error.isEmpty()) return 1;
    window.player().pause();
    const RunHistory& h = *window.history();
    std::printf("600-mesh run: %d meshes, %d records\n", h.nMesh, h.steps);
    {
        std::vector<double> times;
        for (int r = 0; r < 10; ++r) {
            QElapsedTimer clock;
            clock.start();
            const QImage image = buildMapImage(h, Quantity::pressure, 0.5, 2.0);
            times.push_back(ms(clock.nsecsElapsed()));
            if (image.isNull()) return 1;
        }
        std::sort(times.begin(), times.end());
        std::printf("map image %d x %d: median %.2f ms, max %.2f ms\n", h.nMesh, h.steps, times[5], times.back());
    }
    {
        paintAll(window);
        std::vector<double> times;
        for (int i = 0; i < 100; ++i) {
            const int k = static_cast<int>((i * 977L) % h.steps);  // spread over the run
            QElapsedTimer clock;
            clock.start();
            window.player().seek(k);
            paintAll(window);
            times.push_back(ms(clock.nsecsElapsed()));
        }
        std::sort(times.begin(), times.end());
        std::printf("scrub to a record and redraw every view (600 meshes): median %.2f ms, 95%% %.2f ms, max %.2f ms\n",
                    times[50], times[95], times.back());
    }
    return 0;
}
