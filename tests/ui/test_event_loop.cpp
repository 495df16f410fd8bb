// Closing the window while a run computes on the worker thread: the run is
// stopped, the window closes and the program's event loop ends, so no
// process is left running without a window; destroying the window during a
// run neither crashes nor hangs.
#include "ui/SorrinMain.h"

#include "run/run_simulation.h"
#include "run_spy.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestEventLoop : public QObject {
    Q_OBJECT

private slots:
    void closingDuringTheRunEndsTheLoop();
    void destroyedDuringTheRun();
};

namespace {

// A long run: 600 meshes.
void longestDuct(TDulvaneMainW& w) { w.Edit3->setText("18000"); }

} // namespace

void TestEventLoop::closingDuringTheRunEndsTheLoop() {
    QTemporaryDir dir;
    QVERIFY(QDir::setCurrent(dir.path()));
    TDulvaneMainW window;
    longestDuct(window);
    QStringList errors;
    window.setErrorDisplay([&](const QString& message) { errors << message; });
    window.show();

    int closedAt = -1;
    QTimer closer;
    closer.setInterval(1);
    connect(&closer, &QTimer::timeout, [&] {
        if (!window.computing() || window.progress() < 5) return;
        closer.stop();
        closedAt = window.progress();
        window.close();
    });
    QTimer::singleShot(0, [&] {
        closer.start();
        window.calcola1->trigger();
    });
    // Should the loop not end, the watchdog ends it with another code.
    QTimer::singleShot(60000, [] { QCoreApplication::exit(2); });

    QCOMPARE(QApplication::exec(), 0);
    QCOMPARE(errors, QStringList());
    QVERIFY(closedAt >= 5);
    QVERIFY(!window.computing());
    QVERIFY(!window.isVisible());
    // The stopped run left a complete result file of what it computed.
    QVERIFY(readHistory("condotto.cnd").steps < stepCount);
}

void TestEventLoop::destroyedDuringTheRun() {
    QTemporaryDir dir;
    QVERIFY(QDir::setCurrent(dir.path()));
    auto window = std::make_unique<TDulvaneMainW>();
    longestDuct(*window);
    window->show();
    window->calcola1->trigger();
    QTRY_VERIFY(window->progress() >= 2);
    QVERIFY(window->computing());
    window.reset();  // stops and joins the run
    QVERIFY(readHistory("condotto.cnd").steps >= 2);
}

QTEST_MAIN(TestEventLoop)
#include "test_event_loop.moc"
