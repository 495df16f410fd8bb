// Results and inputs where the user wants them: a run into a chosen result
// file with its inputs beside it, "salva risultati con nome..." copying
// both, input sets saved and loaded (the same inputs give the same result
// file), and the last inputs remembered in a temporary settings location.
#include "ui/SorrinMain.h"
#include "ui/model_panel.h"
#include "ui/checks_panel.h"

#include "run/input_set.h"
#include "ui/radio_group.h"
#include "ui/result_files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

constexpr int runTimeout = 120000;  // [ms]

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList fieldTexts(const TDulvaneMainW& w) {
    return {w.Edit1->text(), w.Edit2->text(), w.Edit3->text(), w.Edit4->text(), w.Edit5->text(), w.Edit6->text(),
            QString::number(w.RadioGroup1->itemIndex())};
}

} // namespace

class TestResultFiles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { errors_.clear(); }
    void runIntoAChosenFileAndSaveAs();
    void inputSetsGiveTheSameResult();
    void lastInputsRemembered();
    void aRunWithoutARecordKeepsThePreviousFile();
    void openedResultBringsItsInputs();

private:
    std::unique_ptr<TDulvaneMainW> newWindow();
    bool run(TDulvaneMainW& w);

    QTemporaryDir dir_;
    QStringList errors_;
};

void TestResultFiles::initTestCase() {
    QVERIFY(dir_.isValid());
    QVERIFY(QDir::setCurrent(dir_.path()));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.filePath("settings"));
}

std::unique_ptr<TDulvaneMainW> TestResultFiles::newWindow() {
    auto w = std::make_unique<TDulvaneMainW>();
    w->setErrorDisplay([this](const QString& message) { errors_ << message; });
    return w;
}

bool TestResultFiles::run(TDulvaneMainW& w) {
    w.calcola1->trigger();
    if (!w.computing()) return false;
    QElapsedTimer clock;
    clock.start();
    while (w.computing() && clock.elapsed() < runTimeout) QTest::qWait(10);
    w.player().pause();
    return !w.computing() && errors_.isEmpty();
}

void TestResultFiles::runIntoAChosenFileAndSaveAs() {
    QVERIFY(QDir().mkpath("runs") && QDir().mkpath("kept"));
    auto w = newWindow();
    w->Edit3->setText("1000");  // a short duct: a quick run
    w->Edit6->setText("800");
    w->Files1->askSave = [](const QString&, const QString&, const QString&) { return QString("runs/a.cnd"); };
    w->Files1->menu()->findChild<QAction*>("FileRisultati")->trigger();
    QCOMPARE(w->Files1->resultFile(), QString("runs/a.cnd"));
    QVERIFY(run(*w));
    QVERIFY(!QFile::exists("condotto.cnd"));
    QVERIFY(QFile("runs/a.cnd").size() > 0);
    const RunInputs saved = readInputSet("runs/a.json");
    QCOMPARE(saved.length, 1.0);
    QVERIFY(w->StatusLabel->text().contains("runs/a.cnd"));

    w->Files1->askSave = [](const QString&, const QString&, const QString&) { return QString("kept/b.cnd"); };
    w->Files1->menu()->findChild<QAction*>("SalvaRisultati")->trigger();
    QCOMPARE(errors_, QStringList());
    QCOMPARE(contents("kept/b.cnd"), contents("runs/a.cnd"));
    QCOMPARE(contents("kept/b.json"), contents("runs/a.json"));
    QCOMPARE(contents("kept/b.nc"), contents("runs/a.nc"));  // the full result file goes along
    // Nothing else beside them (no temporary file left).
    QCOMPARE(QDir("kept").entryList(QDir::Files, QDir::Name), QStringList({"b.cnd", "b.json", "b.nc"}));

    // Into a folder that does not exist: an error, nothing written.
    w->Files1->askSave = [](const QString&, const QString&, const QString&) { return QString("none/c.cnd"); };
    w->Files1->menu()->findChild<QAction*>("SalvaRisultati")->trigger();
    QCOMPARE(errors_.size(), 1);
    QVERIFY(!QFile::exists("none"));
}

