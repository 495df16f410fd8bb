// The workbench over a shown run: scrubbing, stepping and the replay keys
// move the cursor and redraw the duct chart at that record; probes; the
// read-outs; zoom and its reset; the position-time map's image and clicks;
// the quantity chosen; the warning list; saved result files opened, whole,
// truncated and garbage.
#include "ui/SorrinMain.h"

#include "duct/condotto.h"
#include "result_fixture.h"
#include "run/run_simulation.h"
#include "run_spy.h"
#include "ui/chart_layer.h"
#include "ui/history_views.h"
#include "ui/position_time_map.h"
#include "ui/probe_list.h"
#include "ui/read_outs.h"
#include "ui/replay_bar.h"
#include "ui/warning_list.h"

#include <QAction>
#include <QChart>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineSeries>
#include <QMouseEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>

#include <cmath>
#include <memory>

namespace {

constexpr int runTimeout = 60000;  // [ms]

// The fixture's profile of record k (1-based) as the duct chart shows it.
QList<QPointF> fixtureProfile(const Fixture& f, int k) {
    QList<QPointF> points;
    for (int i = 1; i <= f.nMesh; ++i)
        points << QPointF(f.left(i), Fixture::pLeft(k, i)) << QPointF(f.right(i), Fixture::pRight(k, i));
    return points;
}

void compareNear(const QList<QPointF>& actual, const QList<QPointF>& expected, double tol) {
    QCOMPARE(actual.size(), expected.size());
    for (int i = 0; i < actual.size(); ++i)
        QVERIFY2(std::abs(actual[i].x() - expected[i].x()) < 1e-9 && std::abs(actual[i].y() - expected[i].y()) < tol,
                 qPrintable(QString("point %1: %2 %3 / %4 %5")
                                .arg(i)
                                .arg(actual[i].x())
                                .arg(actual[i].y())
                                .arg(expected[i].x())
                                .arg(expected[i].y())));
}

// Raises solver warnings at the given steps and meshes (0: the valve end),
// through the run's own warning channel.
struct WarnAt final : RunObserver {
    struct At {
        int step;
        WarningKind kind;
        int mesh;
    };
    std::vector<At> warnings;
    void onStep(const StepView& view) override {
        for (const At& w : warnings)
            if (view.step == w.step) systemBeep(w.kind, w.mesh > 0 ? &view.duct->mesh[w.mesh] : nullptr);
    }
};

} // namespace

class TestWorkbench : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void opensAGoodFile();
    void commandLineFile();
    void opensATruncatedFile();
    void garbageFileChangesNothing_data();
    void garbageFileChangesNothing();
    void scrubAndStep();
    void keysMoveTheCursorOutsideInputFields();
    void replaySpeeds();
    void probesTraceTheHistory();
    void probesByPositionKeepTheirNumbers();
    void sensorsShowWhereTheyRead();
    void hoverReadOut();
    void zoomAndReset();
    void mapImageColours();
    void mapTextsFitTheNarrowestMap();
    void mapClickMovesCursorAndPlacesProbe();
    void quantityMissingFromTheFile();
    void quantityChosenAfterARun();
    void warningGroups();
    void warningsListed();
    void everyDockFromTheViewMenu();

private:
    std::unique_ptr<TDulvaneMainW> openFixture(const Fixture& f);

    QTemporaryDir dir_;
    QStringList errors_;
};

void TestWorkbench::initTestCase() {
    QVERIFY(dir_.isValid());
    QVERIFY(QDir::setCurrent(dir_.path()));
}

void TestWorkbench::init() { errors_.clear(); }

std::unique_ptr<TDulvaneMainW> TestWorkbench::openFixture(const Fixture& f) {
    f.write("saved.cnd");
    auto w = std::make_unique<TDulvaneMainW>();
    w->setErrorDisplay([this](const QString& message) { errors_ << message; });
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get())) return nullptr;
    if (!w->openResultFile("saved.cnd")) return nullptr;
    return w;
}

void TestWorkbench::opensAGoodFile() {
    Fixture f;
    f.records = 5;
    f.nMesh = 6;
    auto w = openFixture(f);
    QVERIFY(w);
    QCOMPARE(errors_, QStringList());
    QCOMPARE(w->history()->steps, 5);
    QVERIFY(!w->history()->truncated);
    QCOMPARE(w->cursor(), 0);
    QVERIFY(!w->player().playing());
    compareNear(w->FastLineSeries3->points(), fixtureProfile(f, 1), 1e-6);
    QCOMPARE(w->FastLineSeries6->count(), 5);
    QCOMPARE(w->FastLineSeries6->point(4), QPointF(Fixture::time(5) * 1000.0, Fixture::plenum(5)));
    QCOMPARE(w->ReplayBar1->slider->maximum(), 4);
    QVERIFY(w->StatusLabel->text().contains("saved.cnd"));
    QVERIFY(!w->StatusLabel->text().contains("troncato"));
    QCOMPARE(w->Chart1->bottomAxis().axis()->max(), 1000.0);
}

