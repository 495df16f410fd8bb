// After "calcola": the dock "verifiche" lists the four checks of the
// physics of the run, all passing on the default run; the automatic replay
// grows the time traces up to the cursor, record by record, and shows them
// whole once it ends or the user scrubs or steps.
#include "ui/SorrinMain.h"

#include "ui/chart_layer.h"
#include "ui/checks_panel.h"
#include "ui/history_views.h"
#include "ui/model_panel.h"
#include "ui/replay_bar.h"
#include "run/input_set.h"
#include "run/run_simulation.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {
constexpr int runTimeout = 180000;  // [ms]
}

class TestChecksReplay : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void checksAfterADefaultRun();
    void summaryAgreesWithTheCount();
    void cyclePeaksOfARepeatedValve();
    void aSystemIsCheckedWhole();
    void tracesGrowDuringTheReplay();
    void fullTracesWhenTheReplayEnds();

private:
    std::unique_ptr<TDulvaneMainW> runWindow(const char* lengthMm, const char* x2Mm);

    QTemporaryDir dir_;
    QStringList errors_;
};

void TestChecksReplay::initTestCase() {
    QVERIFY(dir_.isValid());
    QVERIFY(QDir::setCurrent(dir_.path()));
}

// A shown window after one run, its replay just started.
std::unique_ptr<TDulvaneMainW> TestChecksReplay::runWindow(const char* lengthMm, const char* x2Mm) {
    errors_.clear();
    auto w = std::make_unique<TDulvaneMainW>();
    w->setErrorDisplay([this](const QString& message) { errors_ << message; });
    w->Edit3->setText(lengthMm);
    w->Edit6->setText(x2Mm);
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get())) return nullptr;
    w->calcola1->trigger();
    QElapsedTimer clock;
    clock.start();
    while (w->computing() && clock.elapsed() < runTimeout) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (w->computing() || !errors_.isEmpty()) return nullptr;
    return w;
}

void TestChecksReplay::checksAfterADefaultRun() {
    auto w = runWindow("5000", "3000");
    QVERIFY(w);
    w->player().pause();
    QVERIFY(w->ChecksDock->isHidden());  // starts closed
    QVERIFY(w->ReplayBar1->actions().contains(w->ChecksDock->toggleViewAction()));
    QCOMPARE(w->Checks1->table->rowCount(), 4);
    for (int r = 0; r < 4; ++r) {
        const QString mark = w->Checks1->table->item(r, 3)->text();
        QVERIFY2(mark.contains("superata") && !mark.contains("NON"), qPrintable(mark));
        QVERIFY(!w->Checks1->table->item(r, 0)->text().isEmpty());
        QVERIFY(w->Checks1->table->item(r, 1)->text().toDouble() <= w->Checks1->table->item(r, 2)->text().toDouble());
        // The note, often longer than its column, whole in its tooltip.
        const QTableWidgetItem* note = w->Checks1->table->item(r, 4);
        QCOMPARE(note->toolTip(), QString::fromStdString(w->Checks1->results()[static_cast<std::size_t>(r)].note));
        QVERIFY(!note->toolTip().isEmpty());
    }
    for (const CheckResult& c : w->Checks1->results()) QVERIFY2(c.passed && c.samples > 0, c.name.c_str());
    QVERIFY(w->Checks1->summary->text().contains("4"));
    QVERIFY(w->Checks1->cyclePeaks->isHidden());  // one pulse: no cycles
}

void TestChecksReplay::summaryAgreesWithTheCount() {
    struct Case { int failed, total; const char* text; };
    const Case cases[] = {
        {0, 4, "tutte le 4 verifiche superate"},
        {0, 1, "la verifica superata"},
        {1, 4, "1 verifica su 4 NON superata"},
        {2, 4, "2 verifiche su 4 NON superate"},
        {4, 4, "4 verifiche su 4 NON superate"},
    };
    for (const Case& c : cases) QCOMPARE(ChecksPanel::summaryText(c.failed, c.total), QString::fromUtf8(c.text));
}

