// The chart layer: axis minimum and maximum with their refusals, the
// self-scaling axis, line series that grow in pieces but read as one, and
// the comparison layer drawn from pixmaps with the pixels of a direct
// drawing.
#include "ui/chart_layer.h"
#include "ui/view_pictures.h"

#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QImage>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>
#include <QWheelEvent>

#include <cmath>
#include <limits>

class TestChartLayer : public QObject {
    Q_OBJECT

private slots:
    void axisSettings_data();
    void axisSettings();
    void degenerateRangeIsShownOneUnitWide();
    void automaticAxisFollowsTheData();
    void seriesReadsAsOneAcrossPieces();
    void replaceAndClearLeaveOnePiece();
    void markerLabelsStayReadable();
    void verticalTitlesFitAShortChart();
    void comparisonTracesLieUnderTheRun();
    void fittedHomeFollowsTheSeriesShown();
    void cachedComparisonLayerDrawsTheSamePixels();
};

// One set of the minimum or the maximum on an axis that shows 0.5 ... 10.
void TestChartLayer::axisSettings_data() {
    QTest::addColumn<bool>("setMax");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("refusal");  // empty: accepted
    QTest::addColumn<double>("shownMin");
    QTest::addColumn<double>("shownMax");

    QTest::newRow("maximum above the minimum") << true << 1.6666 << "" << 0.5 << 1.6666;
    QTest::newRow("maximum equal to the minimum") << true << 0.5 << "" << 0.5 << 1.5;
    QTest::newRow("maximum below the minimum")
        << true << 0.4166 << "Axis Maximum Value must be >= Minimum" << 0.5 << 10.0;
    QTest::newRow("minimum below the maximum") << false << -3.0 << "" << -3.0 << 10.0;
    QTest::newRow("minimum above the maximum")
        << false << 11.0 << "Axis Minimum Value must be <= Maximum" << 0.5 << 10.0;
    QTest::newRow("maximum beyond the largest double's range on screen")
        << true << std::numeric_limits<double>::infinity() << "" << 0.5 << std::numeric_limits<double>::max();
}

void TestChartLayer::axisSettings() {
    QFETCH(bool, setMax);
    QFETCH(double, value);
    QFETCH(QString, refusal);
    QFETCH(double, shownMin);
    QFETCH(double, shownMax);

    TChart chart("prova");
    TChartAxis& axis = chart.leftAxis();
    axis.setMaximum(10);
    axis.setMinimum(0.5);
    QString error;
    try {
        if (setMax) axis.setMaximum(value);
        else axis.setMinimum(value);
    } catch (const ChartAxisError& e) {
        error = e.what();
    }
    QCOMPARE(error, refusal);
    if (refusal.isEmpty()) QCOMPARE(setMax ? axis.maximum() : axis.minimum(), value);
    QCOMPARE(axis.axis()->min(), shownMin);
    QCOMPARE(axis.axis()->max(), shownMax);
}

void TestChartLayer::degenerateRangeIsShownOneUnitWide() {
    TChart chart("prova");
    chart.bottomAxis().setMinimum(0);
    chart.bottomAxis().setMaximum(0);  // a duct of length 0
    QCOMPARE(chart.bottomAxis().maximum(), 0.0);
    QCOMPARE(chart.bottomAxis().axis()->min(), 0.0);
    QCOMPARE(chart.bottomAxis().axis()->max(), 1.0);
}

