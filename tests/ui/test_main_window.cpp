// The main window: its initial state and placement, "calcola" with its
// conversions and input checks, the run on the worker thread with its
// progress, "interrompi calcolo" during the computation and the replay,
// failed runs, the resize split and reflow, the beep, and one full default
// run through the real run driver.
#include "ui/SorrinMain.h"

#include "numeric/errors.h"
#include "result_fixture.h"
#include "run/run_simulation.h"
#include "run_spy.h"
#include "ui/chart_layer.h"
#include "ui/position_time_map.h"
#include "ui/radio_group.h"
#include "ui/replay_bar.h"
#include "ui/warning_beep.h"

#include <QAction>
#include <QChart>
#include <QCryptographicHash>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>

#include <cmath>
#include <memory>
#include <thread>

// Waits, without a fixed sleep, until the window's computation has ended.
#define WAIT_FOR_RUN(w) QTRY_VERIFY_WITH_TIMEOUT(!(w).computing(), runTimeout)

namespace {

constexpr int runTimeout = 60000;  // [ms] for a whole run and its replay, sanitized builds included

QByteArray fileBytes(const char* path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QString labelOf(QLineEdit* edit) {
    for (QLabel* label : edit->parentWidget()->findChildren<QLabel*>())
        if (label->buddy() == edit) return label->text();
    return {};
}

// An observer that raises an error of its own at step k.
struct FailAtStep final : RunObserver {
    int k;
    explicit FailAtStep(int step) : k(step) {}
    void onStep(const StepView& view) override {
        if (view.step == k) throw IoError("guasto di prova");
    }
};

struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void initialState();
    void startGeometry_data();
    void startGeometry();
    void inputsReachTheRunConverted();
    void gasFlag_data();
    void gasFlag();
    void refusedInputs_data();
    void refusedInputs();
    void lowInletPressureRuns();
    void stopDuringComputation();
    void stopDuringReplayPauses();
    void failedRunShowsItsOwnRecords();
    void resizeSplit_data();
    void resizeSplit();
    void reflowsAt800x600();
    void captionsWholeBesideTheDescription();
    void beepOnTheWindowThread();
    void defaultRun();

private:
    std::unique_ptr<TDulvaneMainW> newWindow();

    QTemporaryDir dir_;
    RunSpy spy_;
    QStringList errors_;
};

void TestMainWindow::initTestCase() {
    QVERIFY(dir_.isValid());
    QVERIFY(QDir::setCurrent(dir_.path()));
}

void TestMainWindow::init() {
    spy_.calls.clear();
    spy_.extra.clear();
    errors_.clear();
    QFile::remove("condotto.cnd");
}

std::unique_ptr<TDulvaneMainW> TestMainWindow::newWindow() {
    auto w = std::make_unique<TDulvaneMainW>();
    w->setRunFunction(spy_.function());
    w->setErrorDisplay([this](const QString& message) { errors_ << message; });
    return w;
}

void TestMainWindow::initialState() {
    TDulvaneMainW w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.windowTitle(), QString("simulazione della propagazione di un gas in un condotto"));
    QCOMPARE(QRect(w.pos(), w.size()), TDulvaneMainW::startGeometry(w.screen()->availableGeometry()));
    QCOMPARE(w.Panel1->height(), 81);
    QCOMPARE(w.Panel1->y(), 0);
    QCOMPARE(w.Panel2->y(), 81);
    QCOMPARE(w.Panel3->y(), w.Panel2->y() + w.Panel2->height());
    QCOMPARE(w.Chart2->parentWidget(), w.Panel2);
    QCOMPARE(w.Chart1->parentWidget(), w.Panel3);
    QCOMPARE(w.Memo1->size(), QSize(417, 65));
    QCOMPARE(w.RadioGroup1->itemIndex(), 0);

