// condotto-screenshot WINDOW.png MAP.png: shows the main window, runs
// "calcola" with the initial inputs in a temporary working directory, stops
// the replay at one instant, places a probe, and saves a picture of the
// window and one of the position-time map. Run it under a display (Xvfb) or
// offscreen.
#include "run/run_simulation.h"
#include "ui/SorrinMain.h"
#include "ui/position_time_map.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

constexpr int shownRecord = 430;   // 11.97 ms: the first front on its way back from the open end
constexpr double probeMm = 2000;   // between the two sensors

bool waitFor(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QTest::qWait(10);
    }
    return true;
}

bool save(QWidget& widget, const QString& path) {
    if (widget.grab().save(path, "PNG")) {
        std::printf("%s\n", qPrintable(path));
        return true;
    }
    std::fprintf(stderr, "impossibile scrivere %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "uso: condotto-screenshot FINESTRA.png MAPPA.png\n");
        return 2;
    }
    const QString windowPicture = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const QString mapPicture = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    QTemporaryDir workDir;
    if (!workDir.isValid() || !QDir::setCurrent(workDir.path())) {
        std::fprintf(stderr, "impossibile creare una cartella di lavoro temporanea\n");
        return 1;
    }

    TDulvaneMainW window;
    QString error;
    window.setErrorDisplay([&](const QString& message) { error = message; });
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "la finestra non compare\n");
        return 1;
    }
    window.calcola1->trigger();
    if (!waitFor([&] { return !window.computing() && window.history(); }, 60000) || !error.isEmpty()) {
        std::fprintf(stderr, "errore: %s\n", error.isEmpty() ? "il calcolo non termina" : qPrintable(error));
        return 1;
    }
    window.player().pause();
    window.player().seek(shownRecord);
    window.addProbe(probeMm);
    QTest::qWait(300);  // let the last frame settle
    if (!save(window, windowPicture)) return 1;

    window.MapDock->setFloating(true);
    window.MapDock->show();
    window.MapDock->resize(900, 620);
    QTest::qWait(300);
    return save(*window.Map1, mapPicture) ? 0 : 1;
}
