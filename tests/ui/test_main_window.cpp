// The main window: its initial state, "calcola" with its conversions, axis
// rules and refusals, the replay of short result files, "interrompi
// calcolo", errors, commands and closing during a replay, the resize split,
// and one full default run through the real run driver.
#include "ui/SorrinMain.h"

#include "numeric/errors.h"
#include "result_fixture.h"
#include "run/result_reader.h"
#include "run/run_simulation.h"
#include "ui/chart_layer.h"
#include "ui/radio_group.h"
#include "ui/warning_beep.h"

#include <QAction>
#include <QChart>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QValueAxis>

#include <cmath>
#include <functional>
#include <memory>
#include <set>

namespace {

struct RunCall {
    std::string fileName;
    int gasFlag;
    double V, D, L, p, x1, x2;
};

QByteArray fileBytes(const char* path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Calls action every time the event loop comes round while the window's
// command runs, until action returns true.
void duringReplay(QObject* context, std::function<bool()> action) {
    auto* timer = new QTimer(context);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, context, [timer, action] {
        if (action()) timer->stop();
    });
    timer->start();
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void initialState();
    void inputsReachTheRunConverted();
    void gasFlag_data();
    void gasFlag();
    void emptyFieldGivesZero();
    void pressureAxes_data();
    void pressureAxes();
    void refusedCommands_data();
    void refusedCommands();
    void replayFeedsBothCharts();
    void everyRecordIsPainted();
    void stopDuringReplay();
    void runErrorShownAfterReplay();
    void replayErrorOutranksRunError_data();
    void replayErrorOutranksRunError();
    void recordCutShortShowsWhatItHolds_data();
    void recordCutShortShowsWhatItHolds();
    void calcolaDuringReplayIsIgnored();
    void closingDuringReplay_data();
    void closingDuringReplay();
    void resizeSplit_data();
    void resizeSplit();
    void warningHookBeeps();
    void defaultRun();
    void sensorAtValveEndFailsAfterReplay();

private:
    // A window whose run writes fixture (or only its first cutAfterLines
    // lines) and then raises runError, if any; errors are collected.
    std::unique_ptr<TDulvaneMainW> newWindow(const Fixture& fixture = {}, int cutAfterLines = -1,
                                             std::function<void()> runError = {});
    static QList<QPointF> lastProfile(const Fixture& f, int k);

    QTemporaryDir dir_;
    std::vector<RunCall> calls_;
    QStringList errors_;
    bool windowVisibleAtError_ = false;
};

void TestMainWindow::initTestCase() {
    QVERIFY(dir_.isValid());
    QVERIFY(QDir::setCurrent(dir_.path()));
}

void TestMainWindow::init() {
    calls_.clear();
    errors_.clear();
    QFile::remove("condotto.cnd");
}

std::unique_ptr<TDulvaneMainW> TestMainWindow::newWindow(const Fixture& fixture, int cutAfterLines,
                                                         std::function<void()> runError) {
    auto w = std::make_unique<TDulvaneMainW>();
    TDulvaneMainW* window = w.get();
    w->setRunFunction([this, fixture, cutAfterLines, runError](const std::string& fileName, int gasFlag, double V,
                                                                double D, double L, double p, double x1,
                                                                double x2) {
        calls_.push_back({fileName, gasFlag, V, D, L, p, x1, x2});
        fixture.write(fileName, cutAfterLines);
        if (runError) runError();
    });
    w->setErrorDisplay([this, window](const QString& message) {
        errors_ << message;
        windowVisibleAtError_ = window->isVisible();
    });
    return w;
}

QList<QPointF> TestMainWindow::lastProfile(const Fixture& f, int k) {
    QList<QPointF> points;
    for (int i = 1; i <= f.nMesh; ++i) {
        points << QPointF(f.left(i), Fixture::pLeft(k, i)) << QPointF(f.right(i), Fixture::pRight(k, i));
    }
    return points;
}

namespace {

void compareNear(const QList<QPointF>& actual, const QList<QPointF>& expected) {
    QCOMPARE(actual.size(), expected.size());
    for (int i = 0; i < actual.size(); ++i) {
        QVERIFY2(std::abs(actual[i].x() - expected[i].x()) < 1e-9 && std::abs(actual[i].y() - expected[i].y()) < 1e-12,
                 qPrintable(QString("point %1").arg(i)));
    }
}

QString labelOf(QLineEdit* edit) {
    for (QLabel* label : edit->parentWidget()->findChildren<QLabel*>())
        if (label->buddy() == edit) return label->text();
    return {};
}

} // namespace

void TestMainWindow::initialState() {
    TDulvaneMainW w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.windowTitle(), QString("simulazione della propagazione di un gas in un condotto"));
    QCOMPARE(w.size(), QSize(1225, 833));
    QCOMPARE(w.pos(), QPoint(10, 121));
    QCOMPARE(w.Panel1->height(), 81);
    QCOMPARE(w.Panel1->y(), 0);
    QCOMPARE(w.Panel2->y(), 81);
    QCOMPARE(w.Panel3->y(), w.Panel2->y() + w.Panel2->height());
    QCOMPARE(w.Chart2->parentWidget(), w.Panel2);
    QCOMPARE(w.Chart1->parentWidget(), w.Panel3);

