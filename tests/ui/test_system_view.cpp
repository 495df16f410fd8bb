// The window's system: the schematic of a network and of the single duct
// (bars to scale, every end's kind drawn), a click choosing a duct, a set
// with ducts reaching the dock's tables and their edits the inputs, the
// histories of a system's ducts recorded apart and the views switching to
// a chosen duct.
#include "ui/SorrinMain.h"

#include "duct/condotto.h"
#include "run/input_set.h"
#include "run/plenum.h"
#include "ui/chart_layer.h"
#include "ui/position_time_map.h"
#include "ui/result_files.h"
#include "ui/system_panel.h"
#include "ui/system_recorder.h"
#include "ui/system_schematic.h"

#include <QChart>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QLabel>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <fstream>

namespace {

// d1 from a valve to the junction J1, which feeds d2 (on to an open end)
// and d3 (a branch to a closed end).
const char* networkSet = R"({
  "gas": "aria",
  "ducts": [
    {"name": "d1", "length_mm": 1000, "diameter_mm": 40},
    {"name": "d2", "length_mm": 2000, "diameter_mm": 30},
    {"name": "d3", "length_mm": 500, "diameter_mm": 20}
  ],
  "ends": {
    "d1.left": {"type": "valve", "plenum": "P1"},
    "d2.right": {"type": "open"},
    "d3.right": {"type": "closed"}
  },
  "plenums": [{"name": "P1", "volume_l": 0.5, "pressure_atm": 2, "temperature_k": 773, "gas": "aria"}],
  "junctions": [{"name": "J1", "ports": ["d1.right", "d2.left", "d3.left"]}],
  "sensors": [{"duct": "d2", "x_mm": 300}]
})";

SystemInput networkSystem() { return parseInputSet(networkSet, RunInputs{.resultFile = ""}).system; }

bool inked(const QImage& image, const QRectF& r) {
    const QRect area = r.toAlignedRect() & image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) != QColor(Qt::white)) return true;
    return false;
}

// A history of n meshes and `steps` records, every field at value.
std::unique_ptr<RunHistory> flatHistory(int n, int steps, float value) {
    auto h = std::make_unique<RunHistory>();
    h->nMesh = n;
    h->dx = 0.1;
    h->steps = steps;
    for (int k = 0; k < steps; ++k) {
        h->time.push_back((k + 1) * 1e-5);
        h->plenumPressure.push_back(value);
        h->plenumTemperature.push_back(300);
        h->sensor1.push_back(value);
        h->sensor2.push_back(value);
    }
    for (int i = 0; i < n; ++i) h->left.push_back(100.0 * i), h->right.push_back(100.0 * (i + 1));
    for (auto& f : h->field) f.assign(static_cast<std::size_t>(n * steps), value);
    h->inputs.length = n * h->dx;
    return h;
}

} // namespace

class TestSystemView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void aNetworkIsDrawnToScaleWithEveryEnd();
    void aDuctArrivingAtAJunctionEndsThere();
    void theSingleDuctHasItsValveAndOpenEnd();
    void aClickChoosesADuct();
    void aNetworkSetReachesTheTablesAndEditsTheInputs();
    void theRecorderKeepsEachDuctApart();
    void theViewsFollowTheChosenDuct();
    void aSystemsRunGivesEveryDuctItsHistory();

private:
    QTemporaryDir dir_;
};

void TestSystemView::initTestCase() {
    QVERIFY(dir_.isValid());
    QVERIFY(QDir::setCurrent(dir_.path()));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.filePath("settings"));
}

