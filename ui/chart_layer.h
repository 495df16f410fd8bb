// The few chart operations the main window relies on, over Qt Charts: a
// two-dimensional chart with a titled bottom and left value axis, fast line
// series with a title and a colour, and on them: clear a series, add a point
// (x, y), refill a series in one go, set an axis minimum and maximum. A
// maximum below the current minimum is refused with the error "Axis Maximum
// Value must be >= Minimum" (and a minimum above the maximum likewise), and
// the left axis can scale itself to the data as points arrive.
//
// The axis keeps the range the program set; a mouse zoom only changes the
// view, and the next setMinimum/setMaximum shows the program's range again.
#pragma once

#include <QChartView>
#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>

#include "ui/nice_axis.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class QChart;
class QGraphicsItem;
class QTimer;
class QLineSeries;
class QValueAxis;
class TChart;

// A refused axis setting.
class ChartAxisError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A value axis with the minimum and maximum that the program set. When it is
// automatic it shows instead the range of the data of its chart's series
// (the program's range while there is none).
class TChartAxis {
public:
    TChartAxis(QValueAxis* axis, double minimum, double maximum);

    double minimum() const { return minimum_; }
    double maximum() const { return maximum_; }
    void setMinimum(double value);  // refused when value > maximum()
    void setMaximum(double value);  // refused when value < minimum()
    void setRange(double minimum, double maximum);  // refused when maximum < minimum

    bool automatic() const { return automatic_; }
    void setAutomatic(bool on);

    // The range on screen: the data range when automatic and there is data,
    // otherwise the program's range.
    double shownMinimum() const;
    double shownMaximum() const;

    QValueAxis* axis() const { return axis_; }

    // Data bookkeeping of an automatic axis, fed by the series.
    void forgetData();
    void includeData(double value);
    void includeData(const QList<QPointF>& points);
    void dataDone();  // puts the range on screen if it changed

private:
    void show();

    QValueAxis* axis_;
    double minimum_;
    double maximum_;
    bool automatic_ = false;
    bool hasData_ = false;
    bool dataChanged_ = false;
    double dataMin_ = 0;
    double dataMax_ = 0;
};

// Where a series is drawn among the others: the traces of the run shown
// over the traces kept or read for comparison (an earlier run, a measured
// file), whatever the order in which they were added. The under layer does
// not change while a replay plays: on the screen it is drawn from pixmaps,
// rendered again only when it, the axes or the plot change.
enum class SeriesLayer { over, under };

// One line series of a TChart, attached to its bottom and left axis.
//
// Qt Charts recomputes and redraws a whole line series whenever a point is
// added, so a series that grows point by point to thousands of points would
// cost more per point the longer it gets. The series therefore keeps its
// points in consecutive pieces of at most pieceLength points; each piece
// begins with the last point of the one before, so the line is unbroken, and
// only the first piece appears in the legend. Adding a point touches the
// last piece alone: its recomputation and the area that is redrawn stay
// small. Seen from outside it is one series of count() points.
class TFastLineSeries {
public:
    static constexpr int pieceLength = 100;  // points per piece, shared point included

    TFastLineSeries(TChart& chart, const QString& title, const QColor& color, QValueAxis* vertical = nullptr,
                    SeriesLayer layer = SeriesLayer::over);
    ~TFastLineSeries();

    void clear();
    void addXY(double x, double y);
    // Replaces every point at once, in one piece: one redraw for a whole
    // profile.
    void replace(const QList<QPointF>& points);

