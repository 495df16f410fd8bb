// Comparison in the window: the previous run as grey ghost traces after a
// second run, gone with "cancella confronto"; a measured CSV overlaid after
// its options are asked (units from the header or chosen, gauge pressures
// and their reference), its columns paired with sensors by name; the table
// of the chosen pair.
#include "ui/SorrinMain.h"

#include "result_fixture.h"
#include "ui/chart_layer.h"
#include "ui/compare_panel.h"
#include "ui/replay_bar.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

constexpr int runTimeout = 120000;  // [ms]

// The table's value in the row whose name starts with name.
QString cell(const ComparePanel& c, const QString& name) {
    for (int r = 0; r < c.table->rowCount(); ++r)
        if (c.table->item(r, 0)->text().startsWith(name)) return c.table->item(r, 1)->text();
    return "?";
}

void writeText(const QString& path, const QByteArray& text) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

} // namespace

class TestCompare : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { errors_.clear(); }
    void ghostsAfterASecondRun();
    void measuredCsvOverlays();
    void gaugePressuresWithUnitsInTheHeader();
    void theOptionsDialog();

private:
    std::unique_ptr<TDulvaneMainW> newWindow();
    bool run(TDulvaneMainW& w);

    QTemporaryDir dir_;
    QStringList errors_;
};

void TestCompare::initTestCase() {
    QVERIFY(dir_.isValid());
    QVERIFY(QDir::setCurrent(dir_.path()));
}

std::unique_ptr<TDulvaneMainW> TestCompare::newWindow() {
    auto w = std::make_unique<TDulvaneMainW>();
    w->setErrorDisplay([this](const QString& message) { errors_ << message; });
    w->Edit3->setText("1200");  // a short duct: quick runs
    w->Edit6->setText("800");
    return w;
}

bool TestCompare::run(TDulvaneMainW& w) {
    w.calcola1->trigger();
    QElapsedTimer clock;
    clock.start();
    while (w.computing() && clock.elapsed() < runTimeout) QTest::qWait(10);
    w.player().pause();
    return !w.computing() && errors_.isEmpty();
}

void TestCompare::ghostsAfterASecondRun() {
    auto w = newWindow();
    QVERIFY(w->CompareDock->isHidden());  // the dock starts closed
    const std::size_t ownSeries = w->Chart2->seriesList().size();
    QVERIFY(run(*w));
    QCOMPARE(w->Compare1->comparisonSeriesCount(), 0);
    QVERIFY(run(*w));
    // The first run in grey: plenum and both sensors, under their names.
    QCOMPARE(w->Compare1->comparisonSeriesCount(), 3);
    QCOMPARE(w->Chart2->seriesList().size(), ownSeries + 3);
    const TFastLineSeries* ghost = w->Compare1->comparisonSeries()[1];
    QVERIFY(ghost->title().contains("primo sensore"));
    QCOMPARE(ghost->color(), QColor(175, 175, 175));
    QCOMPARE(ghost->points(), w->FastLineSeries7->points());
    // Painted once into pixmaps, not again with every frame of the replay.
    w->Chart2->grab();
    for (const TFastLineSeries* s : w->Compare1->comparisonSeries()) QVERIFY(s->drawnFromPixmaps());
    QVERIFY(!w->FastLineSeries7->drawnFromPixmaps());
    // The same inputs: the pair (first sensor, its ghost) does not differ.
    QCOMPARE(w->Compare1->choiceA->currentText(), QString("primo sensore"));
    QVERIFY(w->Compare1->choiceB->currentText().contains("primo sensore"));
    QCOMPARE(cell(*w->Compare1, "differenza RMS"), QString("0"));
    QVERIFY(cell(*w->Compare1, "spostamento migliore").startsWith("0 "));
    // A third run: still one ghost set, the second run's.
    QVERIFY(run(*w));
    QCOMPARE(w->Compare1->comparisonSeriesCount(), 3);
    // "cancella confronto", on the tool bar too.
    QVERIFY(w->ReplayBar1->actions().contains(w->Compare1->clearAction));
    w->Compare1->clearAction->trigger();
    QCOMPARE(w->Compare1->comparisonSeriesCount(), 0);
    QCOMPARE(w->Chart2->seriesList().size(), ownSeries);
}