void TestChartLayer::automaticAxisFollowsTheData() {
    TChart chart("prova");
    TChartAxis& left = chart.leftAxis();
    left.setMaximum(10);
    left.setMinimum(0.5);
    left.setAutomatic(true);
    TFastLineSeries& a = chart.addSeries("a", Qt::red);
    TFastLineSeries& b = chart.addSeries("b", Qt::blue);
    auto shown = [&] { return std::pair(left.axis()->min(), left.axis()->max()); };

    QCOMPARE(shown(), std::pair(0.5, 10.0));  // no data: the program's range
    a.addXY(0, 2.0);
    QCOMPARE(shown(), std::pair(1.5, 2.5));  // one value: centred, one unit wide
    a.addXY(1, 1.2);
    b.addXY(0, 0.9);
    b.addXY(1, 1.4);
    QCOMPARE(shown(), std::pair(0.9, 2.0));

    // Setting the range keeps the data range on screen.
    left.setMaximum(2.3);
    left.setMinimum(0.5);
    QCOMPARE(shown(), std::pair(0.9, 2.0));

    b.clear();  // the other series' data alone
    QCOMPARE(shown(), std::pair(1.2, 2.0));
    a.replace({QPointF(0, 3.0), QPointF(1, 4.0)});
    QCOMPARE(shown(), std::pair(3.0, 4.0));
    a.clear();
    QCOMPARE(shown(), std::pair(0.5, 2.3));
}

void TestChartLayer::seriesReadsAsOneAcrossPieces() {
    TChart chart("prova");
    chart.setLegendVisible(true);
    TFastLineSeries& s = chart.addSeries("plenum", QColor(0, 128, 0));
    chart.addSeries("altro", Qt::red);
    const int n = 2 * TFastLineSeries::pieceLength + 7;
    for (int i = 0; i < n; ++i) s.addXY(i, 0.5 * i);

    QCOMPARE(s.count(), n);
    QVERIFY(s.pieceCount() > 2);
    const QList<QPointF> all = s.points();
    QCOMPARE(all.size(), n);
    for (int i = 0; i < n; ++i) {
        QCOMPARE(s.point(i), QPointF(i, 0.5 * i));
        QCOMPARE(all[i], QPointF(i, 0.5 * i));
    }
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, s.point(n));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, s.point(-1));

    // The pieces join without a gap, share the colour, and the legend lists
    // each series once by its title.
    QList<QLineSeries*> pieces;
    for (QAbstractSeries* piece : chart.chart()->series())
        if (piece->name() == "plenum") pieces << static_cast<QLineSeries*>(piece);
    QCOMPARE(pieces.size(), s.pieceCount());
    QCOMPARE(chart.chart()->series().size(), s.pieceCount() + 1);
    for (int j = 1; j < s.pieceCount(); ++j) {
        QLineSeries* before = pieces[j - 1];
        QLineSeries* after = pieces[j];
        QCOMPARE(after->at(0), before->at(before->count() - 1));
        QCOMPARE(after->pen().color(), QColor(0, 128, 0));
    }
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    QStringList shown;
    for (QLegendMarker* marker : chart.chart()->legend()->markers())
        if (marker->isVisible()) shown << marker->label();
    QCOMPARE(shown, QStringList({"plenum", "altro"}));
}

void TestChartLayer::replaceAndClearLeaveOnePiece() {
    TChart chart("prova");
    TFastLineSeries& s = chart.addSeries("condotto", Qt::green);
    for (int i = 0; i < 3 * TFastLineSeries::pieceLength; ++i) s.addXY(i, 1);
    const QList<QPointF> profile = {QPointF(0, 1), QPointF(30, 1.1), QPointF(30, 1.2), QPointF(60, 1.3)};
    s.replace(profile);
    QCOMPARE(s.pieceCount(), 1);
    QCOMPARE(s.count(), 4);
    QCOMPARE(s.points(), profile);

    for (int i = 0; i < TFastLineSeries::pieceLength + 1; ++i) s.addXY(100 + i, 2);
    QCOMPARE(s.count(), 4 + TFastLineSeries::pieceLength + 1);
    QCOMPARE(s.point(3), QPointF(60, 1.3));
    QCOMPARE(s.point(4), QPointF(100, 2));
    s.clear();
    QCOMPARE(s.count(), 0);
    QCOMPARE(s.pieceCount(), 1);
    QCOMPARE(chart.chart()->series().size(), 1);
}

