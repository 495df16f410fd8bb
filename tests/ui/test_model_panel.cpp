// The "modello" dock: its fields and tables reach the run's inputs, an input
// set's model reaches the fields, a field that is no number names itself,
// and "valori predefiniti" gives back the seed's model.
#include "ui/SorrinMain.h"

#include "numeric/errors.h"
#include "run/input_set.h"
#include "ui/model_panel.h"
#include "ui/result_files.h"

#include <QDockWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>

class TestModelPanel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fieldsAndTablesReachTheInputs();
    void anInputSetsModelReachesTheFields();
    void aFieldThatIsNoNumberNamesItself();
    void thePictureShowsTheSensorsBeforeARun();

private:
    QTemporaryDir dir_;
};

void TestModelPanel::initTestCase() {
    QVERIFY(dir_.isValid());
    QVERIFY(QDir::setCurrent(dir_.path()));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.filePath("settings"));
}

void TestModelPanel::fieldsAndTablesReachTheInputs() {
    TDulvaneMainW w;
    QCOMPARE(w.readInputs().model, RunModel{});  // the seed's model by default
    ModelPanel& m = *w.Model1;
    m.field("friction")->setText("0");
    m.field("plenum_temperature_k")->setText("600");
    m.field("steps")->setText("1200");
    m.field("valve.open_ms")->setText("2");
    m.field("valve.close_ms")->setText("3");
    QTableWidget& shape = *m.shapeTable();
    shape.setRowCount(3);
    const char* cells[3][2] = {{"0", "25"}, {"2500", "30"}, {"5000", "35"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c) shape.setItem(r, c, new QTableWidgetItem(cells[r][c]));
    const RunInputs in = w.readInputs();
    QCOMPARE(in.model.friction, 0.0);
    QCOMPARE(in.model.plenumTemperature, 600.0);
    QCOMPARE(in.model.steps, 1200.0);
    QCOMPARE(in.model.valve.openTime, 0.002);
    QCOMPARE(in.model.valve.closeTime, 0.003);
    QCOMPARE(in.model.shape.size(), std::size_t(3));
    QCOMPARE(in.model.shape[1][1], 0.030);
    QCOMPARE(in.model.shape[2][0], 5.0);
    checkInputs(in);  // a model the run accepts

    m.findChild<QPushButton*>("ModelDefaults1")->click();
    QCOMPARE(w.readInputs().model, RunModel{});
}

void TestModelPanel::anInputSetsModelReachesTheFields() {
    TDulvaneMainW w;
    RunInputs in;
    in.model.dt = 2e-5;
    in.model.meshLength = 0.02;
    in.model.valve.lift = {{0.0, 0.0}, {0.001, 1.0}, {0.002, 0.0}};
    in.model.period = 0.01;
    in.model.cycles = 3;
    in.model.ambientTemperature = 310;
    in.model.cdIn = 0.8;
    in.model.cdOutTable = {{0.0, 0.6}, {1.0, 0.8}};  // a table lives in the set, kept by the window
    writeInputSet(in, "m.json");
    w.Files1->loadInputs("m.json");
    QCOMPARE(w.Model1->field("dt_us")->text(), QString("20"));
    QCOMPARE(w.Model1->field("mesh_mm")->text(), QString("20"));
    QCOMPARE(w.Model1->field("cycles")->text(), QString("3"));
    QCOMPARE(w.Model1->field("ambient_temperature_k")->text(), QString("310"));
    QCOMPARE(w.Model1->field("cd_in")->text(), QString("0.8"));
    QCOMPARE(w.Model1->field("cd_out")->text(), QString());
    QCOMPARE(w.readInputs().model, in.model);
    // A number typed in the field replaces the set's table.
    w.Model1->field("cd_out")->setText("0.7");
    QVERIFY(w.readInputs().model.cdOutTable.empty());
    QCOMPARE(w.readInputs().model.cdOut, 0.7);

    // A set naming its lift file from its own folder: the window reads the
    // same file when it runs.
    QVERIFY(QDir().mkpath("sets"));
    std::ofstream("sets/lift.csv") << "t [ms],alzata\n0,0\n1,1\n2,0\n";
    std::ofstream("sets/s.json") << R"({"valve": {"lift_file": "lift.csv"}})";
    w.Files1->loadInputs("sets/s.json");
    QCOMPARE(w.readInputs().model.valve.lift, in.model.valve.lift);
}

void TestModelPanel::aFieldThatIsNoNumberNamesItself() {
    TDulvaneMainW w;
    w.Model1->field("friction")->setText("0,006");
    try {
        w.readInputs();
        QFAIL("accepted");
    } catch (const InputError& e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains("attrito"), e.what());
    }
    w.Model1->field("friction")->setText("");
    w.Model1->liftTable()->setRowCount(1);
    w.Model1->liftTable()->setItem(0, 0, new QTableWidgetItem("x"));
    try {
        w.readInputs();
        QFAIL("accepted");
    } catch (const InputError& e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains("curva di alzata, riga 1"), e.what());
    }
}

void TestModelPanel::thePictureShowsTheSensorsBeforeARun() {
    TDulvaneMainW w;
    using Markers = std::vector<std::pair<double, QString>>;
    QCOMPARE(w.Model1->ductMarkers(), (Markers{{100.0, "S1"}, {3000.0, "S2"}}));
    w.findChild<QLineEdit*>("Edit6")->setText("4500");
    QCOMPARE(w.Model1->ductMarkers(), (Markers{{100.0, "S1"}, {4500.0, "S2"}}));
}

QTEST_MAIN(TestModelPanel)
#include "test_model_panel.moc"
