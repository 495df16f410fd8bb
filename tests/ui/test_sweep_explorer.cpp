// The dock "esplora variazione": a sweep's table as points, the columns
// chosen, the colour scale, a hovered case read out, and a click that opens
// the case's saved result or runs the case in the window.
#include "ui/SorrinMain.h"

#include "ui/sweep_explorer.h"
#include "tests/ui/result_fixture.h"

#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScatterSeries>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

class TestSweepExplorer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void aTableAsPointsAndAClickOnACase();
    void theWindowOpensASavedCase();

private:
    void writeTable();
    QTemporaryDir dir_;
};

void TestSweepExplorer::initTestCase() {
    QVERIFY(dir_.isValid());
    QVERIFY(QDir::setCurrent(dir_.path()));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.filePath("settings"));
    writeTable();
}

// Four cases over length and pressure, the third failed; the second's
// result saved in the folder "casi" beside the table.
void TestSweepExplorer::writeTable() {
    QFile f(dir_.filePath("riepilogo.csv"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("case,gas,volume_l,length_mm,diameter_mm,pressure_atm,x1_mm,x2_mm,records,sensor1_peak_atm,"
            "sensor1_peak_time_ms,error\r\n"
            "1,aria,0.912,2000,25,1.5,100,1000,2500,1.21,1.5,\r\n"
            "2,aria,0.912,3000,25,1.5,100,1000,2500,1.22,1.6,\r\n"
            "3,aria,0.912,4000,25,2,100,1000,0,,,\"errore, di prova\"\r\n"
            "4,aria,0.912,5000,25,2,100,1000,2500,1.41,1.8,\r\n");
    f.close();
    QVERIFY(QDir(dir_.path()).mkdir("casi"));
    Fixture fixture;
    fixture.records = 20;
    fixture.write(dir_.filePath("casi/caso_00002.cnd").toStdString());
}

void TestSweepExplorer::aTableAsPointsAndAClickOnACase() {
    SweepExplorer e;
    QVERIFY(!e.xBox->isEnabled());
    QString opened;
    std::vector<double> ran;
    e.openResult = [&](const QString& p) { opened = p; };
    e.runCase = [&](const RunInputs& in) { ran.push_back(in.length); };
    e.openTable(dir_.filePath("riepilogo.csv"));
    QCOMPARE(e.resultsFolder(), dir_.filePath("casi"));
    QCOMPARE(e.xBox->currentText(), QString("length_mm"));
    QCOMPARE(e.yBox->currentText(), QString("sensor1_peak_atm"));
    QCOMPARE(e.shownRows(), (std::vector<int>{0, 1, 3}));  // the failed case has no peak
    QVERIFY2(e.readOut->text().contains("casi falliti (senza punto): 1"), qPrintable(e.readOut->text()));

    e.colourBox->setCurrentText("pressure_atm");
    QVERIFY2(e.readOut->text().contains("colore: pressure_atm da 1.5 (blu) a 2 (rosso)"), qPrintable(e.readOut->text()));
    auto* points = e.findChild<QChartView*>("ExplorerView")->chart()->series().front();
    QCOMPARE(static_cast<QScatterSeries*>(points)->pointsConfiguration().size(), 3);

    e.hoverRow(3);
    QVERIFY2(e.readOut->text().contains("caso 4: length_mm 5000, pressure_atm 2"), qPrintable(e.readOut->text()));
    QVERIFY2(e.readOut->text().contains("sensor1_peak_atm = 1.41"), qPrintable(e.readOut->text()));
    e.hoverRow(2);
    QVERIFY2(e.readOut->text().contains("errore: errore, di prova"), qPrintable(e.readOut->text()));

    e.chooseRow(1);  // saved
    QCOMPARE(opened, QDir(dir_.filePath("casi")).filePath("caso_00002.cnd"));
    e.chooseRow(3);  // not saved: run
    QCOMPARE(ran, (std::vector<double>{5.0}));

    e.yBox->setCurrentText("sensor1_peak_time_ms");
    QCOMPARE(e.shownRows().size(), std::size_t{3});
}

void TestSweepExplorer::theWindowOpensASavedCase() {
    TDulvaneMainW w;
    auto* e = w.findChild<SweepExplorer*>("SweepExplorer1");
    QVERIFY(e);
    QVERIFY(w.findChild<QDockWidget*>("ExplorerDock"));
    e->openTable(dir_.filePath("riepilogo.csv"));
    e->chooseRow(1);
    QVERIFY(w.history());
    QCOMPARE(w.history()->steps, 20);

    // A case without a saved result: its inputs in the fields, and run.
    std::vector<RunInputs> ran;
    w.setRunFunction([&](const RunInputs& in, const RunOptions&) {
        ran.push_back(in);
        return true;
    });
    e->chooseRow(3);
    QVERIFY(QTest::qWaitFor([&] { return !w.computing() && !ran.empty(); }, 5000));
    QCOMPARE(ran.front().length, 5.0);
    QCOMPARE(ran.front().pressure, 2.0);
    QCOMPARE(w.Edit3->text(), QString("5000"));
}

QTEST_MAIN(TestSweepExplorer)
#include "test_sweep_explorer.moc"