void TestSystemView::aNetworkIsDrawnToScaleWithEveryEnd() {
    SystemSchematic s;
    s.resize(600, 240);
    s.setSystem(networkSystem());
    const SchematicLayout& l = s.layout();
    QCOMPARE(l.bars.size(), std::size_t(3));
    // One length scale: each bar's width is its length times pxPerMm; the
    // whole layout spans the width less the margins (d1 then d2: 3000 mm).
    const double lengths[3] = {1000, 2000, 500};
    for (int i = 0; i < 3; ++i) QVERIFY(std::abs(l.bars[i].rect.width() - lengths[i] * l.pxPerMm) < 1e-9);
    QVERIFY(l.pxPerMm > 0.1);
    // d2 goes on from d1's right end on its row; d3 branches there beneath.
    QCOMPARE(l.bars[1].rect.left(), l.bars[0].rect.right());
    QCOMPARE(l.bars[2].rect.left(), l.bars[0].rect.right());
    QCOMPARE(l.bars[1].rect.center().y(), l.bars[0].rect.center().y());
    QVERIFY(l.bars[2].rect.top() > l.bars[0].rect.bottom());
    // Thickness by one diameter scale: 40 : 30 : 20 mm.
    QVERIFY(std::abs(l.bars[1].rect.height() / l.bars[0].rect.height() - 0.75) < 1e-9);
    QVERIFY(std::abs(l.bars[2].rect.height() / l.bars[0].rect.height() - 0.5) < 1e-9);

    const EndKind kinds[6] = {EndKind::valve, EndKind::junction, EndKind::junction,
                              EndKind::open,  EndKind::junction, EndKind::closed};
    QCOMPARE(l.ends.size(), std::size_t(6));
    for (int i = 0; i < 6; ++i) QCOMPARE(l.ends[i].kind, kinds[i]);
    QCOMPARE(l.ends[0].label, QString("P1"));
    QVERIFY(!l.ends[0].box.isEmpty());
    QCOMPARE(l.junctions.size(), std::size_t(1));
    QCOMPARE(l.junctions[0].ports.size(), std::size_t(3));

    const QImage image = s.grab().toImage();
    for (const SchematicBar& b : l.bars)
        QCOMPARE(image.pixelColor(b.rect.center().toPoint()), SystemSchematic::barColor());
    for (const SchematicEnd& e : l.ends)
        if (e.kind != EndKind::junction) QVERIFY2(inked(image, e.symbol), qPrintable(SystemPanel::kindText(e.kind)));
    QVERIFY(inked(image, l.ends[0].box));
    QVERIFY(image.pixelColor(l.junctions[0].at.toPoint()) != QColor(Qt::white));
    // Nothing drawn beyond the closed end's wall and the open mouth, on the bar's axis.
    QCOMPARE(image.pixelColor((l.ends[5].at + QPointF(8, 0)).toPoint()), QColor(Qt::white));
    QCOMPARE(image.pixelColor((l.ends[3].at + QPointF(6, 0)).toPoint()), QColor(Qt::white));
}

// Two ducts meeting with their right ends: the second is laid to end at the
// junction, reaching left of the first duct's start, and the whole layout
// still fits the widget.
void TestSystemView::aDuctArrivingAtAJunctionEndsThere() {
    SystemInput sys = networkSystem();
    sys.ducts[1].length = 3.0;
    sys.junctions[0].ports = {{"d1", EndSide::right}, {"d2", EndSide::right}, {"d3", EndSide::left}};
    sys.ends = {};
    SystemSchematic s;
    s.resize(600, 240);
    s.setSystem(sys);
    const SchematicLayout& l = s.layout();
    QCOMPARE(l.bars[1].rect.right(), l.bars[0].rect.right());
    QCOMPARE(l.bars[2].rect.left(), l.bars[0].rect.right());
    QVERIFY(l.bars[1].rect.top() > l.bars[0].rect.bottom());
    QVERIFY(l.bars[1].rect.left() < l.bars[0].rect.left());
    for (const SchematicBar& b : l.bars) QVERIFY(QRectF(s.rect()).contains(b.rect));
    QCOMPARE(l.ends[3].kind, EndKind::junction);  // d2.right
    QCOMPARE(l.ends[2].kind, EndKind::open);      // an end without a condition drawn open
}