void TestResultFiles::inputSetsGiveTheSameResult() {
    auto first = newWindow();
    first->Edit3->setText("1500");
    first->Edit6->setText("1200");
    first->Edit1->setText("30.1");
    first->Edit4->setText("3");
    first->RadioGroup1->setItemIndex(1);  // exhaust gas
    first->Files1->setResultFile("first.cnd");
    first->Files1->saveInputs("set.json");
    QVERIFY(run(*first));

    auto second = newWindow();
    QVERIFY(fieldTexts(*second) != fieldTexts(*first));
    second->Files1->askOpen = [](const QString&, const QString&, const QString&) { return QString("set.json"); };
    second->Files1->menu()->findChild<QAction*>("CaricaIngressi")->trigger();
    QCOMPARE(errors_, QStringList());
    QCOMPARE(fieldTexts(*second), fieldTexts(*first));
    second->Files1->setResultFile("second.cnd");
    QVERIFY(run(*second));
    QVERIFY(!contents("first.cnd").isEmpty());
    QVERIFY(contents("second.cnd") == contents("first.cnd"));

    // A set that is not JSON: an error, the fields unchanged.
    QFile bad("bad.json");
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("{ volume");
    bad.close();
    second->Files1->askOpen = [](const QString&, const QString&, const QString&) { return QString("bad.json"); };
    second->Files1->menu()->findChild<QAction*>("CaricaIngressi")->trigger();
    QCOMPARE(errors_.size(), 1);
    QCOMPARE(fieldTexts(*second), fieldTexts(*first));

    // A number beyond a double, a device that never ends, a folder: each an
    // error of ours naming the file, at once; the fields unchanged.
    QFile huge("huge.json");
    QVERIFY(huge.open(QIODevice::WriteOnly));
    huge.write("{\"volume_l\": 1e400}");
    huge.close();
    QVERIFY(QDir().mkpath("folder.json"));
    for (const QString& name : {QString("huge.json"), QString("/dev/zero"), QString("folder.json")}) {
        errors_.clear();
        second->Files1->askOpen = [name](const QString&, const QString&, const QString&) { return name; };
        second->Files1->menu()->findChild<QAction*>("CaricaIngressi")->trigger();
        QCOMPARE(errors_.size(), 1);
        QVERIFY2(errors_[0].contains(name), qPrintable(errors_[0]));
        QCOMPARE(fieldTexts(*second), fieldTexts(*first));
    }
}

void TestResultFiles::lastInputsRemembered() {
    auto w = newWindow();
    w->Edit3->setText("1200");
    w->Edit6->setText("800");
    w->Files1->setResultFile("remembered.cnd");
    QVERIFY(run(*w));
    auto next = newWindow();
    QCOMPARE(next->Edit3->text(), QString("5000"));  // the window alone starts with the defaults
    QVERIFY(next->Files1->restoreLastInputs());
    QCOMPARE(fieldTexts(*next), fieldTexts(*w));
    // The settings went to the temporary location.
    QVERIFY(QFile::exists(dir_.filePath("settings/condotto/condotto.ini")));
}