// `condotto` starts empty, `condotto FILE.cnd` with that file.
void TestWorkbench::commandLineFile() {
    Fixture{}.write("argument.cnd");
    TDulvaneMainW empty;
    empty.setErrorDisplay([this](const QString& message) { errors_ << message; });
    empty.openArguments({"condotto"});
    QVERIFY(empty.history() == nullptr);
    TDulvaneMainW w;
    w.setErrorDisplay([this](const QString& message) { errors_ << message; });
    w.openArguments({"condotto", "argument.cnd"});
    QCOMPARE(errors_, QStringList());
    QVERIFY(w.history() && w.history()->steps == Fixture{}.records);
}

void TestWorkbench::opensATruncatedFile() {
    Fixture f;
    f.records = 4;
    f.write("cut.cnd", 2 * f.linesPerRecord() + 3);  // inside the third record
    TDulvaneMainW w;
    w.setErrorDisplay([this](const QString& message) { errors_ << message; });
    QVERIFY(w.openResultFile("cut.cnd"));
    QCOMPARE(errors_, QStringList());
    QCOMPARE(w.history()->steps, 2);
    QVERIFY(w.history()->truncated);
    QVERIFY2(w.StatusLabel->text().contains("troncato"), qPrintable(w.StatusLabel->text()));
    QCOMPARE(w.FastLineSeries6->count(), 2);
}

void TestWorkbench::garbageFileChangesNothing_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("text") << QByteArray("questo non e' un file di risultati\r\n");
    QTest::newRow("binary") << QByteArray("\x00\x01\x02\xff\xfe", 5);
    QTest::newRow("empty") << QByteArray();
}

void TestWorkbench::garbageFileChangesNothing() {
    QFETCH(QByteArray, content);
    Fixture f;
    auto w = openFixture(f);
    QVERIFY(w);
    w->player().seek(2);
    const RunHistory* before = w->history();
    const QList<QPointF> profile = w->FastLineSeries3->points();
    const QString status = w->StatusLabel->text();
    QFile garbage("garbage.cnd");
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    garbage.write(content);
    garbage.close();

    QVERIFY(!w->openResultFile("garbage.cnd"));
    QVERIFY(!w->openResultFile("missing.cnd"));
    QCOMPARE(errors_.size(), 2);
    for (const QString& e : errors_) QVERIFY2(e.startsWith("Impossibile aprire"), qPrintable(e));
    QVERIFY(errors_[1].contains("missing.cnd"));
    QCOMPARE(w->history(), before);
    QCOMPARE(w->cursor(), 2);
    QCOMPARE(w->FastLineSeries3->points(), profile);
    QCOMPARE(w->StatusLabel->text(), status);
}

// The slider, the tool bar's buttons: the cursor moves, and the duct chart,
// the time chart's cursor line and the time read-out follow.
void TestWorkbench::scrubAndStep() {
    Fixture f;
    f.records = 60;
    auto w = openFixture(f);
    QVERIFY(w);
    w->ReplayBar1->slider->setValue(41);
    QCOMPARE(w->cursor(), 41);
    compareNear(w->FastLineSeries3->points(), fixtureProfile(f, 42), 1e-6);
    QCOMPARE(w->Chart2->cursorX(), Fixture::time(42) * 1000.0);
    QVERIFY2(w->ReplayBar1->timeLabel->text().contains("passo 42 / 60"), qPrintable(w->ReplayBar1->timeLabel->text()));
    QCOMPARE(w->Map1->grab().isNull(), false);

    w->ReplayBar1->forwardAction->trigger();
    QCOMPARE(w->cursor(), 42);
    compareNear(w->FastLineSeries3->points(), fixtureProfile(f, 43), 1e-6);
    w->ReplayBar1->backAction->trigger();
    w->ReplayBar1->backAction->trigger();
    QCOMPARE(w->cursor(), 40);
    QCOMPARE(w->ReplayBar1->slider->value(), 40);
    w->ReplayBar1->endAction->trigger();
    QCOMPARE(w->cursor(), 59);
    compareNear(w->FastLineSeries3->points(), fixtureProfile(f, 60), 1e-6);
    w->ReplayBar1->forwardAction->trigger();  // stays at the end
    QCOMPARE(w->cursor(), 59);
    w->ReplayBar1->startAction->trigger();
    QCOMPARE(w->cursor(), 0);

    // Play from the start runs to the end and stops there.
    w->ReplayBar1->playAction->trigger();
    QVERIFY(w->player().playing());
    QTRY_VERIFY_WITH_TIMEOUT(!w->player().playing(), runTimeout);
    QCOMPARE(w->cursor(), 59);
}

struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// 1/4x paints every record in four frames, 4x moves four records a frame,
// "tempo reale x10" lasts at least ten times the simulated time.
void TestWorkbench::replaySpeeds() {
    Fixture f;
    f.records = 41;
    auto w = openFixture(f);
    QVERIFY(w);
    PaintCounter paints;
    w->Chart1->viewport()->installEventFilter(&paints);
    int moves = 0;
    const auto moved = w->player().moved;
    w->player().moved = [&moves, moved](int k) {
        ++moves;
        moved(k);
    };
    w->ReplayBar1->speedBox->setCurrentIndex(0);  // 1/4x
    QCOMPARE(w->player().speed().recordsPerFrame, 0.25);
    w->player().play();
    QTRY_VERIFY_WITH_TIMEOUT(!w->player().playing(), runTimeout);
    QCOMPARE(moves, 40);
    QVERIFY2(paints.paints >= 4 * 40 - 4, qPrintable(QString::number(paints.paints)));

    moves = 0;
    w->ReplayBar1->speedBox->setCurrentIndex(4);  // 4x
    w->player().play();  // from the start again
    QTRY_VERIFY_WITH_TIMEOUT(!w->player().playing(), runTimeout);
    QCOMPARE(w->cursor(), 40);
    QCOMPARE(moves, 1 + 10);  // back to the start, then 4 records a frame

    Fixture whole;
    whole.records = 2500;
    w->ReplayBar1->speedBox->setCurrentIndex(5);  // tempo reale x10
    QCOMPARE(w->player().speed().realTimeFactor, 10);
    whole.write("whole.cnd");
    QVERIFY(w->openResultFile("whole.cnd"));
    QElapsedTimer clock;
    clock.start();
    w->player().play();
    QTRY_VERIFY_WITH_TIMEOUT(!w->player().playing(), runTimeout);
    QVERIFY(clock.elapsed() >= 10 * 69);
    QCOMPARE(w->cursor(), 2499);
}

void TestWorkbench::keysMoveTheCursorOutsideInputFields() {
    Fixture f;
    f.records = 30;
    auto w = openFixture(f);
    QVERIFY(w);
    w->Chart1->setFocus();
    QTRY_VERIFY(w->Chart1->hasFocus());
    QTest::keyClick(w->Chart1, Qt::Key_Right);
    QTest::keyClick(w->Chart1, Qt::Key_Right);
    QCOMPARE(w->cursor(), 2);
    compareNear(w->FastLineSeries3->points(), fixtureProfile(f, 3), 1e-6);
    QTest::keyClick(w->Chart1, Qt::Key_Left);
    QCOMPARE(w->cursor(), 1);
    QTest::keyClick(w->Chart1, Qt::Key_End);
    QCOMPARE(w->cursor(), 29);
    QTest::keyClick(w->Chart1, Qt::Key_Home);
    QCOMPARE(w->cursor(), 0);
    QTest::keyClick(w->Chart1, Qt::Key_Space);
    QVERIFY(w->player().playing());
    QTest::keyClick(w->Chart1, Qt::Key_Space);
    QVERIFY(!w->player().playing());
    w->player().seek(5);

    // In an input field the keys edit the text.
    w->Edit3->setFocus();
    QTRY_VERIFY(w->Edit3->hasFocus());
    w->Edit3->setCursorPosition(0);
    QTest::keyClick(w->Edit3, Qt::Key_End);
    QTest::keyClick(w->Edit3, Qt::Key_Space);
    QTest::keyClick(w->Edit3, Qt::Key_Left);
    QCOMPARE(w->cursor(), 5);
    QCOMPARE(w->Edit3->text(), QString("5000 "));
    QCOMPARE(w->Edit3->cursorPosition(), 4);
}

