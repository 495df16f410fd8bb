// condotto-replay-bench [REPEATS]: the window's times, with the window shown
// (offscreen, QT_QPA_PLATFORM=offscreen, or under Xvfb), in a temporary
// working directory:
//   the default replay, per painted record (the run itself timed apart and
//   left out), with the paints of the duct chart counted to show that every
//   record reaches the screen;
//   scrubbing to records spread over a 600-mesh run, each redrawing the duct
//   chart, the time chart and the position-time map;
//   building the map image of that 600 x 2500 history;
//   opening and showing a default result file.
#include "run/run_simulation.h"
#include "ui/SorrinMain.h"
#include "ui/chart_layer.h"
#include "ui/position_time_map.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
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

    double sum = 0;
    for (int r = 0; r < repeats; ++r) {
        QElapsedTimer clock;
        clock.start();
        window.calcola1->trigger();
        if (!waitFor([&] { return !window.computing(); })) return 1;
        const qint64 runNs = clock.nsecsElapsed();
        duct.paints = 0;
        clock.restart();
        if (!waitFor([&] { return !window.player().playing(); })) return 1;
        const qint64 replayNs = clock.nsecsElapsed();
        if (!error.isEmpty()) {
            std::fprintf(stderr, "errore: %s\n", qPrintable(error));
            return 1;
        }
        const int records = window.history()->steps;
        sum += ms(replayNs) / records;
        std::printf("replay %d: %.3f ms per record (%d records, %.2f s), run %.2f s, duct chart paints %d\n", r + 1,
                    ms(replayNs) / records, records, replayNs / 1e9, runNs / 1e9, duct.paints);
    }
    std::printf("replay mean: %.3f ms per record\n", sum / repeats);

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