    struct Field {
        QLineEdit* edit;
        const char* label;
        const char* text;
    };
    const Field fields[] = {
        {w.Edit2, "volume del plenum [litri]", "0.912"},   {w.Edit4, "pressione iniziale nel plenum [atm]", "2"},
        {w.Edit3, "lunghezza del condotto [mm]", "5000"},  {w.Edit1, "diametro del condotto [mm]", "25"},
        {w.Edit5, "posizione primo sensore [mm]", "100"}, {w.Edit6, "posizione secondo sensore [mm]", "3000"},
    };
    for (const Field& f : fields) {
        QCOMPARE(f.edit->text(), QString(f.text));
        QCOMPARE(labelOf(f.edit), QString(f.label));
    }

    const QList<QAction*> menu = w.MainMenu1->actions();
    // The three commands first; the menus of the workbench follow them.
    QVERIFY(menu.size() >= 3);
    QCOMPARE(menu[0]->text(), QString("calcola"));
    QCOMPARE(menu[1]->text(), QString("interrompi calcolo"));
    QCOMPARE(menu[2], w.apri1);
    QVERIFY(w.calcola1->isEnabled());

    // Every pressure is labelled in atm; the time axis in ms.
    QCOMPARE(w.Chart2->bottomAxis().axis()->titleText(), QString("tempo [ms]"));
    QCOMPARE(w.Chart2->leftAxis().axis()->titleText(), QString("pressione [atm]"));
    QCOMPARE(w.Chart1->leftAxis().axis()->titleText(), QString("pressione [atm]"));
    QCOMPARE(w.Chart1->bottomAxis().axis()->titleText(), QString("posizione sul condotto [mm]"));
    QCOMPARE(w.Chart2->chart()->title(), QString("pressione nel plenum e  nelle due stazioni di misura"));
    QCOMPARE(w.Chart2->bottomAxis().axis()->min(), 0.0);
    QVERIFY(w.Chart2->bottomAxis().axis()->max() >= 2500 / 36.0);

    // The second sensor's trace reads on white: no longer pure yellow.
    const QColor c = w.FastLineSeries8->color();
    QVERIFY(0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue() < 180);
    QStringList legend;
    for (QLegendMarker* marker : w.Chart2->chart()->legend()->markers())
        if (marker->isVisible()) legend << marker->label();
    QVERIFY(legend.startsWith("plenum") && legend.contains("primo sensore") && legend.contains("secondo sensore"));

    // The workbench: the tool bar shown, the docks closed, nothing loaded.
    QVERIFY(w.ReplayBar1->isVisible());
    QVERIFY(!w.MapDock->isVisible() && !w.WarningDock->isVisible() && !w.ProbeDock->isVisible());
    QVERIFY(w.history() == nullptr);
    QCOMPARE(w.FastLineSeries3->count(), 0);
    QVERIFY(!w.ReplayBar1->slider->isEnabled());
}

void TestMainWindow::startGeometry_data() {
    QTest::addColumn<QRect>("available");
    QTest::newRow("full HD") << QRect(0, 0, 1920, 1040);
    QTest::newRow("1366 x 768 with a panel") << QRect(0, 0, 1366, 740);
    QTest::newRow("800 x 600") << QRect(0, 0, 800, 600);
    QTest::newRow("second screen") << QRect(1920, 0, 1280, 1024);
}

