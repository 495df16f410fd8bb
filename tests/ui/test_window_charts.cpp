// The window's charts as a user sees them: the time chart's axes fit the
// traces shown after every run, "cancella confronto" and a reset; the duct
// chart's markers move with its plot area; the map's dock opens wide enough
// for its title and its read-out stays inside it; the input captions show
// whole or elided, never cut.
#include "ui/SorrinMain.h"

#include "result_fixture.h"
#include "ui/chart_layer.h"
#include "ui/compare_panel.h"
#include "ui/field_caption.h"
#include "ui/position_time_map.h"
#include "ui/replay_bar.h"

#include <QAction>
#include <QChart>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>

#include <memory>

namespace {

constexpr int runTimeout = 120000;  // [ms]

QLabel* captionOf(QLineEdit* edit) {
    for (QLabel* label : edit->parentWidget()->findChildren<QLabel*>())
        if (label->buddy() == edit) return label;
    return nullptr;
}

} // namespace

class TestWindowCharts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { errors_.clear(); }
    void timeAxesFitWhatIsShown();
    void markersFollowThePlotArea();
    void mapDockOpensWide();
    void mapReadOutStaysInside();
    void captionsElideWithTheirWholeText();

private:
    std::unique_ptr<TDulvaneMainW> newWindow();
    bool run(TDulvaneMainW& w, const char* pressure);

    QTemporaryDir dir_;
    QStringList errors_;
};

void TestWindowCharts::initTestCase() {
    QVERIFY(dir_.isValid());
    QVERIFY(QDir::setCurrent(dir_.path()));
}

std::unique_ptr<TDulvaneMainW> TestWindowCharts::newWindow() {
    auto w = std::make_unique<TDulvaneMainW>();
    w->setErrorDisplay([this](const QString& message) { errors_ << message; });
    w->Edit3->setText("1200");  // a short duct: quick runs
    w->Edit6->setText("800");
    return w;
}

bool TestWindowCharts::run(TDulvaneMainW& w, const char* pressure) {
    w.Edit4->setText(pressure);
    w.calcola1->trigger();
    QElapsedTimer clock;
    clock.start();
    while (w.computing() && clock.elapsed() < runTimeout) QTest::qWait(10);
    w.player().toEnd();  // the replay's growing traces whole
    return !w.computing() && errors_.isEmpty();
}

// A 20 atm run, a 2 atm run (the first as its ghost), a wrong measured
// overlay, "cancella confronto": the pressure axis holds what is shown at
// each stage, shrinking as well as widening, and a reset goes there too.
void TestWindowCharts::timeAxesFitWhatIsShown() {
    auto w = newWindow();
    TChart& chart = *w->Chart2;
    auto shown = [&chart] { return std::pair(chart.leftAxis().axis()->min(), chart.leftAxis().axis()->max()); };
    QVERIFY(run(*w, "20"));
    QVERIFY(chart.homeY().maximum >= 20 && chart.homeY().maximum <= 25);
    QVERIFY(run(*w, "2"));
    QCOMPARE(w->Compare1->comparisonSeriesCount(), 3);
    QVERIFY(chart.homeY().maximum >= 20);  // the ghost is shown
    QVERIFY(std::abs(w->FastLineSeries6->point(0).y() - 2) < 0.05);

    // Measured values of a wrong unit: -5 ... 20 atm, then taken away.
    QFile csv("sbagliate.csv");
    QVERIFY(csv.open(QIODevice::WriteOnly));
    csv.write("t [ms],p [atm]\n0,-5\n10,20\n20,3\n");
    csv.close();
    w->Compare1->overlayMeasured("sbagliate.csv");
    QVERIFY(chart.homeY().minimum <= -5);
    w->Compare1->clearAction->trigger();
    const AxisRange y = chart.homeY();
    QVERIFY2(y.maximum >= 2 && y.maximum <= 2.5, qPrintable(QString::number(y.maximum)));
    QVERIFY2(y.minimum >= 0, qPrintable(QString::number(y.minimum)));
    QCOMPARE(shown(), std::pair(y.minimum, y.maximum));
    // A zoom, then the reset: the same fitted range.
    chart.showRange(1, 2, 1.1, 1.2);
    w->ReplayBar1->resetZoomAction->trigger();
    QCOMPARE(shown(), std::pair(y.minimum, y.maximum));
    // The next 2 atm run has a 2 atm ghost: the axis stays small.
    QVERIFY(run(*w, "2"));
    QVERIFY(chart.homeY().maximum <= 2.5);
    // The time axis holds the whole run.
    QVERIFY(chart.homeX().maximum >= w->FastLineSeries6->points().back().x());
}