// Each cycle's peaks under the checks: of many cycles the first two and
// the last three, with the last change, so that a periodic state shows.
void TestChecksReplay::cyclePeaksOfARepeatedValve() {
    struct Case {
        std::vector<double> s1, s2;
        const char* text;
    };
    const Case cases[] = {
        {{}, {}, ""},
        {{1.5}, {1.2}, "picchi per ciclo: S1 1.500 atm; S2 1.200 atm"},
        {{1.5, 1.47, 1.4553}, {1.2, 1.2, 1.2},
         "picchi per ciclo: S1 1.500 \u2192 1.470 \u2192 1.455 atm (ultima variazione -1.00 %); "
         "S2 1.200 \u2192 1.200 \u2192 1.200 atm (ultima variazione 0.00 %)"},
        {{1.6, 1.5, 1.45, 1.44, 1.43, 1.42, 1.42}, {},
         "picchi per ciclo: S1 1.600 \u2192 1.500 \u2192 \u2026 \u2192 1.430 \u2192 1.420 \u2192 1.420 atm "
         "(ultima variazione 0.00 %)"},
    };
    for (const Case& c : cases) {
        RunSummary s;
        s.cyclePeaks = {c.s1, c.s2};
        QCOMPARE(ChecksPanel::cyclePeaksText(s), QString::fromUtf8(c.text));
    }

    // A window's run of three cycles shows them after the run.
    errors_.clear();
    auto w = std::make_unique<TDulvaneMainW>();
    w->setErrorDisplay([this](const QString& message) { errors_ << message; });
    w->Edit3->setText("600");
    w->Edit5->setText("50");
    w->Edit6->setText("400");
    RunInputs repeated;
    repeated.model.valve.openTime = repeated.model.valve.closeTime = 0.001;
    repeated.model.period = 0.01;
    repeated.model.cycles = 3;
    w->Model1->show(repeated);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->calcola1->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!w->computing(), runTimeout);
    QCOMPARE(errors_, QStringList());
    const QString text = w->Checks1->cyclePeaks->text();
    QVERIFY2(text.startsWith("picchi per ciclo: S1 ") && text.count(QString::fromUtf8("\u2192")) == 4, qPrintable(text));
    QVERIFY(!w->Checks1->cyclePeaks->isHidden());
    QCOMPARE(w->Checks1->cyclePeaks->toolTip().count(", "), 4);  // all three values of each sensor
}

void TestChecksReplay::tracesGrowDuringTheReplay() {
    auto w = runWindow("1200", "800");
    QVERIFY(w);
    QVERIFY(w->player().playing());
    QVERIFY(w->tracesGrowing());
    QTRY_VERIFY(w->cursor() >= 20);
    // Each trace holds the records up to the cursor, as the history has them.
    const int k = w->cursor();
    QVERIFY(w->tracesGrowing());
    const RunHistory& h = *w->history();
    QCOMPARE(w->FastLineSeries7->count(), k + 1);
    QCOMPARE(w->FastLineSeries6->points(), tracePoints(h, h.plenumPressure).mid(0, k + 1));
    QCOMPARE(w->FastLineSeries9->count(), k + 1);
    // The user scrubs: the whole traces at once, the replay goes on.
    w->ReplayBar1->slider->setValue(k / 2);
    QVERIFY(!w->tracesGrowing());
    QCOMPARE(w->FastLineSeries7->count(), h.steps);
    QCOMPARE(w->FastLineSeries8->points(), tracePoints(h, h.sensor2));

    // A new run grows again; a step of the user shows the whole traces.
    w->player().pause();
    w->calcola1->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!w->computing(), runTimeout);
    QVERIFY(w->tracesGrowing());
    QTRY_VERIFY(w->cursor() >= 3);
    w->ReplayBar1->forwardAction->trigger();
    QVERIFY(!w->player().playing());
    QVERIFY(!w->tracesGrowing());
    QCOMPARE(w->FastLineSeries6->count(), w->history()->steps);
}

void TestChecksReplay::fullTracesWhenTheReplayEnds() {
    auto w = runWindow("1200", "800");
    QVERIFY(w);
    QVERIFY(w->tracesGrowing());
    w->player().setSpeed({4, 0});  // four records per frame: each of them is added
    QTRY_VERIFY_WITH_TIMEOUT(!w->player().playing(), 120000);
    QCOMPARE(w->cursor(), w->history()->steps - 1);
    QVERIFY(!w->tracesGrowing());
    const RunHistory& h = *w->history();
    QCOMPARE(w->FastLineSeries7->points(), tracePoints(h, h.sensor1));
}

QTEST_MAIN(TestChecksReplay)
// A system of ducts gets the balances of the whole system, not the single
// duct's checks of its first duct.
void TestChecksReplay::aSystemIsCheckedWhole() {
    ChecksPanel panel;
    RunInputs system = parseInputSet(R"({"steps": 400,
        "ducts": [{"name": "d1", "length_mm": 1000, "diameter_mm": 25}, {"name": "d2", "length_mm": 800, "diameter_mm": 25},
                  {"name": "d3", "length_mm": 600, "diameter_mm": 20}],
        "ends": {"d1.left": {"type": "valve", "plenum": "P1"}, "d2.right": {"type": "open"}, "d3.right": {"type": "closed"}},
        "plenums": [{"name": "P1", "volume_l": 0.5, "pressure_atm": 2, "temperature_k": 773}],
        "junctions": [{"name": "J1", "ports": ["d1.right", "d2.left", "d3.left"]}]})");
    RunObserver* const observers[] = {panel.startRun()};
    runSimulation(system, RunOptions{.observers = observers});
    panel.runEnded();
    QCOMPARE(panel.results().size(), std::size_t{2});
    QVERIFY(panel.results()[0].name.find("sistema") != std::string::npos);
    for (const CheckResult& c : panel.results()) QVERIFY2(c.passed, c.name.c_str());
}

#include "test_checks_replay.moc"