// 1225 x 833 at (10, 121) where it fits; otherwise inside the free area.
void TestMainWindow::startGeometry() {
    QFETCH(QRect, available);
    const QRect g = TDulvaneMainW::startGeometry(available);
    if (available.contains(QRect(10, 121, 1225, 873))) QCOMPARE(g, QRect(10, 121, 1225, 833));
    else {
        QVERIFY2(available.contains(g), qPrintable(QString("%1 %2 %3 %4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height())));
        QVERIFY(g.width() <= 1225 && g.height() <= 833);
    }
}

void TestMainWindow::inputsReachTheRunConverted() {
    auto w = newWindow();
    w->Edit2->setText("1.5");
    w->Edit1->setText("30");
    w->Edit3->setText("4000");
    w->Edit4->setText("3");
    w->Edit5->setText("250");
    w->Edit6->setText("3500");
    w->calcola1->trigger();
    QVERIFY(w->computing());
    QVERIFY(!w->calcola1->isEnabled());
    WAIT_FOR_RUN(*w);
    QCOMPARE(errors_, QStringList());
    QCOMPARE(spy_.count(), std::size_t(1));
    const RunInputs& c = spy_.calls[0];
    QCOMPARE(c.resultFile, std::string("condotto.cnd"));
    QCOMPARE(c.gasFlag, 1);
    QCOMPARE(c.volume, 1.5 / 1000);  // l -> m3
    QCOMPARE(c.diameter, 30.0 / 1000);  // mm -> m
    QCOMPARE(c.length, 4000.0 / 1000);
    QCOMPARE(c.pressure, 3.0);  // a ratio to 101325 Pa, unchanged
    QCOMPARE(c.x1, 250.0 / 1000);
    QCOMPARE(c.x2, 3500.0 / 1000);
    QVERIFY(w->calcola1->isEnabled());
    QVERIFY(w->history() && w->history()->steps == stepCount);
    // The duct chart is fitted to the duct and the whole run's pressures.
    QCOMPARE(w->Chart1->bottomAxis().axis()->min(), 0.0);
    QCOMPARE(w->Chart1->bottomAxis().axis()->max(), 4000.0);
}

void TestMainWindow::gasFlag_data() {
    QTest::addColumn<int>("itemIndex");
    QTest::addColumn<int>("flag");
    QTest::newRow("aria") << 0 << 1;
    QTest::newRow("gas di scarico") << 1 << 0;
    QTest::newRow("no item selected") << -1 << 1;
}

void TestMainWindow::gasFlag() {
    QFETCH(int, itemIndex);
    QFETCH(int, flag);
    auto w = newWindow();
    w->RadioGroup1->setItemIndex(itemIndex);
    QCOMPARE(w->readInputs().gasFlag, flag);
}

// A refused input runs nothing: the message names the field, the result
// file and the views stay as they were.
void TestMainWindow::refusedInputs_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("named");
    QTest::newRow("empty volume") << "Edit2" << "" << "olume del plenum";
    QTest::newRow("negative volume") << "Edit2" << "-1" << "olume del plenum";
    QTest::newRow("zero diameter") << "Edit1" << "0" << "iametro";
    QTest::newRow("zero pressure") << "Edit4" << "0" << "ressione";
    QTest::newRow("duct too short") << "Edit3" << "10" << "unghezza";
    QTest::newRow("duct of 10002 meshes") << "Edit3" << "300060" << "unghezza";
    QTest::newRow("sensor beyond the duct") << "Edit6" << "6000" << "secondo sensore";
    QTest::newRow("sensor at the valve") << "Edit5" << "0" << "primo sensore";
    QTest::newRow("not a number") << "Edit6" << "3000 mm" << "posizione secondo sensore";
    QTest::newRow("decimal comma") << "Edit2" << "0,912" << "volume del plenum";
}

void TestMainWindow::refusedInputs() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, named);
    Fixture{}.write("condotto.cnd");
    const QByteArray before = fileBytes("condotto.cnd");
    auto w = newWindow();
    w->findChild<QLineEdit*>(field)->setText(text);
    w->calcola1->trigger();
    QVERIFY(!w->computing());
    QCOMPARE(errors_.size(), 1);
    QVERIFY2(errors_[0].contains(named), qPrintable(errors_[0]));
    QCOMPARE(spy_.count(), std::size_t(0));
    QCOMPARE(fileBytes("condotto.cnd"), before);
    QVERIFY(w->history() == nullptr);
    QVERIFY(w->calcola1->isEnabled());
}

// No pressure is refused by a chart axis: a plenum below the ambient runs,
// and its whole run lies on the duct chart.
void TestMainWindow::lowInletPressureRuns() {
    auto w = newWindow();
    w->Edit4->setText("0.5");
    w->calcola1->trigger();
    WAIT_FOR_RUN(*w);
    QCOMPARE(errors_, QStringList());
    QCOMPARE(w->history()->steps, stepCount);
    const auto l = w->history()->range(Quantity::pLeft);
    QVERIFY(w->Chart1->leftAxis().axis()->min() <= l.first);
    QVERIFY(w->Chart1->leftAxis().axis()->max() >= l.second);
}