void TestCompare::measuredCsvOverlays() {
    Fixture f;
    f.records = 40;
    f.write("saved.cnd");
    auto w = newWindow();
    QVERIFY(w->openResultFile("saved.cnd"));
    // The first sensor of the fixture, in ms and kPa, semicolons and decimal
    // commas; the same without units in the header.
    QByteArray withUnits = "t [ms];p1 [kPa]\n", bare = "t;p1\n";
    for (int k = 1; k <= f.records; ++k) {
        const QByteArray row = QByteArray::number(Fixture::time(k) * 1000.0, 'g', 12).replace('.', ',') + ";" +
                               QByteArray::number(Fixture::sensor1(k) * 101.325, 'g', 12).replace('.', ',') + "\n";
        withUnits += row;
        bare += row;
    }
    writeText("misure.csv", withUnits);
    writeText("nude.csv", bare);

    QString next = "misure.csv";
    w->Compare1->askOpen = [&next](const QString&, const QString&) { return next; };
    // The options are asked for every file; the units from the header first,
    // chosen when the reader says why it cannot do without them.
    QStringList problems;
    w->Compare1->askUnits = [&problems](const QString&, const QString& problem, const MeasuredOptions&) {
        problems << problem;
        MeasuredOptions o;
        if (!problem.isEmpty()) {
            o.timeUnit = TimeUnit::ms;
            o.pressureUnit = PressureUnit::kPa;
        }
        return std::optional<MeasuredOptions>(o);
    };
    QAction* overlay = w->Compare1->menu()->findChild<QAction*>("SovrapponiMisure");
    overlay->trigger();
    QCOMPARE(errors_, QStringList());
    QCOMPARE(problems, QStringList{QString()});
    QCOMPARE(w->Compare1->comparisonSeriesCount(), 1);
    const TFastLineSeries* measured = w->Compare1->comparisonSeries()[0];
    QVERIFY(measured->title().contains("p1"));
    QCOMPARE(measured->count(), f.records);
    QVERIFY(std::abs(measured->point(5).y() - Fixture::sensor1(6)) < 1e-9);
    // Against the first sensor it is the same trace.
    QCOMPARE(w->Compare1->choiceA->currentText(), QString("primo sensore"));
    QVERIFY(w->Compare1->choiceB->currentText().contains("p1"));
    QVERIFY(cell(*w->Compare1, "differenza massima").toDouble() < 1e-9);
    // Every name in the table reads whole.
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->CompareDock->show();
    QTRY_VERIFY(w->Compare1->table->isVisible());
    const QTableWidget& table = *w->Compare1->table;
    for (int r = 0; r < table.rowCount(); ++r)
        QVERIFY2(table.fontMetrics().horizontalAdvance(table.item(r, 0)->text()) + 6 <= table.columnWidth(0),
                 qPrintable(table.item(r, 0)->text()));

    next = "nude.csv";  // no units: asked again with the reason
    overlay->trigger();
    QCOMPARE(problems.size(), 3);
    QVERIFY2(problems[2].contains("unità del tempo"), qPrintable(problems[2]));
    QCOMPARE(errors_, QStringList());
    QCOMPARE(w->Compare1->comparisonSeriesCount(), 2);
    QCOMPARE(w->Compare1->comparisonSeries()[1]->points(), measured->points());

    // A saved result file: its plenum and sensors, its first sensor as B.
    next = "saved.cnd";
    w->Compare1->menu()->findChild<QAction*>("SovrapponiRisultato")->trigger();
    QCOMPARE(w->Compare1->comparisonSeriesCount(), 5);
    QCOMPARE(w->Compare1->choiceB->currentText(), QString("saved.cnd: primo sensore"));
    QCOMPARE(cell(*w->Compare1, "differenza RMS"), QString("0"));

    // A measured trace beyond the chart's range widens it.
    writeText("alta.csv", "t [s],p [bar]\n0,1\n0.2,4.5\n");
    next = "alta.csv";
    overlay->trigger();
    QCOMPARE(errors_, QStringList());
    QVERIFY(w->Chart2->bottomAxis().maximum() >= 200.0);
    QVERIFY(w->Chart2->leftAxis().maximum() >= 4.5e5 / 101325.0);
}