void TestSystemView::theSingleDuctHasItsValveAndOpenEnd() {
    RunInputs in;
    in.length = 5.0;
    in.diameter = 0.03;
    in.volume = 0.000912;
    in.pressure = 2.0;
    SystemSchematic s;
    s.resize(500, 150);
    s.setSystem(singleDuctSystem(in));
    const SchematicLayout& l = s.layout();
    QCOMPARE(l.bars.size(), std::size_t(1));
    QVERIFY(std::abs(l.bars[0].rect.width() - 5000 * l.pxPerMm) < 1e-9);
    QCOMPARE(l.ends.size(), std::size_t(2));
    QCOMPARE(l.ends[0].kind, EndKind::valve);
    QCOMPARE(l.ends[1].kind, EndKind::open);
    QCOMPARE(l.ends[0].label, QString("plenum"));
    QVERIFY(l.ends[0].box.right() <= l.bars[0].rect.left());
    const QImage image = s.grab().toImage();
    QCOMPARE(image.pixelColor(l.bars[0].rect.center().toPoint()), SystemSchematic::barColor());
    QVERIFY(inked(image, l.ends[0].box) && inked(image, l.ends[1].symbol));
}

void TestSystemView::aClickChoosesADuct() {
    SystemSchematic s;
    s.resize(600, 240);
    s.setSystem(networkSystem());
    std::vector<int> chosen;
    s.ductChosen = [&chosen](int d) { chosen.push_back(d); };
    const QRectF bar = s.layout().bars[2].rect;
    QTest::mouseClick(&s, Qt::LeftButton, {}, bar.center().toPoint());
    QTest::mouseClick(&s, Qt::LeftButton, {}, QPoint(2, 2));  // nothing there
    QCOMPARE(chosen, std::vector<int>{2});
    QCOMPARE(s.chosen(), 2);
    QCOMPARE(s.grab().toImage().pixelColor(bar.center().toPoint()), SystemSchematic::chosenColor());
}

void TestSystemView::aNetworkSetReachesTheTablesAndEditsTheInputs() {
    {
        std::ofstream("network.json") << networkSet;
    }
    TDulvaneMainW w;
    QVERIFY(!w.System1->network());
    QCOMPARE(w.System1->ducts->rowCount(), 1);  // the single duct of the fields
    QVERIFY(!(w.System1->ducts->item(0, 1)->flags() & Qt::ItemIsEditable));
    QVERIFY(!w.readInputs().system.given());

    w.Files1->loadInputs("network.json");
    SystemPanel& p = *w.System1;
    QVERIFY(p.network());
    QCOMPARE(p.ducts->rowCount(), 3);
    QCOMPARE(p.ductBox->count(), 3);
    QCOMPARE(p.ducts->item(1, 0)->text(), QString("d2"));
    QCOMPARE(p.ducts->item(1, 1)->text(), QString("2000"));
    QCOMPARE(p.ducts->item(2, 2)->text(), QString("20"));
    QCOMPARE(p.ends->rowCount(), 6);
    QCOMPARE(p.ends->item(0, 1)->text(), SystemPanel::kindText(EndKind::valve) + " (P1)");
    QCOMPARE(p.ends->item(0, 2)->text(), QString("2"));  // the plenum's pressure
    QCOMPARE(p.ends->item(5, 1)->text(), SystemPanel::kindText(EndKind::closed));
    QCOMPARE(p.schematic->layout().bars.size(), std::size_t(3));
    QCOMPARE(p.schematic->marks().size(), std::size_t(1));  // the sensor on d2
    QCOMPARE(p.schematic->marks()[0].duct, 1);

    p.ducts->item(1, 1)->setText("2500");        // d2's length [mm]
    p.ends->item(0, 3)->setText("600");          // P1's temperature [K]
    p.ends->item(3, 2)->setText("1.1");          // d2.right's ambient pressure [atm]
    p.ducts->item(2, 4)->setText("0.004");       // d3's friction
    RunInputs in = w.readInputs();
    QCOMPARE(in.system.ducts[1].length, 2.5);
    QCOMPARE(in.system.plenums[0].temperature, 600.0);
    QCOMPARE(in.system.ends[1].pressure, std::optional<double>(1.1));
    QCOMPARE(in.system.ducts[2].friction, std::optional<double>(0.004));
    QVERIFY(std::abs(p.schematic->layout().bars[1].rect.width() - 2500 * p.schematic->layout().pxPerMm) < 1e-9);

    // Text that is not a number changes nothing and says so; an empty
    // friction goes back to the set's.
    p.ducts->item(0, 2)->setText("4O");
    QCOMPARE(p.ducts->item(0, 2)->text(), QString("40"));
    QVERIFY(p.note->text().contains("4O"));
    p.ducts->item(2, 4)->setText("");
    in = w.readInputs();
    QCOMPARE(in.system.ducts[0].diameter, 0.04);
    QVERIFY(!in.system.ducts[2].friction);
    QVERIFY(!w.Edit3->isEnabled());  // the single duct's fields do not apply

    // A set without ducts: the single duct again, its fields in use.
    writeInputSet(RunInputs{}, "single.json");
    w.Files1->loadInputs("single.json");
    QVERIFY(!p.network());
    QVERIFY(w.Edit3->isEnabled());
    QCOMPARE(p.ducts->rowCount(), 1);
    QVERIFY(!w.readInputs().system.given());
}