// A probe anywhere on the duct: its trace on the time chart is the
// history's own, linear between the ends of its mesh; it can be removed.
void TestWorkbench::probesTraceTheHistory() {
    Fixture f;
    f.records = 20;
    f.nMesh = 5;
    auto w = openFixture(f);
    QVERIFY(w);
    const int before = static_cast<int>(w->Chart2->seriesList().size());
    // A click on the duct chart places a probe where it was.
    w->player().seek(7);
    const QPointF at = w->Chart1->toView(QPointF(330.0, 0.8));
    QTest::mouseClick(w->Chart1->viewport(), Qt::LeftButton, {}, at.toPoint());
    QTRY_COMPARE(static_cast<int>(w->ProbeList1->probes().size()), 1);
    const double x = w->ProbeList1->probes()[0].xMm;
    QVERIFY2(std::abs(x - 330.0) < 5.0, qPrintable(QString::number(x)));
    w->addProbe(450.0);
    QCOMPARE(static_cast<int>(w->Chart2->seriesList().size()), before + 2);
    for (const ProbeList::Probe& p : w->ProbeList1->probes()) {
        std::vector<double> trace;
        w->history()->traceAt(Quantity::pressure, p.xMm, trace);
        const QList<QPointF> points = p.series->points();
        QCOMPARE(points.size(), 20);
        for (int k = 0; k < 20; ++k) {
            QCOMPARE(points[k].x(), Fixture::time(k + 1) * 1000.0);
            QCOMPARE(points[k].y(), trace[k]);
        }
    }
    // 450 mm lies in mesh 3 (400 ... 600 mm): a quarter of the way from its left end.
    const double expected = 0.75 * Fixture::pLeft(8, 3) + 0.25 * Fixture::pRight(8, 3);
    QVERIFY(std::abs(w->ProbeList1->probes()[1].series->point(7).y() - expected) < 1e-6);
    QCOMPARE(static_cast<int>(w->Chart1->markers().size()), 2);  // no sensors known from the file

    w->ProbeList1->list->setCurrentRow(0);
    w->ProbeList1->removeButton->click();
    QCOMPARE(static_cast<int>(w->ProbeList1->probes().size()), 1);
    QCOMPARE(w->ProbeList1->probes()[0].xMm, 450.0);
    QCOMPARE(static_cast<int>(w->Chart2->seriesList().size()), before + 1);
    QCOMPARE(static_cast<int>(w->Chart1->markers().size()), 1);
}

// Probes typed by position (refused off the duct or when not a number),
// marked on the duct chart and the map, removed by a right-click on their
// line in the list or on their marker; the others keep their numbers.
void TestWorkbench::probesByPositionKeepTheirNumbers() {
    Fixture f;
    f.records = 20;
    f.nMesh = 5;  // 1000 mm
    auto w = openFixture(f);
    QVERIFY(w);
    ProbeList& list = *w->ProbeList1;
    auto numbers = [&] {
        QList<int> n;
        for (const ProbeList::Probe& p : list.probes()) n << p.number;
        return n;
    };
    auto labels = [](const auto& markers) {
        QStringList l;
        for (const auto& m : markers) l << m.label;
        return l;
    };
    const struct {
        const char* typed;
        const char* refusal;  // nullptr: accepted
    } typedCases[] = {
        {"100", nullptr},
        {" 250.5", nullptr},
        {"1000", nullptr},  // the open end
        {"1000.5", "fuori dal condotto"},
        {"-1", "fuori dal condotto"},
        {"2 mm", "non contiene un numero valido"},
        {"", "scrivere la posizione"},
    };
    for (const auto& c : typedCases) {
        const auto before = list.probes().size();
        list.positionEdit->setText(c.typed);
        list.addButton->click();
        QVERIFY2(list.probes().size() == before + (c.refusal ? 0 : 1), c.typed);
        QCOMPARE(list.note->isVisibleTo(&list), c.refusal != nullptr);
        if (c.refusal) QVERIFY2(list.note->text().contains(c.refusal), qPrintable(list.note->text()));
    }
    QCOMPARE(numbers(), QList<int>({1, 2, 3}));
    QCOMPARE(list.probes()[1].xMm, 250.5);
    QCOMPARE(labels(w->Chart1->markers()), QStringList({"P1", "P2", "P3"}));
    QCOMPARE(labels(w->Map1->markers()), QStringList({"P1", "P2", "P3"}));
    QCOMPARE(w->Map1->markers()[1].xMm, 250.5);

    // A right-click on probe 2's line in the list: probe 3 stays 3.
    w->ProbeDock->show();
    QTRY_VERIFY(list.list->isVisible());
    const QRect second = list.list->visualItemRect(list.list->item(1));
    emit list.list->customContextMenuRequested(second.center());  // what a right-click there asks
    QCOMPARE(numbers(), QList<int>({1, 3}));
    QCOMPARE(list.list->item(1)->text(), QString("sonda 3 (x = 1000.0 mm)"));
    QCOMPARE(labels(w->Map1->markers()), QStringList({"P1", "P3"}));
    list.add(600.0);
    QCOMPARE(numbers(), QList<int>({1, 3, 4}));

    // A right-click on probe 1's marker on the duct chart (a few pixels off);
    // one far from every marker removes nothing.
    const QPoint far = w->Chart1->toView(QPointF(800.0, 0.8)).toPoint();
    QTest::mouseClick(w->Chart1->viewport(), Qt::RightButton, {}, far);
    QCOMPARE(numbers(), QList<int>({1, 3, 4}));
    const QPoint onP1 = w->Chart1->toView(QPointF(100.0, 0.8)).toPoint() + QPoint(2, 0);
    QTest::mouseClick(w->Chart1->viewport(), Qt::RightButton, {}, onP1);
    QCOMPARE(numbers(), QList<int>({3, 4}));
    QCOMPARE(labels(w->Chart1->markers()), QStringList({"P3", "P4"}));
    QVERIFY(w->StatusLabel->text().contains("P1"));
}