// Pixels of the window as last painted on the screen (the offscreen
// platform's backing store), not painted afresh as a grab of the widget.
QImage onScreen(QWidget& w) { return w.screen()->grabWindow(w.winId()).toImage(); }

// Pixels near colour c in column x between rows y0 and y1.
int pixelsNear(const QImage& image, int x, int y0, int y1, QColor c) {
    int n = 0;
    for (int y = y0; y <= y1; ++y) {
        const QColor p = image.pixelColor(x, y);
        if (std::abs(p.red() - c.red()) + std::abs(p.green() - c.green()) + std::abs(p.blue() - c.blue()) < 60) ++n;
    }
    return n;
}

// The duct chart's instant; a probe's marker on it, then a quantity whose tick labels
// are wider: the plot area moves right, and the marker is painted at its
// new place at once, with nothing left at its old one (no mouse over the
// chart).
void TestWindowCharts::markersFollowThePlotArea() {
    Fixture f;
    f.records = 20;
    f.nMesh = 10;
    f.write("markers.cnd");
    auto w = newWindow();
    w->resize(1225, 833);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QVERIFY(w->openResultFile("markers.cnd"));
    // The profile's instant in its corner, following the cursor.
    QCOMPARE(w->Chart1->note(), QString("t = %1 ms").arg(Fixture::time(1) * 1000.0, 0, 'f', 3));
    w->player().seek(4);
    QCOMPARE(w->Chart1->note(), QString("t = %1 ms").arg(Fixture::time(5) * 1000.0, 0, 'f', 3));
    w->addProbe(500);
    QVERIFY(!w->Chart1->markers().empty());  // the probe last
    const TChart::Marker probe = w->Chart1->markers().back();
    TChart& chart = *w->Chart1;
    auto column = [&] { return chart.viewport()->mapTo(w.get(), chart.toView(QPointF(probe.x, 0)).toPoint()).x(); };
    auto rows = [&] {
        const QRectF plot = chart.chart()->plotArea();
        const QPoint top = chart.viewport()->mapTo(w.get(), chart.mapFromScene(chart.chart()->mapToScene(plot.topLeft())));
        return std::pair(top.y() + 20, top.y() + static_cast<int>(plot.height()) - 2);
    };
    QTest::qWait(100);
    const int before = column();
    const auto [y0, y1] = rows();
    QVERIFY(pixelsNear(onScreen(*w), before, y0, y1, probe.color) > (y1 - y0) / 4);

    w->ReplayBar1->quantityBox->setCurrentIndex(1);  // temperature: "1000"-wide labels
    QCOMPARE(w->quantity(), Quantity::temperature);
    QTest::qWait(100);
    const int after = column();
    QVERIFY2(std::abs(after - before) > 2, qPrintable(QString("%1 -> %2").arg(before).arg(after)));
    const QImage shot = onScreen(*w);
    QVERIFY(pixelsNear(shot, after, y0, y1, probe.color) > (y1 - y0) / 4);
    QCOMPARE(pixelsNear(shot, before, y0, y1, probe.color), 0);
}