    QCOMPARE(w.Memo1->size(), QSize(417, 65));
    QCOMPARE(w.Memo1->toPlainText().split('\n'),
             QStringList({"Il programma simula la propagazione di onde di pressione lungo un condotto di sezione ",
                          "costante collegato ad un plenum attraverso una valvola .",
                          "Lungo il condotto sono previsti due sensori di pressione che rilevano il passaggio ",
                          "dell'onda ", "di pressione.", ""}));
    QCOMPARE(w.RadioGroup1->title(), QString("composizione del gas"));
    QCOMPARE(w.RadioGroup1->item(0)->text(), QString("aria"));
    QCOMPARE(w.RadioGroup1->item(1)->text(), QString("gas di scarico"));
    QCOMPARE(w.RadioGroup1->itemIndex(), 0);

    struct Field {
        QLineEdit* edit;
        const char* label;
        const char* text;
    };
    const Field fields[] = {
        {w.Edit2, "volume del plenum [litri]", "0.912"},   {w.Edit4, "pressione iniziale nel plenum [bar]", "2"},
        {w.Edit3, "lunghezza del condotto [mm]", "5000"},  {w.Edit1, "diametro del condotto [mm]", "25"},
        {w.Edit5, "posizione primo sensore [mm]", "100"}, {w.Edit6, "posizione secondo sensore [mm]", "3000"},
    };
    for (const Field& f : fields) {
        QCOMPARE(f.edit->text(), QString(f.text));
        QCOMPARE(labelOf(f.edit), QString(f.label));
    }
    // Three rows, two columns: left column Edit2, Edit3, Edit5; right Edit4, Edit1, Edit6.
    QVERIFY(w.Edit2->y() < w.Edit3->y() && w.Edit3->y() < w.Edit5->y());
    QCOMPARE(w.Edit4->y(), w.Edit2->y());
    QCOMPARE(w.Edit1->y(), w.Edit3->y());
    QCOMPARE(w.Edit6->y(), w.Edit5->y());
    QVERIFY(w.Edit2->x() < w.Edit4->x() && w.Edit4->x() == w.Edit1->x() && w.Edit1->x() == w.Edit6->x());

    const QList<QAction*> menu = w.MainMenu1->actions();
    QCOMPARE(menu.size(), 2);
    QCOMPARE(menu[0], w.calcola1);
    QCOMPARE(menu[1], w.esci1);
    QCOMPARE(w.calcola1->text(), QString("calcola"));
    QCOMPARE(w.esci1->text(), QString("interrompi calcolo"));
    QVERIFY(!w.calcola1->menu() && !w.esci1->menu());
    QVERIFY(w.calcola1->isEnabled());