// "interrompi calcolo" at step k ends the run there: the records so far are
// kept (in the views and in the file) and shown at the last one.
void TestMainWindow::stopDuringComputation() {
    auto w = newWindow();
    StopAtStep stop(w.get(), 300);
    spy_.extra = {&stop};
    w->calcola1->trigger();
    WAIT_FOR_RUN(*w);
    QCOMPARE(errors_, QStringList());
    QCOMPARE(w->history()->steps, 300);
    QCOMPARE(w->FastLineSeries6->count(), 300);
    QCOMPARE(w->cursor(), 299);
    QVERIFY(!w->player().playing());
    QVERIFY(w->StatusLabel->text().contains("interrotto"));
    QCOMPARE(readHistory("condotto.cnd").steps, 300);
}

void TestMainWindow::stopDuringReplayPauses() {
    auto w = newWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->calcola1->trigger();
    WAIT_FOR_RUN(*w);
    QVERIFY(w->player().playing());
    QTRY_VERIFY(w->cursor() >= 3);
    w->esci1->trigger();
    QVERIFY(!w->player().playing());
    const int at = w->cursor();
    QTest::qWait(50);
    QCOMPARE(w->cursor(), at);
    QVERIFY(at < stepCount - 1);
}

// A run that fails shows its own records and its error; the file of an
// earlier run is not replayed in its place.
void TestMainWindow::failedRunShowsItsOwnRecords() {
    Fixture f;
    f.records = 40;
    f.write("condotto.cnd");
    auto w = newWindow();
    FailAtStep fail(120);
    spy_.extra = {&fail};
    w->calcola1->trigger();
    WAIT_FOR_RUN(*w);
    QCOMPARE(errors_.size(), 1);
    QVERIFY2(errors_[0].contains("guasto di prova"), qPrintable(errors_[0]));
    QVERIFY(w->history());
    QVERIFY2(w->history()->steps >= 119 && w->history()->steps <= 120, qPrintable(QString::number(w->history()->steps)));
    QCOMPARE(w->history()->nMesh, 166);
    QCOMPARE(w->FastLineSeries3->count(), 2 * 166);
    QVERIFY(w->StatusLabel->text().contains("fallito"));
}

void TestMainWindow::resizeSplit_data() {
    QTest::addColumn<int>("rest");  // client height - 81
    QTest::newRow("even rest") << 600;
    QTest::newRow("odd rest") << 601;
}

void TestMainWindow::resizeSplit() {
    QFETCH(int, rest);
    TDulvaneMainW w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const int chrome = w.height() - w.centralWidget()->height();
    w.resize(1100, chrome + 81 + rest);
    QTRY_COMPARE(w.centralWidget()->height(), 81 + rest);
    QCOMPARE(w.Panel1->height(), 81);
    QCOMPARE(w.Panel2->height(), rest / 2);
    QCOMPARE(w.Panel3->height(), rest - rest / 2);
    QCOMPARE(w.Panel2->y(), 81);
    QCOMPARE(w.Panel3->y(), 81 + rest / 2);
    QCOMPARE(w.Panel3->width(), w.centralWidget()->width());
}

// At 800 x 600 every input field stays inside the window.
void TestMainWindow::reflowsAt800x600() {
    TDulvaneMainW w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.resize(800, 600);
    QTRY_VERIFY(w.width() <= 800 + 1);
    QTRY_VERIFY(!w.Memo1->isVisible());
    for (QLineEdit* e : {w.Edit1, w.Edit2, w.Edit3, w.Edit4, w.Edit5, w.Edit6}) {
        const QRect r(e->mapTo(w.Panel1, QPoint(0, 0)), e->size());
        QVERIFY2(w.Panel1->rect().contains(r), qPrintable(e->objectName()));
    }
    QVERIFY(w.Panel3->height() > 100);
}