void TestSystemView::theRecorderKeepsEachDuctApart() {
    RunInputs in = parseInputSet(networkSet, RunInputs{.resultFile = ""});
    in.model.steps = 10;
    GeometryTable d{}, x{};
    d[1] = d[2] = 0.03;
    x[1] = 0;
    std::vector<std::unique_ptr<Tcondotto>> ducts;
    for (double length : {1.0, 2.0, 0.5}) {
        x[2] = length;
        ducts.push_back(std::make_unique<Tcondotto>(d, x, 2, 0.0, 0.1));
    }
    const int sensorAt = sensorMesh(0.3, ducts[1]->dx);  // d2's sensor: Round(x / dx)
    ducts[1]->mesh[sensorAt].pLeft = 1.25;
    const Tcondotto* pointers[3] = {ducts[0].get(), ducts[1].get(), ducts[2].get()};
    const Plenum plenums[1] = {startPlenum(1, 0.0005, 2.0, 773.0)};
    SystemStepView system;
    system.ducts = pointers;
    system.plenums = plenums;

    SystemRecorder r;
    r.onStart(in, *ducts[0]);
    r.onSystemStart(system);
    StepView step;
    step.step = 1;
    step.time = 2e-5;
    step.duct = ducts[0].get();
    step.system = &system;
    r.onStep(step);
    const auto h = r.take();
    QCOMPARE(h.size(), std::size_t(3));
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(h[i]->nMesh, ducts[i]->nMesh);
        QCOMPARE(h[i]->steps, 1);
        QCOMPARE(h[i]->plenumPressure[0], 2.0);  // d1's plenum, the first for the others
    }
    QCOMPARE(h[1]->sensorMesh1, sensorAt);
    QCOMPARE(h[1]->sensor1[0], 1.25);
    QVERIFY(std::isnan(h[0]->sensor1[0]) && std::isnan(h[1]->sensor2[0]));
    QCOMPARE(h[1]->inputs.length, 2.0);
}