    struct Axis {
        const char* what;
        TChartAxis& axis;
        const char* title;
        double min, max;
        bool grid, automatic;
    };
    const Axis axes[] = {
        {"time", w.Chart2->bottomAxis(), "tempo [m sec]", 0, 0.06, true, false},
        {"time chart pressure", w.Chart2->leftAxis(), "pressione [bar]", 0.5, 10, true, true},
        {"position", w.Chart1->bottomAxis(), "posizione sul condotto [mm]", 0, 6000, false, false},
        {"duct pressure", w.Chart1->leftAxis(), "pressione [bar]", 0.5, 10, false, false},
    };
    for (const Axis& a : axes) {
        QVERIFY2(a.axis.axis()->titleText() == a.title, a.what);
        QVERIFY2(a.axis.minimum() == a.min && a.axis.maximum() == a.max, a.what);
        QVERIFY2(a.axis.axis()->min() == a.min && a.axis.axis()->max() == a.max, a.what);
        QVERIFY2(a.axis.axis()->isGridLineVisible() == a.grid, a.what);
        QVERIFY2(a.axis.automatic() == a.automatic, a.what);
    }
    // Bottom and left axes only: right and top are hidden.
    for (TChart* chart : {w.Chart1, w.Chart2}) {
        const QList<QAbstractAxis*> all = chart->chart()->axes();
        QCOMPARE(all.size(), 2);
        QCOMPARE(all[0]->alignment(), Qt::AlignBottom);
        QCOMPARE(all[1]->alignment(), Qt::AlignLeft);
    }

    QCOMPARE(w.Chart2->chart()->title(), QString("pressione nel plenum e  nelle due stazioni di misura"));
    QCOMPARE(w.Chart1->chart()->title(), QString("pressione nel condotto"));
    QVERIFY(w.Chart2->legendVisible());
    QVERIFY(!w.Chart1->legendVisible());
    QVERIFY(w.Chart1->chart()->animationOptions() & QChart::GridAxisAnimations);
    QCOMPARE(w.Chart1->rubberBand(), QChartView::RectangleRubberBand);

    struct Series {
        TFastLineSeries* series;
        const char* title;
        QColor color;
    };
    const Series series[] = {
        {w.FastLineSeries6, "plenum", QColor(0, 128, 0)},
        {w.FastLineSeries7, "primo sensore", QColor(255, 0, 0)},
        {w.FastLineSeries8, "secondo sensore", QColor(255, 255, 0)},
        {w.FastLineSeries3, "condotto", QColor(0, 128, 0)},
    };
    for (const Series& s : series) {
        QCOMPARE(s.series->title(), QString(s.title));
        QCOMPARE(s.series->color(), s.color);
        QCOMPARE(s.series->count(), 0);
    }
    QStringList legend;
    for (QLegendMarker* marker : w.Chart2->chart()->legend()->markers()) legend << marker->label();
    QCOMPARE(legend, QStringList({"plenum", "primo sensore", "secondo sensore"}));
    QVERIFY(!stopRequested);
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
    QCOMPARE(errors_, QStringList());
    QCOMPARE(calls_.size(), std::size_t(1));
    const RunCall& c = calls_[0];
    QCOMPARE(c.fileName, std::string("condotto.cnd"));
    QCOMPARE(c.gasFlag, 1);
    QCOMPARE(c.V, 1.5 / 1000);   // l -> m3
    QCOMPARE(c.D, 30.0 / 1000);  // mm -> m
    QCOMPARE(c.L, 4000.0 / 1000);
    QCOMPARE(c.p, 3.0);  // a ratio to 101325 Pa, unchanged
    QCOMPARE(c.x1, 250.0 / 1000);
    QCOMPARE(c.x2, 3500.0 / 1000);
    QCOMPARE(w->Chart1->bottomAxis().maximum(), 4000.0 / 1000 * 1000);
    QCOMPARE(w->Chart1->bottomAxis().minimum(), 0.0);
    QVERIFY(w->calcola1->isEnabled());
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
    w->calcola1->trigger();
    QCOMPARE(calls_.size(), std::size_t(1));
    QCOMPARE(calls_[0].gasFlag, flag);
}

