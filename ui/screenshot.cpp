// condotto-screenshot FILE.png: shows the main window, runs "calcola" with
// the initial inputs in a temporary working directory, and saves a picture
// of the window after the replay. Run it under a display (Xvfb) or offscreen.
#include "ui/SorrinMain.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "uso: condotto-screenshot FILE.png\n");
        return 2;
    }
    const QString output = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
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
    QTest::qWait(300);  // let the last frame and any axis animation settle
    if (!error.isEmpty()) {
        std::fprintf(stderr, "errore: %s\n", qPrintable(error));
        return 1;
    }
    if (!window.grab().save(output, "PNG")) {
        std::fprintf(stderr, "impossibile scrivere %s\n", qPrintable(output));
        return 1;
    }
    std::printf("%s\n", qPrintable(output));
    return 0;
}