void TestWorkbench::hoverReadOut() {
    Fixture f;
    f.records = 10;
    auto w = openFixture(f);
    QVERIFY(w);
    w->player().seek(3);
    QTest::mouseMove(w->Chart1->viewport(), w->Chart1->toView(QPointF(500.0, 0.8)).toPoint());
    QTRY_VERIFY(!w->Chart1->hoverText().isEmpty());
    const QString duct = w->Chart1->hoverText();
    QVERIFY2(duct.contains("mm") && duct.contains("atm") && duct.contains("ms") && duct.contains("passo 4"),
             qPrintable(duct));
    QTest::mouseMove(w->Chart2->viewport(), w->Chart2->toView(QPointF(Fixture::time(6) * 1000.0, 1.0)).toPoint());
    QTRY_VERIFY(!w->Chart2->hoverText().isEmpty());
    const QString time = w->Chart2->hoverText();
    // One pixel spans a few records on a 70 ms axis: the record nearest the pointer.
    QVERIFY2(time.contains("passo ") && time.contains("plenum = ") && time.contains("atm"), qPrintable(time));
}

void TestWorkbench::zoomAndReset() {
    Fixture f;
    auto w = openFixture(f);
    QVERIFY(w);
    QValueAxis* x = w->Chart1->bottomAxis().axis();
    const double x0 = x->min(), x1 = x->max();
    // Left drag: the rectangle's range.
    const QPoint a = w->Chart1->toView(QPointF(200.0, 0.8)).toPoint();
    const QPoint b = w->Chart1->toView(QPointF(600.0, 0.76)).toPoint();
    QTest::mousePress(w->Chart1->viewport(), Qt::LeftButton, {}, a);
    QTest::mouseMove(w->Chart1->viewport(), b);
    QTest::mouseRelease(w->Chart1->viewport(), Qt::LeftButton, {}, b);
    QVERIFY2(std::abs(x->min() - 200.0) < 5 && std::abs(x->max() - 600.0) < 5,
             qPrintable(QString("%1 %2").arg(x->min()).arg(x->max())));
    QVERIFY(w->ProbeList1->probes().empty());  // a drag is not a click
    // The wheel zooms about the pointer.
    const double span = x->max() - x->min();
    QWheelEvent wheel(w->Chart1->toView(QPointF(400.0, 0.78)), w->Chart1->viewport()->mapToGlobal(QPoint()),
                      QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w->Chart1->viewport(), &wheel);
    QVERIFY(x->max() - x->min() < span);
    // Double-click, the tool-bar button and every new run or file reset it.
    QTest::mouseDClick(w->Chart1->viewport(), Qt::LeftButton, {}, a);
    QCOMPARE(x->min(), x0);
    QCOMPARE(x->max(), x1);
    // The clicks of a double-click place no probe.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QVERIFY(w->ProbeList1->probes().empty());
    w->Chart1->showRange(100, 200, 0.7, 0.9);
    w->ReplayBar1->resetZoomAction->trigger();
    QCOMPARE(x->max(), x1);
    w->Chart1->showRange(100, 200, 0.7, 0.9);
    QVERIFY(w->openResultFile("saved.cnd"));
    QCOMPARE(x->max(), x1);
}