    int count() const { return count_; }
    QPointF point(int index) const;
    QList<QPointF> points() const;
    QString title() const;
    QColor color() const;
    // The Qt series of the first piece, the one in the legend.
    QLineSeries* line() const { return pieces_.front(); }
    int pieceCount() const { return static_cast<int>(pieces_.size()); }
    SeriesLayer layer() const { return layer_; }
    // The bounds (x, y) of points still to come, a trace growing with a
    // replay: the chart's fitted home holds them already. replace() and
    // clear() forget them.
    void setPendingBounds(double x0, double x1, double y0, double y1);
    bool hasPendingBounds() const { return hasPending_; }
    QRectF pendingBounds() const { return pending_; }  // x, y: left, top = the minima
    QValueAxis* verticalAxis() const { return vertical_; }
    bool visible() const;
    // The chart's last paint drew every piece from a pixmap of its own,
    // rendered again only when the piece, the axes or the plot change (the
    // under layer, painted on the screen or into a raster picture).
    bool drawnFromPixmaps() const;

private:
    friend class TChart;
    QLineSeries* newPiece();
    void dropExtraPieces();
    // Every piece taken off the chart and put back: drawn over every series
    // added before.
    void reattach();
    void attach(QLineSeries* piece, bool inLegend);

    TChart& chart_;
    QString title_;
    QColor color_;
    QValueAxis* vertical_;  // the left axis unless another was given
    SeriesLayer layer_;
    bool hasPending_ = false;
    QRectF pending_;
    std::vector<QLineSeries*> pieces_;  // owned by the QChart
    std::vector<QGraphicsItem*> drawn_;  // the scene item that draws each piece (null: not found)
    int count_ = 0;
};

// A chart with a title, a bottom and a left value axis (no top and right
// axes unless asked for) and its line series, with the workbench's handling
// of the mouse:
//   wheel                 zoom about the pointer;
//   left drag             zoom to the rectangle drawn;
//   left click            clicked(x, y) in axis units (a probe, a cursor),
//                         once the double-click interval has passed;
//   right or middle drag  pan;
//   right click           rightClicked(x, y) in axis units (remove a probe);
//   double-click          back to the home range (resetZoom).
// Hovering draws a cross-hair with the text of readOut(x, y). A vertical
// cursor line and markers (sensors, probes) are drawn over the plot. Ticks
// are round numbers for whatever range is shown.
class TChart : public QChartView {
public:
    explicit TChart(const QString& title, QWidget* parent = nullptr);
    ~TChart() override;

    TChartAxis& bottomAxis() { return *bottom_; }
    TChartAxis& leftAxis() { return *left_; }
    const TChartAxis& bottomAxis() const { return *bottom_; }
    const TChartAxis& leftAxis() const { return *left_; }
    // A value axis on the right for series of another unit (created once).
    QValueAxis* rightAxis(const QString& title);

    TFastLineSeries& addSeries(const QString& title, const QColor& color, SeriesLayer layer = SeriesLayer::over);
    TFastLineSeries& addRightSeries(const QString& title, const QColor& color);
    void removeSeries(TFastLineSeries& series);
    const std::vector<std::unique_ptr<TFastLineSeries>>& seriesList() const { return series_; }

    void setLegendVisible(bool on);
    bool legendVisible() const;

    // The range the chart returns to on a double-click or resetZoom; the
    // bottom and left axes show it at once, with round ticks. It is the base
    // range of a later refitHome.
    void setHome(double xMin, double xMax, double yMin, double yMax);
    void setRightHome(double yMin, double yMax);
    // The home that holds [xMin, xMax] x [yMin, yMax] (the base range, kept)
    // and every point of the series shown now: the left-axis series on the
    // left axis, the right-axis ones joined with setRightHome's range on the
    // right. The axes show it at once.
    void setFittedHome(double xMin, double xMax, double yMin, double yMax);
    // The home fitted again to the base range (of setHome or
    // setFittedHome) and to the series shown now (after a series was added,
    // removed or hidden): it shrinks as well as widens. The view goes home when the home changed; a zoom is kept
    // otherwise.
    void refitHome();
    // The home range on the bottom, left and right axes.
    AxisRange homeX() const { return {homeX0_, homeX1_}; }
    AxisRange homeY() const { return {homeY0_, homeY1_}; }
    AxisRange homeRight() const { return {homeR0_, homeR1_}; }
    void resetZoom();
    // Shows [xMin, xMax] x [yMin, yMax] on the bottom and left axes (the
    // right axis follows the left proportionally).
    void showRange(double xMin, double xMax, double yMin, double yMax);

