// The program's event loop ends when the window is closed during a replay:
// the close waits for the command, then the window closes and exec()
// returns, so no process is left running without a window.
#include "ui/SorrinMain.h"

#include "result_fixture.h"
#include "ui/chart_layer.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestEventLoop : public QObject {
    Q_OBJECT

private slots:
    void closingDuringReplayEndsTheLoop();
};

void TestEventLoop::closingDuringReplayEndsTheLoop() {
    QTemporaryDir dir;
    QVERIFY(QDir::setCurrent(dir.path()));
    Fixture fixture;
    fixture.records = 50;

    TDulvaneMainW window;
    window.setRunFunction([&](const std::string& fileName, int, double, double, double, double, double, double) {
        fixture.write(fileName);
    });
    QStringList errors;
    window.setErrorDisplay([&](const QString& message) { errors << message; });
    window.show();

    int closedAt = 0;
    QTimer closer;
    closer.setInterval(0);
    connect(&closer, &QTimer::timeout, [&] {
        if (!window.commandRunning() || window.FastLineSeries6->count() < 5) return;
        closer.stop();
        closedAt = window.FastLineSeries6->count();
        window.close();
    });
    QTimer::singleShot(0, [&] {
        closer.start();
        window.calcola1->trigger();
    });
    // Should the loop not end, the watchdog ends it with another code.
    QTimer::singleShot(20000, [] { QCoreApplication::exit(2); });

    QCOMPARE(QApplication::exec(), 0);
    QCOMPARE(errors, QStringList());
    QVERIFY(closedAt >= 5 && closedAt < fixture.records);
    QCOMPARE(window.FastLineSeries6->count(), closedAt);
    QVERIFY(!window.isVisible());
}

QTEST_MAIN(TestEventLoop)
#include "test_event_loop.moc"