void TestWindowCharts::mapDockOpensWide() {
    auto w = newWindow();
    w->resize(1225, 833);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->MapDock->toggleViewAction()->trigger();
    QTRY_VERIFY(w->Map1->isVisible());
    QTest::qWait(50);
    // The title whole in the dock's title bar (its buttons beside it).
    const int title = w->MapDock->fontMetrics().horizontalAdvance(w->MapDock->windowTitle());
    QVERIFY2(w->MapDock->width() >= title + 60, qPrintable(QString::number(w->MapDock->width())));
    QVERIFY(w->Map1->width() >= 400);
    w->MapDock->toggleViewAction()->trigger();  // closed
}

// The map at its narrowest with the pointer anywhere across its plot: the
// read-out lies inside the map, never cut at its left edge.
void TestWindowCharts::mapReadOutStaysInside() {
    Fixture f;
    f.records = 30;
    f.write("map.cnd");
    const RunHistory h = readHistory("map.cnd");
    PositionTimeMap map;
    map.resize(map.minimumSize());
    map.setHistory(&h, Quantity::pressure);
    map.show();
    QVERIFY(QTest::qWaitForWindowExposed(&map));
    const QRectF plot = map.plotRect();
    for (double s = 0.02; s < 1; s += 0.12) {
        const QPoint at(static_cast<int>(plot.left() + s * plot.width()), static_cast<int>(plot.center().y()));
        QTest::mouseMove(&map, at);
        QTRY_VERIFY(!map.hoverBox().isEmpty());
        map.repaint();
        QVERIFY2(QRectF(map.rect()).contains(map.hoverBox()),
                 qPrintable(QString("pointer at %1: box from %2 to %3 in %4 px")
                                .arg(at.x())
                                .arg(map.hoverBox().left())
                                .arg(map.hoverBox().right())
                                .arg(map.width())));
    }
}

void TestWindowCharts::captionsElideWithTheirWholeText() {
    auto w = newWindow();
    w->resize(800, 600);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->MapDock->toggleViewAction()->trigger();
    QTRY_VERIFY(w->Map1->isVisible());
    QTest::qWait(50);
    int elided = 0;
    for (QLineEdit* edit : {w->Edit1, w->Edit2, w->Edit3, w->Edit4, w->Edit5, w->Edit6}) {
        auto* caption = dynamic_cast<FieldCaption*>(captionOf(edit));
        QVERIFY(caption);
        const QString shown = caption->shownText();
        if (shown == caption->text()) {
            QVERIFY(caption->toolTip().isEmpty());
            continue;
        }
        ++elided;
        QCOMPARE(caption->toolTip(), caption->text());
        QVERIFY(caption->fontMetrics().horizontalAdvance(shown) <= caption->contentsRect().width());
    }
    QVERIFY(elided > 0);  // the case of the fault: too little room
    // Every field inside the panel, no caption under a field.
    for (QLineEdit* edit : {w->Edit1, w->Edit2, w->Edit3, w->Edit4, w->Edit5, w->Edit6}) {
        const QRect r(edit->mapTo(w->Panel1, QPoint(0, 0)), edit->size());
        QVERIFY2(w->Panel1->rect().contains(r), qPrintable(edit->objectName()));
        for (QLineEdit* other : {w->Edit1, w->Edit2, w->Edit3, w->Edit4, w->Edit5, w->Edit6})
            QVERIFY2(!captionOf(other)->geometry().intersects(edit->geometry()),
                     qPrintable(edit->objectName() + " / " + other->objectName()));
    }
    QVERIFY(dynamic_cast<FieldCaption*>(captionOf(w->Edit5))->shownText() !=
            dynamic_cast<FieldCaption*>(captionOf(w->Edit6))->shownText());
    // Wide again: whole captions, no tooltips.
    w->MapDock->toggleViewAction()->trigger();
    w->resize(1225, 833);
    QTRY_VERIFY(dynamic_cast<FieldCaption*>(captionOf(w->Edit5))->toolTip().isEmpty());
}

QTEST_MAIN(TestWindowCharts)
#include "test_window_charts.moc"