// Between the width that holds the description and the inputs and the one
// that holds the inputs alone (1100 px, or docks open beside a 1366 px
// window) the description gives way: no caption of an input is cut.
void TestMainWindow::captionsWholeBesideTheDescription() {
    TDulvaneMainW w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    for (int width : {1100, 950}) {
        w.resize(width, 700);
        QTRY_COMPARE(w.centralWidget()->width(), width);
        for (QLabel* caption : w.Panel1->findChildren<QLabel*>())
            if (caption->buddy())
                QVERIFY2(caption->width() >= caption->sizeHint().width(),
                         qPrintable(QString("%1 px: %2").arg(width).arg(caption->text())));
    }
}

// Warnings raised on the run's thread beep on the window's thread, at most
// once per interval.
void TestMainWindow::beepOnTheWindowThread() {
    QObject context;
    BeepObserver beep(&context);
    std::thread run([&] {
        for (int i = 0; i < 100; ++i) beep.onWarning(i + 1, WarningKind::sonicFlow, 1);
    });
    run.join();
    QTRY_COMPARE(beep.beeps(), 1);
    QTest::qWait(20);
    QCOMPARE(beep.beeps(), 1);
}

// One full default run through the real run driver: the file as always,
// every record played, the whole run on the time axis.
void TestMainWindow::defaultRun() {
    auto w = newWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    std::vector<int> shown;
    const auto moved = w->player().moved;
    w->player().moved = [&shown, moved](int k) {
        shown.push_back(k);
        moved(k);
    };
    PaintCounter paints;
    w->Chart1->viewport()->installEventFilter(&paints);
    w->calcola1->trigger();
    WAIT_FOR_RUN(*w);
    QCOMPARE(errors_, QStringList());
    QCOMPARE(QCryptographicHash::hash(fileBytes("condotto.cnd"), QCryptographicHash::Sha256).toHex(),
             QByteArray("67f37864668646fd177af4c1f4ad3d0c7b4c5fa29681c9e709c1e1a26e65b938"));
    QTRY_VERIFY_WITH_TIMEOUT(!w->player().playing(), runTimeout);
    QCOMPARE(w->cursor(), stepCount - 1);
    // Every record, in order, each in a frame of its own.
    QCOMPARE(static_cast<int>(shown.size()), stepCount);
    for (int k = 0; k < stepCount; ++k) QCOMPARE(shown[k], k);
    QVERIFY2(paints.paints >= stepCount - 1, qPrintable(QString::number(paints.paints)));

    // The time chart: all 2500 points, in ms, on an axis from 0 past 69.4 ms.
    for (TFastLineSeries* s : {w->FastLineSeries6, w->FastLineSeries7, w->FastLineSeries8}) QCOMPARE(s->count(), 2500);
    QCOMPARE(w->FastLineSeries6->point(2499).x(), 2500 / 36000.0 * 1000.0);
    QCOMPARE(w->Chart2->bottomAxis().axis()->min(), 0.0);
    QVERIFY(w->Chart2->bottomAxis().axis()->max() >= 69.4);
    QVERIFY(w->Chart2->bottomAxis().axis()->max() <= 80.0);
    QCOMPARE(w->Chart2->cursorX(), 2500 / 36.0);

    // The duct series is the last record: 166 meshes, from the history.
    const RunHistory& h = *w->history();
    QCOMPARE(h.nMesh, 166);
    const QList<QPointF> profile = w->FastLineSeries3->points();
    QCOMPARE(profile.size(), 332);
    const auto pl = h.profile(Quantity::pLeft, stepCount - 1);
    const auto pr = h.profile(Quantity::pRight, stepCount - 1);
    for (int i = 0; i < 166; ++i) {
        QCOMPARE(profile[2 * i], QPointF(h.left[i], pl[i]));
        QCOMPARE(profile[2 * i + 1], QPointF(h.right[i], pr[i]));
    }
    QCOMPARE(profile.front().x(), 0.0);
    QCOMPARE(profile.back().x(), 5000.0);
    // The file holds the same run as the views.
    const RunHistory file = readHistory("condotto.cnd");
    QCOMPARE(file.steps, stepCount);
    QVERIFY(std::abs(file.plenumPressure.back() - h.plenumPressure.back()) < 1e-5);
}

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
