// condotto-replay-bench [REPEATS]: the time that "calcola" spends replaying
// a default run, per record, with the window shown. The run itself is timed
// apart and left out. It also counts the paints of each chart, to show that
// every record reaches the screen. Run it offscreen (QT_QPA_PLATFORM=
// offscreen) or under Xvfb; it works in a temporary directory.
#include "run/run_simulation.h"
#include "ui/SorrinMain.h"
#include "ui/chart_layer.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>

namespace {

struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    QTemporaryDir workDir;
    if (!workDir.isValid() || !QDir::setCurrent(workDir.path())) return 1;

    TDulvaneMainW window;
    QString error;
    window.setErrorDisplay([&](const QString& message) { error = message; });
    qint64 runNs = 0;
    window.setRunFunction([&](const std::string& fileName, int gasFlag, double V, double D, double L, double p,
                              double x1, double x2) {
        QElapsedTimer run;
        run.start();
        runSimulation(fileName, gasFlag, V, D, L, p, x1, x2);
        runNs = run.nsecsElapsed();
    });
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return 1;
    PaintCounter duct, time;
    window.Chart1->viewport()->installEventFilter(&duct);
    window.Chart2->viewport()->installEventFilter(&time);

    std::printf("platform %s, window %dx%d\n", qPrintable(QGuiApplication::platformName()), window.width(),
                window.height());
    double sum = 0;
    for (int r = 0; r < repeats; ++r) {
        duct.paints = time.paints = 0;
        QElapsedTimer command;
        command.start();
        window.calcola1->trigger();
        const qint64 totalNs = command.nsecsElapsed();
        if (!error.isEmpty()) {
            std::fprintf(stderr, "errore: %s\n", qPrintable(error));
            return 1;
        }
        const int records = window.FastLineSeries6->count();
        const double msPerRecord = (totalNs - runNs) / 1e6 / records;
        sum += msPerRecord;
        std::printf("replay %d: %.3f ms per record (%d records, %.2f s), run %.2f s, paints: duct chart %d, "
                    "time chart %d\n",
                    r + 1, msPerRecord, records, (totalNs - runNs) / 1e9, runNs / 1e9, duct.paints, time.paints);
    }
    std::printf("mean: %.3f ms per record\n", sum / repeats);
    return 0;
}