void TestMainWindow::emptyFieldGivesZero() {
    auto w = newWindow();
    w->Edit5->setText("");
    w->Edit6->setText("   ");
    w->calcola1->trigger();
    QCOMPARE(errors_, QStringList());
    QCOMPARE(calls_.size(), std::size_t(1));
    QCOMPARE(calls_[0].x1, 0.0);
    QCOMPARE(calls_[0].x2, 0.0);
}

// The duct chart's pressure axis tops out at p/1.2, and at 5 above p = 5;
// the time chart's stored range is 0.5 ... p x 1.15 while it shows the data.
void TestMainWindow::pressureAxes_data() {
    QTest::addColumn<QString>("p");
    QTest::addColumn<double>("ductMax");
    QTest::newRow("initial 2") << "2" << 2 / 1.2;
    QTest::newRow("5") << "5" << 5 / 1.2;
    QTest::newRow("5.5") << "5.5" << 5.0;
    QTest::newRow("0.6, maximum equal to the minimum") << "0.6" << 0.6 / 1.2;
}

void TestMainWindow::pressureAxes() {
    QFETCH(QString, p);
    QFETCH(double, ductMax);
    auto w = newWindow();
    w->Edit4->setText(p);
    w->calcola1->trigger();
    QCOMPARE(errors_, QStringList());
    QCOMPARE(w->Chart1->leftAxis().maximum(), ductMax);
    QCOMPARE(w->Chart1->leftAxis().minimum(), 0.5);
    QCOMPARE(w->Chart2->leftAxis().maximum(), p.toDouble() * 1.15);
    QCOMPARE(w->Chart2->leftAxis().minimum(), 0.5);
    QVERIFY(w->Chart2->leftAxis().automatic());
    QCOMPARE(w->Chart1->bottomAxis().maximum(), 5000.0);
}

// A refused command runs nothing: the result file and the charts stay as an
// earlier command left them; the axes up to the refusal are set.
void TestMainWindow::refusedCommands_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<double>("ductMax");     // Chart1 pressure maximum afterwards
    QTest::addColumn<double>("timeMax");     // Chart2 pressure maximum afterwards
    QTest::addColumn<double>("positionMax");  // Chart1 position maximum afterwards

    QTest::newRow("p = 0.5: duct pressure maximum below 0.5")
        << "Edit4" << "0.5" << "Axis Maximum Value must be >= Minimum" << 2 / 1.2 << 2 * 1.15 << 5000.0;
    QTest::newRow("negative length, after both pressure axes")
        << "Edit3" << "-100" << "Axis Maximum Value must be >= Minimum" << 2 / 1.2 << 2 * 1.15 << 5000.0;
    QTest::newRow("text that is not a number")
        << "Edit6" << "3000 mm" << "\"posizione secondo sensore [mm]\"" << 2 / 1.2 << 2 * 1.15 << 5000.0;
    QTest::newRow("decimal comma")
        << "Edit2" << "0,912" << "\"volume del plenum [litri]\"" << 2 / 1.2 << 2 * 1.15 << 5000.0;
}

void TestMainWindow::refusedCommands() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(double, ductMax);
    QFETCH(double, timeMax);
    QFETCH(double, positionMax);

    Fixture fixture;
    auto w = newWindow(fixture);
    w->calcola1->trigger();  // a good command first: file and charts to keep
    QCOMPARE(errors_, QStringList());
    const QByteArray before = fileBytes("condotto.cnd");
    const QList<QPointF> plenum = w->FastLineSeries6->points();
    const QList<QPointF> profile = w->FastLineSeries3->points();

    w->findChild<QLineEdit*>(field)->setText(text);
    if (field == "Edit3") w->Edit4->setText("3");  // shows that the pressure axes were set first
    w->calcola1->trigger();

    QCOMPARE(errors_.size(), 1);
    QVERIFY2(errors_[0].contains(message), qPrintable(errors_[0]));
    if (message.startsWith('"')) QVERIFY2(errors_[0].contains("\"" + text + "\""), qPrintable(errors_[0]));
    QCOMPARE(calls_.size(), std::size_t(1));
    QCOMPARE(fileBytes("condotto.cnd"), before);
    QCOMPARE(w->FastLineSeries6->points(), plenum);
    QCOMPARE(w->FastLineSeries3->points(), profile);
    if (field == "Edit3") {
        ductMax = 3 / 1.2;
        timeMax = 3 * 1.15;
    }
    QCOMPARE(w->Chart1->leftAxis().maximum(), ductMax);
    QCOMPARE(w->Chart2->leftAxis().maximum(), timeMax);
    QCOMPARE(w->Chart1->bottomAxis().maximum(), positionMax);
    QVERIFY(w->calcola1->isEnabled());
}