// A probe at the open end keeps its label inside the plot; two sensors read
// in the same mesh of a short duct do not write their labels over each other
// nor over the note.
void TestChartLayer::markerLabelsStayReadable() {
    TChart chart("prova");
    chart.resize(600, 300);
    chart.setHome(0, 30, 0.9, 1.1);
    chart.setMarkers({{0, "S1", Qt::red}, {0, "S2", Qt::darkYellow}, {30, "P1", Qt::blue}});
    chart.setNote("t = 12.345 ms");  // in the top right corner, where P1's label would go
    chart.grab();  // paints
    const QRectF plot = chart.chart()->mapRectToScene(chart.chart()->plotArea()).adjusted(-1, -1, 1, 1);
    const std::vector<QRectF>& boxes = chart.markerLabelBoxes();
    QCOMPARE(boxes.size(), std::size_t(3));
    QVERIFY(plot.contains(chart.noteBox()));
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        QVERIFY2(plot.contains(boxes[i]), qPrintable(QString("label %1 leaves the plot").arg(i)));
        QVERIFY2(!boxes[i].intersects(chart.noteBox()), qPrintable(QString("label %1 covers the note").arg(i)));
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            QVERIFY2(!boxes[i].intersects(boxes[j]), qPrintable(QString("labels %1 and %2 overlap").arg(i).arg(j)));
    }
}

// The time chart of an 800 x 600 window is about 100 px high: both vertical
// titles still show whole, units included.
void TestChartLayer::verticalTitlesFitAShortChart() {
    TChart chart("prova");
    const QFont normal = chart.leftAxis().axis()->titleFont();
    chart.leftAxis().axis()->setTitleText("pressione [atm]");
    chart.rightAxis("temperatura [K]");
    chart.addRightSeries("temperatura", Qt::gray);
    chart.resize(600, 180);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    const double room = chart.chart()->plotArea().height();
    QVERIFY2(room > 60 && room < 110, qPrintable(QString::number(room)));
    for (QValueAxis* axis : {chart.leftAxis().axis(), chart.rightAxis("temperatura [K]")})
        QTRY_VERIFY2(QFontMetricsF(axis->titleFont()).horizontalAdvance(axis->titleText()) <= chart.chart()->plotArea().height(),
                     qPrintable(axis->titleText()));
    // Tall again: the normal font.
    chart.resize(600, 500);
    QTRY_COMPARE(chart.leftAxis().axis()->titleFont(), normal);
}

// Pixels near colour c in image.
int pixelsNear(const QImage& image, QColor c) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            n += std::abs(p.red() - c.red()) + std::abs(p.green() - c.green()) + std::abs(p.blue() - c.blue()) < 40;
        }
    return n;
}

// A trace of the run and a comparison trace on the same points, the
// comparison added later (and grown past one piece, as a long measured file
// or ghost does): the run's colour is the one drawn, the other's nowhere.
void TestChartLayer::comparisonTracesLieUnderTheRun() {
    TChart chart("prova");
    chart.resize(500, 300);
    chart.setLegendVisible(false);
    chart.setHome(0, 300, 0, 2);
    const QColor runColour(220, 0, 0), ghostColour(0, 0, 255);  // a colour the axes do not use
    TFastLineSeries& own = chart.addSeries("primo sensore", runColour);
    TFastLineSeries& ghost = chart.addSeries("precedente: primo sensore", ghostColour, SeriesLayer::under);
    for (int i = 0; i <= 300; ++i) own.addXY(i, 1.0 + 0.5 * std::sin(i / 30.0));
    for (int i = 0; i <= 300; ++i) ghost.addXY(i, 1.0 + 0.5 * std::sin(i / 30.0));
    QVERIFY(ghost.pieceCount() > 1);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    const QImage image = chart.grab().toImage();
    QVERIFY(pixelsNear(image, runColour) > 300);
    QCOMPARE(pixelsNear(image, ghostColour), 0);
    // The run's own pieces came back on top; every piece is still drawn
    // against both axes.
    const QList<QAbstractSeries*> drawn = chart.chart()->series();
    QCOMPARE(drawn.size(), own.pieceCount() + ghost.pieceCount());
    for (QAbstractSeries* s : drawn) QCOMPARE(s->attachedAxes().size(), 2);
}