void TestCompare::gaugePressuresWithUnitsInTheHeader() {
    Fixture f;
    f.records = 40;
    f.write("gauge.cnd");
    auto w = newWindow();
    QVERIFY(w->openResultFile("gauge.cnd"));
    // The second sensor in kPa relative to 100 kPa, its rows out of time
    // order, the header naming the units and the sensor.
    QByteArray csv = "t [ms],P2 [kPa]\n";
    for (int k = f.records; k >= 1; --k)
        csv += QByteArray::number(Fixture::time(k) * 1000.0, 'g', 17) + "," +
               QByteArray::number(Fixture::sensor2(k) * 101.325 - 100.0, 'g', 17) + "\n";
    writeText("relative.csv", csv);
    w->Compare1->askOpen = [](const QString&, const QString&) { return QString("relative.csv"); };
    MeasuredOptions last;
    last.referencePa = 0;
    w->Compare1->askUnits = [&last](const QString&, const QString&, const MeasuredOptions& shown) {
        last = shown;
        MeasuredOptions o;
        o.gauge = true;
        o.referencePa = 100e3;
        return std::optional<MeasuredOptions>(o);
    };
    QAction* overlay = w->Compare1->menu()->findChild<QAction*>("SovrapponiMisure");
    overlay->trigger();
    QCOMPARE(errors_, QStringList());
    QCOMPARE(last.referencePa, 101325.0);  // the first file: the ambient shown
    QCOMPARE(w->Compare1->comparisonSeriesCount(), 1);
    const TFastLineSeries* measured = w->Compare1->comparisonSeries()[0];
    QVERIFY(std::abs(measured->point(0).y() - Fixture::sensor2(1)) < 1e-12);
    // Paired with the second sensor by its name, said in the table with the
    // sorting of the rows; the same trace.
    QCOMPARE(w->Compare1->choiceA->currentText(), QString("secondo sensore"));
    QVERIFY2(cell(*w->Compare1, "abbinamento").contains("sensore 2"), qPrintable(cell(*w->Compare1, "abbinamento")));
    QVERIFY(cell(*w->Compare1, "nota").contains("ordinate"));
    QVERIFY(cell(*w->Compare1, "differenza massima").toDouble() < 1e-9);
    // The next file shows the options chosen last.
    overlay->trigger();
    QVERIFY(last.gauge);
    QCOMPARE(last.referencePa, 100e3);
}

void TestCompare::theOptionsDialog() {
    // The gauge choice and its reference are there whatever the header says.
    MeasuredOptions shown;
    shown.pressureUnit = PressureUnit::bar;
    MeasuredOptionsDialog d(nullptr, "misure.csv", QString(), shown);
    QCOMPARE(d.time->currentIndex(), 0);  // from the header
    QCOMPARE(d.pressure->currentText(), QString("bar"));
    QVERIFY(!d.gauge->isChecked());
    QVERIFY(!d.reference->isEnabled());
    QCOMPARE(d.reference->text(), QString("101.325 kPa"));
    d.gauge->setChecked(true);
    QVERIFY(d.reference->isEnabled());
    struct Case {
        const char* text;
        double pa;  // 0: refused
    };
    const Case cases[] = {{"100 kPa", 100e3}, {"1,2bar", 1.2e5}, {"1 atm", 101325.0}, {"98000 Pa", 98000.0},
                          {"100", 0},        {"-5 kPa", 0},     {"1 psi", 0},        {"+-5 kPa", 0}};
    for (const Case& c : cases) {
        d.reference->setText(c.text);
        const std::optional<MeasuredOptions> o = d.options();
        QVERIFY2(o.has_value() == (c.pa > 0), c.text);
        if (o) {
            QVERIFY(o->gauge);
            QCOMPARE(o->pressureUnit, std::optional<PressureUnit>(PressureUnit::bar));
            QVERIFY(!o->timeUnit);
            QVERIFY2(std::abs(o->referencePa - c.pa) < 1e-9, c.text);
        }
    }
    // OK with a refused reference keeps the dialog open and says why.
    d.reference->setText("abc");
    d.accept();
    QVERIFY(d.result() != QDialog::Accepted);
    QVERIFY(d.error->text().contains("\"abc\""));
}

QTEST_MAIN(TestCompare)
#include "test_compare.moc"