void TestMainWindow::replayFeedsBothCharts() {
    Fixture f;
    f.records = 5;
    f.nMesh = 6;
    auto w = newWindow(f);
    w->calcola1->trigger();
    QCOMPARE(errors_, QStringList());

    struct Expect {
        TFastLineSeries* series;
        double (*value)(int);
    };
    for (const Expect& e : {Expect{w->FastLineSeries6, Fixture::plenum}, Expect{w->FastLineSeries7, Fixture::sensor1},
                            Expect{w->FastLineSeries8, Fixture::sensor2}}) {
        QList<QPointF> expected;
        for (int k = 1; k <= f.records; ++k) expected << QPointF(Fixture::time(k), e.value(k));
        compareNear(e.series->points(), expected);
    }
    // The last record's profile, two points per mesh, in increasing x with
    // a pair at each inner boundary.
    compareNear(w->FastLineSeries3->points(), lastProfile(f, f.records));
}

// Each record's frame reaches the screen: at the paints of either chart the
// time series shows every count from 1 to the number of records.
void TestMainWindow::everyRecordIsPainted() {
    struct PaintLog : QObject {
        const TFastLineSeries* series = nullptr;
        std::set<int> counts;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) counts.insert(series->count());
            return false;
        }
    };
    Fixture f;
    f.records = 12;
    auto w = newWindow(f);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    PaintLog duct, time;
    duct.series = time.series = w->FastLineSeries6;
    w->Chart1->viewport()->installEventFilter(&duct);
    w->Chart2->viewport()->installEventFilter(&time);
    w->calcola1->trigger();
    for (int k = 1; k <= f.records; ++k) {
        QVERIFY2(duct.counts.count(k), qPrintable(QString("duct chart, record %1").arg(k)));
        QVERIFY2(time.counts.count(k), qPrintable(QString("time chart, record %1").arg(k)));
    }
}

void TestMainWindow::stopDuringReplay() {
    Fixture f;
    f.records = 20;
    auto w = newWindow(f);
    int stoppedAt = 0;
    duringReplay(w.get(), [&] {
        if (!w->commandRunning() || w->FastLineSeries6->count() < 4) return false;
        stoppedAt = w->FastLineSeries6->count();
        w->esci1->trigger();
        return true;
    });
    w->calcola1->trigger();
    QVERIFY(stoppedAt >= 4 && stoppedAt < f.records);
    QVERIFY(stopRequested);
    for (TFastLineSeries* s : {w->FastLineSeries6, w->FastLineSeries7, w->FastLineSeries8})
        QCOMPARE(s->count(), stoppedAt);
    compareNear(w->FastLineSeries3->points(), lastProfile(f, stoppedAt));
    QCOMPARE(errors_, QStringList());

    // "interrompi calcolo" outside a replay changes nothing; "calcola"
    // clears the flag and replays the whole file.
    w->esci1->trigger();
    w->calcola1->trigger();
    QCOMPARE(w->FastLineSeries6->count(), f.records);
}