// The fitted home holds the base range and every visible series: it
// widens for a far trace and shrinks when that trace goes or is hidden; a
// trace still growing counts with its whole bounds; a zoom stays when a
// refit changes nothing.
void TestChartLayer::fittedHomeFollowsTheSeriesShown() {
    TChart chart("prova");
    chart.resize(500, 300);
    TFastLineSeries& own = chart.addSeries("plenum", Qt::darkGreen);
    own.replace({{0, 2.0}, {50, 1.2}});
    // A home set as it is holds the series from the first refit on.
    chart.setHome(0, 45, 1, 1.5);
    QCOMPARE(chart.homeY().maximum, 1.5);
    chart.refitHome();
    QCOMPARE(chart.homeY().maximum, 2.0);
    chart.setFittedHome(0, 45, 1, 1);
    QCOMPARE(chart.homeX().maximum, 50.0);
    QCOMPARE(chart.homeY().minimum, 1.0);
    QCOMPARE(chart.homeY().maximum, 2.0);

    TFastLineSeries* wrong = &chart.addSeries("misure", Qt::blue, SeriesLayer::under);
    wrong->replace({{-10, -5.0}, {80, 20.0}});
    chart.refitHome();
    QCOMPARE(chart.homeY().minimum, -5.0);
    QCOMPARE(chart.homeY().maximum, 20.0);
    QVERIFY(chart.homeX().minimum <= -10.0);
    wrong->line()->setVisible(false);
    chart.refitHome();
    QCOMPARE(chart.homeY().maximum, 2.0);
    wrong->line()->setVisible(true);
    chart.refitHome();
    chart.removeSeries(*wrong);
    chart.refitHome();
    QCOMPARE(chart.homeY().minimum, 1.0);
    QCOMPARE(chart.homeY().maximum, 2.0);
    QCOMPARE(chart.homeX().minimum, 0.0);
    QCOMPARE(chart.leftAxis().axis()->max(), 2.0);

    // Growing from empty towards 3 atm: the home holds it from the start.
    own.clear();
    own.setPendingBounds(0, 50, 1.0, 3.0);
    own.addXY(0, 1.0);
    chart.refitHome();
    QCOMPARE(chart.homeY().maximum, 3.0);
    // A zoom is kept by a refit that finds the same home.
    chart.showRange(10, 20, 1.5, 1.6);
    chart.refitHome();
    QCOMPARE(chart.leftAxis().axis()->max(), 1.6);
    chart.resetZoom();
    QCOMPARE(chart.leftAxis().axis()->max(), 3.0);
}

namespace {

// A chart with the run's trace over a grey ghost and a dashed overlay.
// cached: the ghost and the overlay in the under layer (drawn from
// pixmaps); otherwise the same traces drawn directly, added first to the
// over layer so that the run's trace is drawn over them all the same.
struct LayeredChart {
    static constexpr QColor runColour{220, 0, 0}, ghostColour{0, 0, 255}, overlayColour{0, 150, 160};
    TChart chart{"prova"};
    TFastLineSeries* own;
    TFastLineSeries* ghost;
    TFastLineSeries* overlay;