void TestSystemView::theViewsFollowTheChosenDuct() {
    {
        std::ofstream("network.json") << networkSet;
    }
    TDulvaneMainW w;
    w.Files1->loadInputs("network.json");
    std::vector<std::unique_ptr<RunHistory>> histories;
    histories.push_back(flatHistory(10, 4, 1.0f));
    histories.push_back(flatHistory(20, 4, 1.5f));
    histories.push_back(flatHistory(5, 4, 0.5f));
    w.showDuctHistories(std::move(histories));
    QCOMPARE(w.history()->nMesh, 10);
    w.player().seek(2);
    const double mapTop = w.Map1->maximum();  // of 1 atm everywhere

    // The schematic's click.
    SystemSchematic& s = *w.System1->schematic;
    s.resize(600, 240);
    QTest::mouseClick(&s, Qt::LeftButton, {}, s.layout().bars[1].rect.center().toPoint());
    QCOMPARE(w.shownDuct(), 1);
    QCOMPARE(w.history()->nMesh, 20);
    QCOMPARE(w.cursor(), 2);  // the same record
    QCOMPARE(w.System1->ductBox->currentIndex(), 1);
    QVERIFY(w.Map1->maximum() > mapTop);                 // the map of 1.5 atm
    QCOMPARE(w.FastLineSeries3->count(), 2 * 20);        // the duct chart: two points a mesh
    QCOMPARE(w.FastLineSeries7->point(0).y(), 1.5);      // the time chart's first sensor
    QVERIFY(w.Chart1->chart()->title().contains("\"d2\""));  // the duct chart names its duct

    // The combo box, and back to the first duct: its history is the one shown first.
    w.System1->ductBox->setCurrentIndex(2);
    emit w.System1->ductBox->activated(2);
    QCOMPARE(w.history()->nMesh, 5);
    QCOMPARE(s.chosen(), 2);
    w.chooseDuct(0);
    QCOMPARE(w.history()->nMesh, 10);
    QCOMPARE(w.FastLineSeries3->point(0).y(), 1.0);
    w.chooseDuct(7);  // no such duct: nothing changes
    QCOMPARE(w.shownDuct(), 0);
}

// "calcola" on a network loaded from a set: the run driver's system steps
// reach one history per duct, each with its own meshes and result file.
void TestSystemView::aSystemsRunGivesEveryDuctItsHistory() {
    {
        std::string set = networkSet;
        set.insert(set.find('{') + 1, R"("steps": 40, )");
        std::ofstream("short.json") << set;
    }
    TDulvaneMainW w;
    w.setErrorDisplay([](const QString& message) { QFAIL(qPrintable(message)); });
    w.Files1->loadInputs("short.json");
    w.calcola1Click();
    QTRY_VERIFY_WITH_TIMEOUT(!w.computing(), 60000);
    QCOMPARE(w.ductHistoryCount(), 3);
    QCOMPARE(w.history()->steps, 40);
    const int first = w.history()->nMesh;
    QCOMPARE(QString::fromStdString(w.history()->inputs.resultFile), QString("condotto.cnd"));
    w.chooseDuct(1);
    QCOMPARE(w.history()->steps, 40);
    QVERIFY(w.history()->nMesh > first);  // d2, twice d1's length
    QCOMPARE(QString::fromStdString(w.history()->inputs.resultFile), QString("condotto.d2.cnd"));
    QVERIFY(std::isfinite(w.history()->sensor1.back()));  // d2 holds the sensor
    const int second = w.history()->nMesh;

    // Its first file opened again: every duct's file, and the set beside it
    // in the dock.
    TDulvaneMainW again;
    again.setErrorDisplay([](const QString& message) { QFAIL(qPrintable(message)); });
    QVERIFY(again.openResultFile("condotto.cnd"));
    QCOMPARE(again.ductHistoryCount(), 3);
    QVERIFY(again.System1->network());
    QVERIFY2(again.StatusLabel->text().contains("condotto.json"), qPrintable(again.StatusLabel->text()));
    QCOMPARE(again.history()->nMesh, first);
    again.chooseDuct(1);
    QCOMPARE(again.history()->nMesh, second);
    QCOMPARE(again.history()->steps, 40);
    QCOMPARE(QString::fromStdString(again.history()->inputs.resultFile), QString("condotto.d2.cnd"));
    QCOMPARE(again.history()->inputs.x1, 0.3);
}

QTEST_MAIN(TestSystemView)
#include "test_system_view.moc"