// Cells of a small known history: record 0 in the bottom row, mesh 1 in the
// left column, the run's smallest value dark violet and its largest yellow.
void TestWorkbench::mapImageColours() {
    RunHistory h;
    h.nMesh = 3;
    h.steps = 2;
    h.dx = 0.1;
    h.time = {1 / 36000.0, 2 / 36000.0};
    h.left = {0, 100, 200};
    h.right = {100, 200, 300};
    h.field[static_cast<int>(Quantity::temperature)] = {300, 350, 400,   // record 0
                                                        400, 300, 350};  // record 1
    const QImage image = buildMapImage(h, Quantity::temperature, 300, 400);
    QCOMPARE(image.size(), QSize(3, 2));
    QCOMPARE(image.pixel(0, 1), viridis(0) | 0xff000000u);
    QCOMPARE(image.pixel(1, 1), viridis(0.5) | 0xff000000u);
    QCOMPARE(image.pixel(2, 1), viridis(1) | 0xff000000u);
    QCOMPARE(image.pixel(0, 0), viridis(1) | 0xff000000u);
    QCOMPARE(viridis(0) & 0xffffffu, 0x440154u);
    QCOMPARE(viridis(1) & 0xffffffu, 0xfde725u);
    QCOMPARE(viridis(0.5) & 0xffffffu, 0x21918cu);
    // Below and above the range clamp to the ends; a missing quantity gives no image.
    QCOMPARE(buildMapImage(h, Quantity::temperature, 350, 360).pixel(2, 1), viridis(1) | 0xff000000u);
    QVERIFY(buildMapImage(h, Quantity::velocity, 0, 1).isNull());
}

// At its smallest (the width of a dock beside a 1225 px window) the map's
// title stays clear of the colour bar's unit, the position labels of a 5 m
// duct of their neighbours, and the axis title inside the widget.
void TestWorkbench::mapTextsFitTheNarrowestMap() {
    RunHistory h;
    h.nMesh = 2;
    h.steps = 2;
    h.dx = 2.5;
    h.time = {1 / 36000.0, 2 / 36000.0};
    h.left = {0, 2500};
    h.right = {2500, 5000};
    h.field[static_cast<int>(Quantity::pressure)] = {1.0f, 1.2f, 1.1f, 1.4f};
    PositionTimeMap map;
    map.setHistory(&h, Quantity::pressure);
    map.resize(map.minimumSize());
    map.grab();  // paints
    const std::vector<QRectF>& boxes = map.textBoxes();
    QVERIFY(boxes.size() >= 4);  // title, ticks, axis title, unit
    const QRectF inside = QRectF(map.rect()).adjusted(-0.5, -0.5, 0.5, 0.5);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        QVERIFY2(inside.contains(boxes[i]), qPrintable(QString("text %1 leaves the map").arg(i)));
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            QVERIFY2(!boxes[i].intersects(boxes[j]), qPrintable(QString("texts %1 and %2 overlap").arg(i).arg(j)));
    }
}

void TestWorkbench::mapClickMovesCursorAndPlacesProbe() {
    Fixture f;
    f.records = 100;
    auto w = openFixture(f);
    QVERIFY(w);
    w->MapDock->show();
    w->MapDock->setFloating(true);
    w->MapDock->resize(600, 400);
    QTRY_VERIFY(w->Map1->isVisible());
    QCOMPARE(w->Map1->image().size(), QSize(f.nMesh, 100));
    const double tMs = Fixture::time(61) * 1000.0;
    const QPoint p = w->Map1->toPoint(QPointF(700.0, tMs)).toPoint();
    QTest::mouseClick(w->Map1, Qt::LeftButton, {}, p);
    QTRY_COMPARE(static_cast<int>(w->ProbeList1->probes().size()), 1);
    QVERIFY2(std::abs(w->cursor() - 60) <= 1, qPrintable(QString::number(w->cursor())));
    QVERIFY(std::abs(w->ProbeList1->probes()[0].xMm - 700.0) < 5.0);
    const QPointF over = p + QPoint(3, 3);
    QMouseEvent move(QEvent::MouseMove, over, w->Map1->mapToGlobal(over), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w->Map1, &move);
    QVERIFY2(w->Map1->hoverText().contains("x = "), qPrintable(w->Map1->hoverText()));
    QVERIFY(w->Map1->hoverText().contains("atm"));
}

// A file holds no temperature: the views say so instead of drawing.
void TestWorkbench::quantityMissingFromTheFile() {
    Fixture f;
    auto w = openFixture(f);
    QVERIFY(w);
    w->setQuantity(Quantity::temperature);
    QVERIFY2(w->Chart1->chart()->title().contains("non presente"), qPrintable(w->Chart1->chart()->title()));
    QCOMPARE(w->FastLineSeries3->count(), 0);
    QVERIFY(w->Map1->image().isNull());
    w->setQuantity(Quantity::pressure);
    QCOMPARE(w->FastLineSeries3->count(), 2 * f.nMesh);
}