    explicit LayeredChart(bool cached) {
        chart.resize(520, 300);
        chart.setLegendVisible(false);
        chart.setHome(0, 300, 0, 2);
        const SeriesLayer layer = cached ? SeriesLayer::under : SeriesLayer::over;
        if (!cached) {
            ghost = &chart.addSeries("precedente", ghostColour, layer);
            overlay = &chart.addSeries("misure", overlayColour, layer);
        }
        own = &chart.addSeries("primo sensore", runColour);
        if (cached) {
            ghost = &chart.addSeries("precedente", ghostColour, layer);
            overlay = &chart.addSeries("misure", overlayColour, layer);
        }
        // The run and its ghost cross: where they meet the run is on top.
        QList<QPointF> a, b, c;
        for (int i = 0; i <= 300; ++i) {
            a.append(QPointF(i, 1.0 + 0.5 * std::sin(i / 30.0)));
            b.append(QPointF(i, 1.0 + 0.5 * std::sin(i / 30.0 + 1.0)));
            c.append(QPointF(i, 0.6 + 0.002 * i));
        }
        own->replace(a);
        ghost->replace(b);
        overlay->replace(c);
        overlay->line()->setPen(QPen(overlayColour, 1.5, Qt::DashLine));
        chart.show();
    }
};

void wheel(TChart& chart, QPoint at, int notches) {
    QWheelEvent event(at, chart.viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(chart.viewport(), &event);
}

void rightDrag(TChart& chart, QPoint from, QPoint to) {
    QTest::mousePress(chart.viewport(), Qt::RightButton, {}, from);
    QTest::mouseMove(chart.viewport(), (from + to) / 2);
    QTest::mouseMove(chart.viewport(), to);
    QTest::mouseRelease(chart.viewport(), Qt::RightButton, {}, to);
}

} // namespace

// The ghost and the overlay drawn from their pixmaps show the pixels of the
// same traces drawn directly, under the run, after each change that must
// render the pixmaps again: a wheel zoom, a pan, a resize, new points, a
// new pen, the way home. A vector picture holds their lines, not pixmaps.
void TestChartLayer::cachedComparisonLayerDrawsTheSamePixels() {
    LayeredChart cached(true), direct(false);
    QVERIFY(QTest::qWaitForWindowExposed(&cached.chart));
    QVERIFY(QTest::qWaitForWindowExposed(&direct.chart));
    auto same = [&](const char* after) {
        const QImage a = cached.chart.grab().toImage(), b = direct.chart.grab().toImage();
        QVERIFY2(cached.ghost->drawnFromPixmaps() && cached.overlay->drawnFromPixmaps(), after);
        QVERIFY2(!cached.own->drawnFromPixmaps(), after);
        QVERIFY2(pixelsNear(a, LayeredChart::ghostColour) > 100, after);
        QVERIFY2(pixelsNear(a, LayeredChart::overlayColour) > 50, after);
        QVERIFY2(pixelsNear(a, LayeredChart::runColour) > 100, after);
        QVERIFY2(a == b, after);
    };
    same("the first paint");
    same("a second paint from the pixmaps");
    for (LayeredChart* c : {&cached, &direct}) wheel(c->chart, QPoint(200, 150), 3);
    same("a wheel zoom");
    for (LayeredChart* c : {&cached, &direct}) rightDrag(c->chart, QPoint(300, 100), QPoint(220, 160));
    same("a pan");
    for (LayeredChart* c : {&cached, &direct}) c->chart.resize(640, 360);
    QTRY_COMPARE(cached.chart.viewport()->size(), direct.chart.viewport()->size());
    same("a resize");
    for (LayeredChart* c : {&cached, &direct}) {
        QList<QPointF> points = c->ghost->points();
        for (QPointF& p : points) p.setY(p.y() + 0.2);
        c->ghost->replace(points);
        c->overlay->line()->setPen(QPen(LayeredChart::overlayColour, 1.5, Qt::DotLine));
    }
    same("new points and a new pen");
    for (LayeredChart* c : {&cached, &direct}) c->chart.resetZoom();
    same("the way home");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("tempo.svg");
    saveViewPicture(cached.chart, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray svg = file.readAll();
    QVERIFY(!svg.contains("<image"));
    QVERIFY(svg.contains("#0000ff"));  // the ghost's lines
    QVERIFY(!cached.ghost->drawnFromPixmaps());
    same("a vector picture");  // back to the pixmaps on the screen
}

QTEST_MAIN(TestChartLayer)
#include "test_chart_layer.moc"