// A run that fails before its first record (a plenum volume the balance
// overflows, or one refused) leaves the previous result file as it was,
// also through a link, and gives nothing to "salva risultati con nome...".
void TestResultFiles::aRunWithoutARecordKeepsThePreviousFile() {
    {
        QFile old("vero.cnd");
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    QVERIFY(QFile::link("vero.cnd", "collegamento.cnd"));
    auto w = newWindow();
    w->Files1->setResultFile("collegamento.cnd");
    w->Edit2->setText("1e308");  // [l]
    w->calcola1->trigger();
    QElapsedTimer clock;
    clock.start();
    while (w->computing() && clock.elapsed() < runTimeout) QTest::qWait(10);
    QVERIFY(!w->computing());
    QVERIFY(!errors_.isEmpty());
    QCOMPARE(contents("vero.cnd"), QByteArray("old"));
    QVERIFY(QFileInfo("collegamento.cnd").isSymLink());
    QVERIFY(!QFile::exists("collegamento.json") && !QFile::exists("vero.json"));
    QVERIFY_THROWS_EXCEPTION(std::exception, w->Files1->saveResultsAs("copia.cnd"));
    QVERIFY(!QFile::exists("copia.cnd"));
}

// Opening a result puts its input set in the fields, so that "calcola" runs
// the case shown; without a set that fits (the duct's mesh count, the
// sensors' meshes), the fields stay and the status bar says they are not the
// result's inputs.
void TestResultFiles::openedResultBringsItsInputs() {
    auto ran = newWindow();
    ran->Edit3->setText("1000");  // a short duct: 33 meshes, a quick run
    ran->Edit5->setText("200");
    ran->Edit6->setText("700");
    ran->Edit4->setText("3");
    ran->Edit1->setText("20");
    ran->Edit2->setText("0.5");
    ran->RadioGroup1->setItemIndex(1);
    ran->Files1->setResultFile("own.cnd");
    QVERIFY(run(*ran));
    const RunInputs own = readInputSet("own.json");
    RunInputs otherDuct = own;
    otherDuct.length = 2.0;
    RunInputs otherSensor = own;
    otherSensor.x2 = 0.5;
    RunInputs otherMesh = own;  // the same duct cut into meshes of 15 mm
    otherMesh.model.meshLength = 0.015;

    const struct {
        const char* what;
        const char* name;
        const RunInputs* set;  // written beside the result; nullptr: none, or the text below
        const char* text;
        bool loaded;
        const char* note;
    } cases[] = {
        {"its own set", "own", nullptr, nullptr, true, "ingressi da own.json"},
        {"no set", "bare", nullptr, nullptr, false, "manca l'insieme di ingressi"},
        {"a set that is not JSON", "broken", nullptr, "{ volume", false, "insieme di ingressi illeggibile"},
        {"another duct's set", "duct", &otherDuct, nullptr, false, "dà 66 mesh, il risultato ne ha 33"},
        {"another sensor's set", "sensor", &otherSensor, nullptr, false, "i sensori del risultato non leggono"},
        {"another mesh length's set", "mesh", &otherMesh, nullptr, false, "dà 66 mesh, il risultato ne ha 33"},
    };
    for (const auto& c : cases) {
        const QString result = QString("%1.cnd").arg(c.name);
        const QString set = QString("%1.json").arg(c.name);
        if (result != "own.cnd") QVERIFY(QFile::copy("own.cnd", result));
        if (c.set) writeInputSet(*c.set, set.toStdString());
        if (c.text) {
            QFile f(set);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(c.text);
        }
        auto w = newWindow();
        const QStringList before = fieldTexts(*w);
        QVERIFY(before != fieldTexts(*ran));
        QVERIFY2(w->openResultFile(result), c.what);
        const QString status = w->StatusLabel->text();
        QVERIFY2(status.contains(QString::fromUtf8(c.note)), qPrintable(status));
        QCOMPARE(status.contains("i campi non sono gli ingressi di questo risultato"), !c.loaded);
        if (c.loaded) {
            QCOMPARE(fieldTexts(*w), fieldTexts(*ran));
            QCOMPARE(w->history()->inputs.x1, own.x1);
            QCOMPARE(w->history()->inputs.gasFlag, 0);
        } else {
            QCOMPARE(fieldTexts(*w), before);
            QCOMPARE(w->history()->inputs.gasFlag, -1);  // still unknown
        }
        QCOMPARE(w->history()->inputs.resultFile, result.toStdString());
    }
    // The full result file the run wrote beside its text file holds the
    // inputs and every quantity of the run: no set beside it is needed.
    QVERIFY(QFile::copy("own.nc", "full.nc"));
    {
        auto w = newWindow();
        QVERIFY(w->openResultFile("full.nc"));
        QVERIFY2(w->StatusLabel->text().contains("ingressi dal file full.nc"), qPrintable(w->StatusLabel->text()));
        QCOMPARE(fieldTexts(*w), fieldTexts(*ran));
        for (int q = 0; q < quantityCount; ++q)
            QVERIFY2(w->history()->field[q] == ran->history()->field[q], quantityInfo(static_cast<Quantity>(q)).key);
        QCOMPARE(w->history()->inputs.resultFile, std::string("full.nc"));
        // The checks of the run repeated from the file's inputs.
        QVERIFY(!w->Checks1->results().empty());
        QVERIFY2(w->Checks1->summary->text().contains("calcolo ripetuto dagli ingressi del file"),
                 qPrintable(w->Checks1->summary->text()));
    }
    {
        auto w = newWindow();  // a text file without its set: nothing to check
        QVERIFY(w->openResultFile("bare.cnd"));
        QVERIFY(w->Checks1->results().empty());
    }
    // A run of meshes of 25 mm (39 meshes, as the duct counts them) opens with its own set.
    otherMesh.model.meshLength = 0.025;
    ran->Model1->show(otherMesh);
    ran->Files1->setResultFile("fine.cnd");
    QVERIFY(run(*ran));
    QCOMPARE(ran->history()->nMesh, 39);
    auto w = newWindow();
    QVERIFY(w->openResultFile("fine.cnd"));
    QVERIFY2(w->StatusLabel->text().contains("ingressi da fine.json"), qPrintable(w->StatusLabel->text()));
    QCOMPARE(w->history()->inputs.model.meshLength, 0.025);
    QCOMPARE(errors_, QStringList());
}

QTEST_MAIN(TestResultFiles)
#include "test_result_files.moc"