// After a run every quantity is held: the duct chart shows the chosen one
// with its unit, from the history.
void TestWorkbench::quantityChosenAfterARun() {
    TDulvaneMainW w;
    w.setErrorDisplay([this](const QString& message) { errors_ << message; });
    w.calcola1->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!w.computing(), runTimeout);
    QCOMPARE(errors_, QStringList());
    w.player().pause();
    w.player().seek(200);
    w.ReplayBar1->quantityBox->setCurrentIndex(1);
    QCOMPARE(w.quantity(), Quantity::temperature);
    QCOMPARE(w.Chart1->leftAxis().axis()->titleText(), QString("temperatura [K]"));
    const auto t = w.history()->profile(Quantity::temperature, 200);
    const QList<QPointF> points = w.FastLineSeries3->points();
    QCOMPARE(points.size(), 2 * w.history()->nMesh);
    for (int i = 0; i < w.history()->nMesh; ++i) QCOMPARE(points[2 * i + 1].y(), double(t[i]));
    QCOMPARE(w.Map1->image().size(), QSize(w.history()->nMesh, stepCount));
    QVERIFY(w.FastLineSeries9->count() == stepCount);  // the plenum's temperature
    // The sensors are marked at the left end of their mesh.
    const auto& m = w.Chart1->markers();
    QCOMPARE(static_cast<int>(m.size()), 2);
    const RunHistory& h = *w.history();
    QCOMPARE(m[0].x, h.left[static_cast<int>(std::nearbyint(0.1 / h.dx)) - 1]);
    QCOMPARE(m[1].x, h.left[static_cast<int>(std::nearbyint(3.0 / h.dx)) - 1]);
    // The run's file does not hold the sensor positions: the meshes whose
    // pressure the sensor traces follow are marked.
    const std::vector<TChart::Marker> fromRun = m;
    QVERIFY(w.openResultFile("condotto.cnd"));
    QCOMPARE(static_cast<int>(w.Chart1->markers().size()), 2);
    for (int s = 0; s < 2; ++s)  // positions in the file have two decimals
        QVERIFY(std::abs(w.Chart1->markers()[s].x - fromRun[s].x) <= 0.005 + 1e-9);
}

// The sensors read the left end of their mesh: 100 mm and 3000 mm in the
// default duct (dx = 5000/166 mm) read at 2 dx = 60.24 mm and 99 dx =
// 2981.93 mm. The legend, the markers and the read-out say where; so does a
// saved result opened with or without its input set.
void TestWorkbench::sensorsShowWhereTheyRead() {
    TDulvaneMainW w;
    w.setErrorDisplay([this](const QString& message) { errors_ << message; });
    w.calcola1->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!w.computing(), runTimeout);
    QCOMPARE(errors_, QStringList());
    w.player().pause();
    QVERIFY(QFile::copy("condotto.cnd", "bare.cnd"));  // no input set beside it
    const QString s1 = "S1 (60.24 mm)", s2 = "S2 (2981.93 mm)";
    for (const char* opened : {"", "condotto.cnd", "bare.cnd"}) {
        if (*opened) QVERIFY(w.openResultFile(opened));
        QCOMPARE(w.FastLineSeries7->line()->name(), "primo sensore " + s1);
        QCOMPARE(w.FastLineSeries8->line()->name(), "secondo sensore " + s2);
        const auto& m = w.Chart1->markers();
        QCOMPARE(static_cast<int>(m.size()), 2);
        QCOMPARE(m[0].label, s1);
        QCOMPARE(m[1].label, s2);
        QVERIFY(std::abs(m[0].x - 60.24) < 0.005);
        QCOMPARE(w.Map1->markers()[1].label, s2);
        const QString readOut = timeReadOut(w.history(), 1.0, {{60.24, 2981.93}, {}});
        QVERIFY2(readOut.contains("primo sensore " + s1 + " = "), qPrintable(readOut));
    }
}