void TestMainWindow::runErrorShownAfterReplay() {
    Fixture f;
    f.records = 4;
    int pointsAtError = -1;
    TDulvaneMainW* window = nullptr;
    auto w = newWindow(f, -1, [] { raiseFloat(FloatFault::divisionByZero, "bilancio del plenum"); });
    window = w.get();
    w->setErrorDisplay([&](const QString& message) {
        errors_ << message;
        pointsAtError = window->FastLineSeries6->count();
    });
    w->calcola1->trigger();
    QCOMPARE(errors_.size(), 1);
    QString expected;
    try {
        raiseFloat(FloatFault::divisionByZero, "bilancio del plenum");
    } catch (const FloatError& e) {
        expected = QString::fromUtf8(e.what());
    }
    QCOMPARE(errors_[0], expected);
    QCOMPARE(pointsAtError, f.records);  // the replay ran before the box
    QVERIFY(w->calcola1->isEnabled());
}

// When the replay fails as well, its error is the one shown; the charts keep
// what was read before.
void TestMainWindow::replayErrorOutranksRunError_data() {
    QTest::addColumn<bool>("removeFile");
    QTest::addColumn<int>("pointsKept");
    QTest::newRow("file that cannot be opened") << true << 0;
    QTest::newRow("token that does not convert in record 3") << false << 2;
}

void TestMainWindow::replayErrorOutranksRunError() {
    QFETCH(bool, removeFile);
    QFETCH(int, pointsKept);
    Fixture f;
    f.records = 5;
    auto w = newWindow(f, -1, [removeFile, f] {
        if (removeFile) {
            QFile::remove("condotto.cnd");
        } else {
            // Spoil the plenum pressure of record 3.
            QFile file("condotto.cnd");
            QVERIFY(file.open(QIODevice::ReadWrite));
            QByteArray bytes = file.readAll();
            int at = 0;
            for (int line = 0; line < 2 * f.linesPerRecord(); ++line) at = bytes.indexOf('\n', at) + 1;
            const int third = bytes.indexOf(' ', bytes.indexOf(' ', at + 1) + 1) + 1;
            bytes.replace(third, 1, "x");
            file.seek(0);
            file.write(bytes);
        }
        throw RangeError("errore del calcolo");
    });
    w->calcola1->trigger();
    QCOMPARE(errors_.size(), 1);
    QVERIFY2(errors_[0] != "errore del calcolo", qPrintable(errors_[0]));
    QVERIFY2(errors_[0].contains("condotto.cnd"), qPrintable(errors_[0]));
    QCOMPARE(w->FastLineSeries6->count(), pointsKept);
}

// A file that ends inside a record: what the record holds is shown, the
// replay ends there, and there is no error box.
void TestMainWindow::recordCutShortShowsWhatItHolds_data() {
    QTest::addColumn<int>("lines");         // lines of the file kept
    QTest::addColumn<int>("timePoints");     // points of each time series
    QTest::addColumn<int>("profileRecord");  // record whose profile shows (0: none)
    QTest::addColumn<int>("profileMeshes");  // meshes of it shown
    const Fixture f;
    const int r = f.linesPerRecord();
    QTest::newRow("empty file") << 0 << 0 << 0 << 0;
    QTest::newRow("inside the first time line's record") << 1 << 0 << 0 << 0;
    QTest::newRow("after the header line of record 2") << r + 2 << 2 << 1 << f.nMesh;
    QTest::newRow("after two mesh lines of record 3") << 2 * r + 5 << 3 << 3 << 2;
    QTest::newRow("without the last empty line") << f.records * r - 1 << f.records << f.records << f.nMesh;
}

void TestMainWindow::recordCutShortShowsWhatItHolds() {
    QFETCH(int, lines);
    QFETCH(int, timePoints);
    QFETCH(int, profileRecord);
    QFETCH(int, profileMeshes);
    Fixture f;
    auto w = newWindow(f, lines);
    // The points of an earlier replay are not kept.
    w->FastLineSeries3->replace({QPointF(1, 1), QPointF(2, 2)});
    w->FastLineSeries6->addXY(1, 1);
    w->calcola1->trigger();
    QCOMPARE(errors_, QStringList());
    QCOMPARE(w->FastLineSeries6->count(), timePoints);
    QCOMPARE(w->FastLineSeries8->count(), timePoints);
    QList<QPointF> profile;
    if (profileRecord) profile = lastProfile(f, profileRecord).mid(0, 2 * profileMeshes);
    compareNear(w->FastLineSeries3->points(), profile);
}

