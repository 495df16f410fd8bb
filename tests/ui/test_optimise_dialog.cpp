// The dialog "ottimizza": fields that are wrong are named and nothing
// starts; a search shows each evaluation as it comes and ends with the best
// inputs handed to the window, which runs them; a stop keeps the best so far.
#include "ui/SorrinMain.h"

#include "ui/optimise_dialog.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScatterSeries>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

class TestOptimiseDialog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void wrongFieldsAreNamed();
    void aSearchShowsItsEvaluationsAndHandsOverTheBest();
    void theWindowRunsTheBest();

private:
    QTemporaryDir dir_;
};

namespace {

// A short rig: 1 m of duct, 400 steps (11 ms).
RunInputs shortRig() {
    RunInputs in;
    in.length = 1.0;
    in.x2 = 0.5;
    in.model.steps = 400;
    return in;
}

} // namespace

void TestOptimiseDialog::initTestCase() {
    QVERIFY(dir_.isValid());
    QVERIFY(QDir::setCurrent(dir_.path()));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.filePath("settings"));
}

void TestOptimiseDialog::wrongFieldsAreNamed() {
    OptimiseDialog d;
    d.baseInputs = shortRig;
    struct Case {
        const char* what;
        QString key, low, high, objective;
        const char* message;
    } cases[] = {
        {"no variable", "", "", "", "picco", "almeno un ingresso"},
        {"bounds not numbers", "length_mm", "corto", "1500", "picco", "Riga 1"},
        {"bounds reversed", "length_mm", "1500", "500", "picco", "length_mm"},
        {"bound outside the input's range", "pressure_atm", "-1", "3", "picco", "pressione"},
        {"unknown objective", "length_mm", "500", "1500", "pico", "pico"},
    };
    for (const Case& c : cases) {
        d.setVariable(0, c.key, 0, 0);
        d.variables->item(0, 1)->setText(c.low);
        d.variables->item(0, 2)->setText(c.high);
        d.objectiveEdit->setText(c.objective);
        QVERIFY2(!d.start(), c.what);
        QVERIFY2(d.status->text().contains(c.message), qPrintable(QString(c.what) + ": " + d.status->text()));
        QVERIFY(!d.running());
    }
}

void TestOptimiseDialog::aSearchShowsItsEvaluationsAndHandsOverTheBest() {
    OptimiseDialog d;
    d.baseInputs = shortRig;
    std::vector<RunInputs> shown;
    d.showBest = [&](const RunInputs& in) { shown.push_back(in); };
    d.setVariable(0, "length_mm", 600, 1400);
    d.objectiveEdit->setText("picco,sensore=2");
    d.goalBox->setCurrentIndex(1);  // massimizza
    d.evaluationsBox->setValue(8);
    QVERIFY2(d.start(), qPrintable(d.status->text()));
    QVERIFY(d.running());
    QVERIFY(!d.startButton->isEnabled());
    d.waitForEnd();
    QVERIFY(d.startButton->isEnabled());
    QVERIFY(d.bestButton->isEnabled());
    QVERIFY(!d.evaluations().empty());
    QVERIFY(d.evaluations().size() <= 8);
    QCOMPARE(d.evaluations().size(), d.result().evaluations.size());
    auto* points = static_cast<QScatterSeries*>(d.view->chart()->series().front());
    QCOMPARE(static_cast<std::size_t>(points->count()), d.evaluations().size());
    QVERIFY2(d.status->text().contains("migliore: length_mm"), qPrintable(d.status->text()));
    QCOMPARE(shown.size(), std::size_t{1});
    const double best = d.result().evaluations[*d.result().best].values[0];
    QCOMPARE(shown[0].length, best / 1000.0);
    QVERIFY(best >= 600 && best <= 1400);
    for (const OptimiseEvaluation& e : d.evaluations())
        if (std::isfinite(e.objective)) QVERIFY(e.objective <= d.result().evaluations[*d.result().best].objective);

    // A stop ends the search after the runs under way; the best so far stays.
    d.evaluationsBox->setValue(200);
    d.methodBox->setCurrentIndex(2);  // direct: it runs up to its count
    QVERIFY(d.start());
    QVERIFY(QTest::qWaitFor([&] { return !d.evaluations().empty(); }, 20000));
    d.stop();
    d.waitForEnd();
    QVERIFY(d.result().stopped);
    QVERIFY(d.evaluations().size() < 200);
    QVERIFY2(d.status->text().contains("ricerca fermata"), qPrintable(d.status->text()));
}

void TestOptimiseDialog::theWindowRunsTheBest() {
    TDulvaneMainW w;
    QVERIFY(w.findChild<QAction*>("ottimizza1"));
    std::vector<RunInputs> ran;
    w.setRunFunction([&](const RunInputs& in, const RunOptions&) {
        ran.push_back(in);
        return true;
    });
    RunInputs best = shortRig();
    best.length = 1.234;
    w.optimiseDialog()->showBest(best);
    QVERIFY(QTest::qWaitFor([&] { return !w.computing() && !ran.empty(); }, 5000));
    QCOMPARE(ran.front().length, 1.234);
    QCOMPARE(w.Edit3->text(), QString("1234"));
    QCOMPARE(w.optimiseDialog()->baseInputs().length, 1.234);
}

QTEST_MAIN(TestOptimiseDialog)
#include "test_optimise_dialog.moc"