// Repeats of a kind at a mesh make one group, wherever they lie in the run;
// groups are ordered by their first step.
void TestWorkbench::warningGroups() {
    using K = WarningKind;
    const struct {
        const char* what;
        std::vector<RecordedWarning> warnings;
        std::vector<WarningGroup> groups;
    } cases[] = {
        {"none", {}, {}},
        {"one", {{40, K::sonicFlow, 7}}, {{K::sonicFlow, 7, 40, 40, 1}}},
        {"repeats at one mesh, with a gap",
         {{10, K::stepTooLong, 3}, {11, K::stepTooLong, 3}, {30, K::stepTooLong, 3}},
         {{K::stepTooLong, 3, 10, 30, 3}}},
        {"kinds and meshes apart",
         {{5, K::valveInflow, 0},
          {5, K::valveInflow, 0},
          {6, K::sonicFlow, 2},
          {6, K::sonicFlow, 3},
          {7, K::stepTooLong, 2},
          {8, K::sonicFlow, 2},
          {9, K::valveOutflow, 0}},
         {{K::valveInflow, 0, 5, 5, 2},
          {K::sonicFlow, 2, 6, 8, 2},
          {K::sonicFlow, 3, 6, 6, 1},
          {K::stepTooLong, 2, 7, 7, 1},
          {K::valveOutflow, 0, 9, 9, 1}}},
        {"meshes of a long duct apart",
         {{3, K::sonicFlow, 601}, {4, K::sonicFlow, 1999}, {5, K::sonicFlow, 601}, {6, K::sonicFlow, 10000}},
         {{K::sonicFlow, 601, 3, 5, 2}, {K::sonicFlow, 1999, 4, 4, 1}, {K::sonicFlow, 10000, 6, 6, 1}}},
    };
    for (const auto& c : cases) {
        const std::vector<WarningGroup> groups = groupWarnings(c.warnings);
        QVERIFY2(groups.size() == c.groups.size(), c.what);
        for (std::size_t g = 0; g < groups.size(); ++g) {
            const WarningGroup& a = groups[g];
            const WarningGroup& e = c.groups[g];
            QVERIFY2(a.kind == e.kind && a.mesh == e.mesh && a.firstStep == e.firstStep && a.lastStep == e.lastStep &&
                         a.count == e.count,
                     qPrintable(QString("%1: group %2").arg(c.what).arg(g)));
        }
    }
}

// The list names the mesh and its position, groups repeats with their
// steps and count, and a click moves the cursor to the group's first step.
void TestWorkbench::warningsListed() {
    TDulvaneMainW w;
    RunSpy spy;
    WarnAt warn;
    warn.warnings = {{17, WarningKind::stepTooLong, 5},
                     {900, WarningKind::sonicFlow, 2},
                     {901, WarningKind::sonicFlow, 2},
                     {950, WarningKind::sonicFlow, 2},
                     {960, WarningKind::valveInflow, 0}};
    spy.extra = {&warn};
    w.setRunFunction(spy.function());
    w.setErrorDisplay([this](const QString& message) { errors_ << message; });
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.calcola1->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!w.computing(), runTimeout);
    QCOMPARE(errors_, QStringList());
    w.player().pause();
    QVERIFY2(w.WarningCount->text() == "avvisi: 5", qPrintable(w.WarningCount->text()));
    QCOMPARE(w.WarningList1->count(), 3);
    // The default duct: dx = 5000/166 mm; mesh 2 from 30.1 to 60.2 mm, mesh 5 from 120.5 to 150.6 mm.
    const QString lines[] = {
        "passo 17   t = 0.472 ms   passo troppo lungo per la mesh 5 (120.5–150.6 mm)",
        QString::fromUtf8("passi 900–950   t = 25.000–26.389 ms   flusso sonico nella mesh 2 (30.1–60.2 mm)   \u00d7 3"),
        "passo 960   t = 26.667 ms   iterazione di afflusso alla valvola non convergente",
    };
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(w.WarningList1->item(i)->text(), lines[i]);
        QCOMPARE(w.WarningList1->item(i)->toolTip(), lines[i]);
    }
    w.WarningDock->show();
    QTRY_VERIFY(w.WarningList1->isVisible());
    const QRect r = w.WarningList1->visualItemRect(w.WarningList1->item(1));
    QTest::mouseClick(w.WarningList1->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(w.cursor(), 899);
}

// The menu "viste" opens and closes every dock, also those whose tool-bar
// button a narrow window folds away.
void TestWorkbench::everyDockFromTheViewMenu() {
    TDulvaneMainW w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.Viste1 != nullptr);
    QVERIFY(w.MainMenu1->actions().contains(w.Viste1->menuAction()));
    const QList<QDockWidget*> docks = w.findChildren<QDockWidget*>();
    QCOMPARE(w.Viste1->actions().size(), docks.size());
    for (QDockWidget* d : docks) {
        QVERIFY2(w.Viste1->actions().contains(d->toggleViewAction()), qPrintable(d->objectName()));
        QVERIFY(!d->isVisible());
        d->toggleViewAction()->trigger();
        QTRY_VERIFY(d->isVisible());
    }
}

QTEST_MAIN(TestWorkbench)
#include "test_workbench.moc"
