// The "spettro" dock: the spectrum of the chosen trace with its peaks read
// out, the probes offered as traces, the resonance markers following the
// chosen ends, the table and the picture written, and the dock in the
// window following the shown result.
#include "ui/SorrinMain.h"

#include "ui/probe_list.h"
#include "ui/spectrum_panel.h"
#include "tests/ui/result_fixture.h"

#include <QChartView>
#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <numbers>

class TestSpectrumPanel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void theChosenTracesSpectrumAndItsPeaks();
    void theWindowsDockFollowsTheResult();

private:
    QTemporaryDir dir_;
};

void TestSpectrumPanel::initTestCase() {
    QVERIFY(dir_.isValid());
    QVERIFY(QDir::setCurrent(dir_.path()));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.filePath("settings"));
}

namespace {

// 1000 records of 1/36000 s (bins of 36 Hz): the first sensor a sine of
// 0.02 atm at 360 Hz, the second one of 0.01 atm at 720 Hz; a 1 m duct of
// 10 meshes whose gas is air at 293 K.
RunHistory sineHistory() {
    RunHistory h;
    h.nMesh = 10;
    h.dx = 0.1;
    h.steps = 1000;
    for (int k = 0; k < h.steps; ++k) {
        const double t = k / 36000.0;
        h.time.push_back(t);
        h.plenumPressure.push_back(1.0);
        h.sensor1.push_back(1.0 + 0.02 * std::sin(2 * std::numbers::pi * 360.0 * t));
        h.sensor2.push_back(1.0 + 0.01 * std::sin(2 * std::numbers::pi * 720.0 * t));
    }
    for (int i = 0; i < h.nMesh; ++i) h.left.push_back(100.0 * i), h.right.push_back(100.0 * (i + 1));
    h.field[static_cast<int>(Quantity::temperature)].assign(static_cast<std::size_t>(h.steps * h.nMesh), 293.0f);
    h.field[static_cast<int>(Quantity::purity)].assign(static_cast<std::size_t>(h.steps * h.nMesh), 1.0f);
    for (Quantity q : {Quantity::pLeft, Quantity::pRight})
        h.field[static_cast<int>(q)].assign(static_cast<std::size_t>(h.steps * h.nMesh), 1.0f);
    return h;
}

} // namespace

void TestSpectrumPanel::theChosenTracesSpectrumAndItsPeaks() {
    SpectrumPanel panel;
    QVERIFY(!panel.csvButton->isEnabled());
    const RunHistory h = sineHistory();
    panel.setHistory(&h);
    QVERIFY(panel.csvButton->isEnabled());
    QCOMPARE(panel.traceBox->count(), 2);
    QVERIFY(!panel.peaks().empty());
    QVERIFY(std::abs(panel.peaks()[0].frequency - 360.0) < 1e-6);
    QVERIFY(std::abs(panel.peaks()[0].amplitude - 0.02) < 1e-9);
    QVERIFY2(panel.readOut->text().contains("360.0 Hz: 0.02 atm"), qPrintable(panel.readOut->text()));
    // Air at 293 K in 1 m, closed at the valve: 85.8, 257.4, ... Hz.
    QVERIFY(std::abs(panel.soundSpeed() - 343.11) < 0.01);
    QVERIFY(std::abs(panel.resonances()[0] - panel.soundSpeed() / 4.0) < 1e-9);
    panel.endsBox->setCurrentIndex(1);
    QVERIFY(std::abs(panel.resonances()[0] - panel.soundSpeed() / 2.0) < 1e-9);

    panel.traceBox->setCurrentIndex(1);
    QVERIFY(std::abs(panel.peaks()[0].frequency - 720.0) < 1e-6);
    QVERIFY(std::abs(panel.peaks()[0].amplitude - 0.01) < 1e-9);

    // A probe is a trace of its own; the choice stays when probes change.
    panel.setProbes({{1, 250.0}, {3, 750.0}});
    QCOMPARE(panel.traceBox->count(), 4);
    QCOMPARE(panel.traceBox->currentIndex(), 1);
    QVERIFY(panel.traceBox->itemText(3).contains("P3"));
    panel.traceBox->setCurrentIndex(3);
    QVERIFY2(panel.readOut->text().contains("picchi: -"), qPrintable(panel.readOut->text()));  // still air there

    panel.traceBox->setCurrentIndex(0);
    panel.writeCsv(dir_.filePath("spettro.csv"));
    QFile csv(dir_.filePath("spettro.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> rows = csv.readAll().split('\n');
    QCOMPARE(rows.size(), 1 + 501 + 1);  // header, bins 0..500, nothing after the last CR LF
    QCOMPARE(rows[0], QByteArray("f [Hz],ampiezza [atm]\r"));
    panel.resize(400, 300);
    panel.writePicture(dir_.filePath("spettro.png"));
    QVERIFY(QFile(dir_.filePath("spettro.png")).size() > 1000);

    panel.setHistory(nullptr);
    QVERIFY(!panel.csvButton->isEnabled());
    QVERIFY(panel.peaks().empty());
}

void TestSpectrumPanel::theWindowsDockFollowsTheResult() {
    Fixture fixture;
    fixture.records = 200;
    fixture.write(dir_.filePath("f.cnd").toStdString());
    TDulvaneMainW w;
    auto* dock = w.findChild<QDockWidget*>("SpectrumDock");
    QVERIFY(dock);
    auto* panel = w.findChild<SpectrumPanel*>("SpectrumPanel1");
    QVERIFY(panel);
    QVERIFY(!panel->csvButton->isEnabled());
    w.openResultFile(dir_.filePath("f.cnd"));
    QVERIFY(panel->csvButton->isEnabled());
    QCOMPARE(panel->spectrum().amplitude.size(), std::size_t{101});
    w.findChild<ProbeList*>("ProbeList1")->add(500.0);
    QCOMPARE(panel->traceBox->count(), 3);
}

QTEST_MAIN(TestSpectrumPanel)
#include "test_spectrum_panel.moc"