// "calcola" is greyed during its command; chosen from inside the replay,
// from the menu or by a direct call, it does nothing.
void TestMainWindow::calcolaDuringReplayIsIgnored() {
    Fixture f;
    f.records = 10;
    auto w = newWindow(f);
    bool greyedDuringRun = false;
    w->setRunFunction([&](const std::string& fileName, int, double, double, double, double, double, double) {
        greyedDuringRun = !w->calcola1->isEnabled();
        calls_.push_back({});
        f.write(fileName);
    });
    int attempts = 0;
    bool greyedDuringReplay = true;
    duringReplay(w.get(), [&] {
        if (!w->commandRunning() || w->FastLineSeries6->count() < 2) return false;
        greyedDuringReplay = greyedDuringReplay && !w->calcola1->isEnabled();
        w->calcola1->trigger();
        w->calcola1Click();
        return ++attempts == 3;
    });
    w->calcola1->trigger();
    QVERIFY(greyedDuringRun);
    QVERIFY(greyedDuringReplay);
    QCOMPARE(attempts, 3);
    QCOMPARE(calls_.size(), std::size_t(1));
    QCOMPARE(w->FastLineSeries6->count(), f.records);
    QCOMPARE(errors_, QStringList());
    QVERIFY(w->calcola1->isEnabled());
    QVERIFY(!w->commandRunning());
}

// Closing during the replay stops it after the current record; the window
// closes when the command has ended, after its error box.
void TestMainWindow::closingDuringReplay_data() {
    QTest::addColumn<bool>("runFails");
    QTest::newRow("run without error") << false;
    QTest::newRow("run with error") << true;
}

void TestMainWindow::closingDuringReplay() {
    QFETCH(bool, runFails);
    Fixture f;
    f.records = 20;
    auto w = newWindow(f, -1, [runFails] {
        if (runFails) throw RangeError("errore del calcolo");
    });
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    int closedAt = 0;
    bool visibleAfterClose = false;
    duringReplay(w.get(), [&] {
        if (!w->commandRunning() || w->FastLineSeries6->count() < 3) return false;
        closedAt = w->FastLineSeries6->count();
        w->close();
        visibleAfterClose = w->isVisible();
        return true;
    });
    w->calcola1->trigger();
    QVERIFY(closedAt >= 3 && closedAt < f.records);
    QVERIFY(visibleAfterClose);
    QCOMPARE(w->FastLineSeries6->count(), closedAt);
    QVERIFY(!w->isVisible());
    QCOMPARE(errors_.size(), runFails ? 1 : 0);
    if (runFails) QVERIFY(windowVisibleAtError_);

    // Closed outside a command, the window closes at once.
    w->show();
    QVERIFY(w->close());
    QVERIFY(!w->isVisible());
}

// The time chart gets half of the height below the input panel, rounded
// down; the duct chart the rest.
void TestMainWindow::resizeSplit_data() {
    QTest::addColumn<int>("rest");  // client height - 81
    QTest::newRow("even rest") << 600;
    QTest::newRow("odd rest") << 601;
    QTest::newRow("odd rest, small window") << 7;
}

void TestMainWindow::resizeSplit() {
    QFETCH(int, rest);
    TDulvaneMainW w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const int menu = w.height() - w.centralWidget()->height();
    w.resize(900, menu + 81 + rest);
    QTRY_COMPARE(w.centralWidget()->height(), 81 + rest);
    QCOMPARE(w.Panel1->height(), 81);
    QCOMPARE(w.Panel2->height(), rest / 2);
    QCOMPARE(w.Panel3->height(), rest - rest / 2);
    QCOMPARE(w.Panel2->y(), 81);
    QCOMPARE(w.Panel3->y(), 81 + rest / 2);
    QCOMPARE(w.Panel3->width(), w.centralWidget()->width());
}