    // Vertical line at x (in bottom-axis units); NaN hides it.
    void setCursorX(double x);
    double cursorX() const { return cursorX_; }
    struct Marker {
        double x;
        QString label;
        QColor color;
    };
    void setMarkers(std::vector<Marker> markers);
    const std::vector<Marker>& markers() const { return markers_; }
    // Where the markers' labels were last painted (scene coordinates).
    const std::vector<QRectF>& markerLabelBoxes() const { return markerBoxes_; }
    // A short text in the plot's top right corner (the instant of a
    // profile); empty: none.
    void setNote(const QString& note);
    QString note() const { return note_; }
    // Where the note and the hover read-out were last painted (scene
    // coordinates; empty when not painted).
    QRectF noteBox() const { return noteBox_; }
    QRectF hoverBox() const { return hoverBox_; }

    // Plot-area position of a value and back, in view coordinates.
    QPointF toView(QPointF value) const;
    QPointF toValue(QPointF viewPoint) const;

    std::function<void(double x, double y)> clicked;
    std::function<void(double x, double y)> rightClicked;
    std::function<QString(double x, double y)> readOut;
    // The last hover read-out (empty when the pointer is off the plot).
    QString hoverText() const { return hoverText_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;

private:
    friend class TFastLineSeries;
    void hover(QPointF viewPoint);
    TFastLineSeries& addSeriesOn(const QString& title, const QColor& color, QValueAxis* vertical, SeriesLayer layer);
    void fitVerticalTitles();
    // The series of the over layer put back on top, after a piece of the
    // under layer was added.
    void raiseOverLayer();
    struct Home {
        AxisRange x, y, right;
    };
    Home fittedHome() const;
    void goHome(const Home& home);

    std::unique_ptr<TChartAxis> bottom_;
    std::unique_ptr<TChartAxis> left_;
    QValueAxis* right_ = nullptr;
    QFont titleFont_;  // the vertical axes' title font where their titles fit
    std::vector<std::unique_ptr<TFastLineSeries>> series_;
    double homeX0_ = 0, homeX1_ = 1, homeY0_ = 0, homeY1_ = 1;
    double homeR0_ = 0, homeR1_ = 1;
    bool hasHome_ = false;
    double baseX0_ = 0, baseX1_ = 1, baseY0_ = 0, baseY1_ = 1;  // of setHome or setFittedHome
    double baseR0_ = 0, baseR1_ = 1;                            // of setRightHome
    QString note_;
    QRectF noteBox_, hoverBox_;
    double cursorX_;
    std::vector<Marker> markers_;
    std::vector<QRectF> markerBoxes_;
    enum class Drag { none, zoom, pan } drag_ = Drag::none;
    QPoint pressPoint_, lastPoint_;
    bool hovering_ = false;
    QPointF hoverPoint_;
    QString hoverText_;
    QTimer* clickTimer_;  // a click counts once no double-click follows it
    QPointF clickValue_;
    // The view the under layer's pixmaps were rendered for, and the count of
    // changes of its pieces.
    struct UnderView {
        double x0, x1, y0, y1, r0, r1;  // the axes' ranges
        QRectF plot;                    // the plot area in the viewport
        QTransform device;              // the painter's transform to the device
        double ratio;                   // device pixels per pixel
        std::uint64_t generation;
        bool operator==(const UnderView&) const = default;
    };
    UnderView underDrawn_{};
    std::uint64_t underGeneration_ = 0;
    static inline int defaultPixmapCacheKb_ = 0;  // the application's pixmap cache before any chart
};