// The window sounds the solver's warnings with the platform beep and gives
// the sink back when it goes.
void TestMainWindow::warningHookBeeps() {
    WarningSink* before = setWarningSink(nullptr);
    {
        TDulvaneMainW w;
        WarningSink* windowSink = setWarningSink(nullptr);
        QVERIFY(windowSink != nullptr);
        setWarningSink(windowSink);
        systemBeep(WarningKind::sonicFlow);  // reaches QApplication::beep(), silent offscreen
    }
    QVERIFY(setWarningSink(before) == nullptr);
}

// One full default run through the real run driver.
void TestMainWindow::defaultRun() {
    TDulvaneMainW w;
    w.setErrorDisplay([this](const QString& message) { errors_ << message; });
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.calcola1->trigger();
    QCOMPARE(errors_, QStringList());
    QCOMPARE(w.Chart1->leftAxis().maximum(), 2 / 1.2);
    QCOMPARE(w.Chart1->leftAxis().minimum(), 0.5);
    QCOMPARE(w.Chart1->bottomAxis().minimum(), 0.0);
    QCOMPARE(w.Chart1->bottomAxis().maximum(), 5000.0);
    for (TFastLineSeries* s : {w.FastLineSeries6, w.FastLineSeries7, w.FastLineSeries8}) QCOMPARE(s->count(), 2500);
    QCOMPARE(w.FastLineSeries6->point(2499).x(), 2500 / 36000.0);
    QVERIFY(w.FastLineSeries6->point(2159).x() <= 0.06 && w.FastLineSeries6->point(2160).x() > 0.06);
    QStringList legend;
    for (QLegendMarker* marker : w.Chart2->chart()->legend()->markers())
        if (marker->isVisible()) legend << marker->label();
    QCOMPARE(legend, QStringList({"plenum", "primo sensore", "secondo sensore"}));

    // The duct series is the last record of the file, 166 meshes.
    ResultReader reader("condotto.cnd");
    ResultRecord record, last;
    while (reader.next(record) == ReadStatus::record) last = record;
    QCOMPARE(last.nMesh, 166);
    const QList<QPointF> profile = w.FastLineSeries3->points();
    QCOMPARE(profile.size(), 332);
    for (int i = 0; i < 166; ++i) {
        QCOMPARE(profile[2 * i], QPointF(last.meshes[i].left, last.meshes[i].pLeft));
        QCOMPARE(profile[2 * i + 1], QPointF(last.meshes[i].right, last.meshes[i].pRight));
    }
    for (int i = 1; i < profile.size(); ++i) QVERIFY(profile[i].x() >= profile[i - 1].x());
    QCOMPARE(profile.front().x(), 0.0);
    QCOMPARE(profile.back().x(), 5000.0);
}

// A sensor at 0 mm is refused by the run before anything is touched, and
// the error is shown. (The result file keeps the previous run; what the
// window then shows of it belongs to the window's handling of failed runs.)
void TestMainWindow::sensorAtValveEndFailsAfterReplay() {
    auto w = newWindow();
    w->calcola1->trigger();  // points to be cleared by the failing command
    QVERIFY(w->FastLineSeries6->count() > 0);
    w->setRunFunction([](const std::string& fileName, int gasFlag, double V, double D, double L, double p, double x1,
                         double x2) { runSimulation(fileName, gasFlag, V, D, L, p, x1, x2); });
    w->Edit5->setText("0");
    w->calcola1->trigger();
    QCOMPARE(errors_.size(), 1);
    QString expected;
    bool inputError = false;
    try {
        runSimulation("condotto.cnd", 1, 0.000912, 0.025, 5, 2, 0, 3);
    } catch (const std::exception& e) {
        expected = QString::fromUtf8(e.what());
        inputError = dynamic_cast<const InputError*>(&e) != nullptr;
    }
    QVERIFY(inputError);
    QCOMPARE(errors_[0], expected);
}

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
