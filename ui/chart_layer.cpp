#include "ui/chart_layer.h"

#include <QChart>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPen>
#include <QValueAxis>

#include "ui/nice_axis.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QTimer>
#include <QPainter>
#include <QPaintEngine>
#include <QPixmapCache>
#include <QGraphicsItem>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

TChartAxis::TChartAxis(QValueAxis* axis, double minimum, double maximum)
    : axis_(axis), minimum_(minimum), maximum_(maximum) {
    show();
}

void TChartAxis::setMinimum(double value) {
    if (value > maximum_) throw ChartAxisError("Axis Minimum Value must be <= Maximum");
    minimum_ = value;
    show();
}

void TChartAxis::setMaximum(double value) {
    if (value < minimum_) throw ChartAxisError("Axis Maximum Value must be >= Minimum");
    maximum_ = value;
    show();
}

void TChartAxis::setRange(double minimum, double maximum) {
    if (maximum < minimum) throw ChartAxisError("Axis Maximum Value must be >= Minimum");
    minimum_ = minimum;
    maximum_ = maximum;
    show();
}

void TChartAxis::setAutomatic(bool on) {
    automatic_ = on;
    show();
}

double TChartAxis::shownMinimum() const {
    if (!automatic_ || !hasData_) return minimum_;
    return dataMax_ > dataMin_ ? dataMin_ : dataMin_ - 0.5;
}

// A zero-width range would map every point to infinity: a degenerate range
// is shown one unit wide (centred on the data of an automatic axis).
double TChartAxis::shownMaximum() const {
    if (!automatic_ || !hasData_) return maximum_ > minimum_ ? maximum_ : minimum_ + 1.0;
    return dataMax_ > dataMin_ ? dataMax_ : dataMax_ + 0.5;
}

void TChartAxis::forgetData() {
    dataChanged_ = dataChanged_ || hasData_;
    hasData_ = false;
}

void TChartAxis::includeData(double value) {
    if (!hasData_) {
        dataMin_ = dataMax_ = value;
        hasData_ = dataChanged_ = true;
        return;
    }
    if (value < dataMin_) dataMin_ = value, dataChanged_ = true;
    if (value > dataMax_) dataMax_ = value, dataChanged_ = true;
}

void TChartAxis::includeData(const QList<QPointF>& points) {
    for (const QPointF& p : points) includeData(p.y());
}

void TChartAxis::dataDone() {
    if (!dataChanged_) return;
    dataChanged_ = false;
    show();
}

void TChartAxis::show() {
    // The axis accepts any number, the screen only finite ones: p x 1.15 can
    // overflow for a pressure near the largest double.
    constexpr double largest = std::numeric_limits<double>::max();
    axis_->setRange(std::clamp(shownMinimum(), -largest, largest), std::clamp(shownMaximum(), -largest, largest));
}

TFastLineSeries::TFastLineSeries(TChart& chart, const QString& title, const QColor& color, QValueAxis* vertical,
                                 SeriesLayer layer)
    : chart_(chart), title_(title), color_(color), vertical_(vertical ? vertical : chart.leftAxis().axis()),
      layer_(layer) {
    pieces_.push_back(newPiece());
}

TFastLineSeries::~TFastLineSeries() {
    drawn_.clear();
    for (QLineSeries* piece : pieces_) {
        chart_.chart()->removeSeries(piece);
        delete piece;
    }
}

QLineSeries* TFastLineSeries::newPiece() {
    auto* piece = new QLineSeries;
    piece->setName(title_);
    // Cosmetic (drawn without a stroker), one logical pixel wide: as many
    // device pixels as the screen's device-pixel ratio.
    QPen pen(color_);
    pen.setCosmetic(true);
    pen.setWidthF(std::max(1.0, chart_.devicePixelRatioF()));
    piece->setPen(pen);
    if (layer_ == SeriesLayer::under) {
        // Any change of what the piece draws: its pixmap is rendered again.
        TChart* chart = &chart_;
        auto changed = [chart] { ++chart->underGeneration_; };
        QObject::connect(piece, &QXYSeries::pointsReplaced, piece, changed);
        QObject::connect(piece, &QXYSeries::pointAdded, piece, changed);
        QObject::connect(piece, &QXYSeries::pointRemoved, piece, changed);
        QObject::connect(piece, &QXYSeries::pointsRemoved, piece, changed);
        QObject::connect(piece, &QXYSeries::pointReplaced, piece, changed);
        QObject::connect(piece, &QXYSeries::penChanged, piece, changed);
        QObject::connect(piece, &QXYSeries::colorChanged, piece, changed);
        QObject::connect(piece, &QAbstractSeries::visibleChanged, piece, changed);
        QObject::connect(piece, &QAbstractSeries::opacityChanged, piece, changed);
    }
    attach(piece, pieces_.empty());
    // Qt Charts draws its series in the order they were added: the run's
    // own traces are put back on top of a new piece of a comparison trace.
    if (layer_ == SeriesLayer::under) chart_.raiseOverLayer();
    return piece;
}

void TFastLineSeries::attach(QLineSeries* piece, bool inLegend) {
    QChart* chart = chart_.chart();
    const QList<QGraphicsItem*> before = chart->childItems();
    chart->addSeries(piece);
    // The item that draws the piece: the chart's one new child (the legend's
    // new marker is a child of the legend).
    QGraphicsItem* item = nullptr;
    for (QGraphicsItem* child : chart->childItems())
        if (!before.contains(child)) item = child;
    drawn_.push_back(item);
    piece->attachAxis(chart_.bottomAxis().axis());
    piece->attachAxis(vertical_);
    if (!inLegend)
        for (QLegendMarker* marker : chart->legend()->markers(piece)) marker->setVisible(false);
}

void TFastLineSeries::reattach() {
    drawn_.clear();
    for (std::size_t j = 0; j < pieces_.size(); ++j) {
        chart_.chart()->removeSeries(pieces_[j]);
        attach(pieces_[j], j == 0);
    }
}

bool TFastLineSeries::visible() const { return pieces_.front()->isVisible(); }

bool TFastLineSeries::drawnFromPixmaps() const {
    return std::all_of(drawn_.begin(), drawn_.end(), [](const QGraphicsItem* item) {
        return item && item->cacheMode() == QGraphicsItem::DeviceCoordinateCache;
    });
}

void TFastLineSeries::dropExtraPieces() {
    while (pieces_.size() > 1) {
        drawn_.pop_back();
        chart_.chart()->removeSeries(pieces_.back());
        delete pieces_.back();
        pieces_.pop_back();
    }
}

void TFastLineSeries::setPendingBounds(double x0, double x1, double y0, double y1) {
    pending_ = QRectF(QPointF(x0, y0), QPointF(x1, y1));
    hasPending_ = true;
}

void TFastLineSeries::clear() {
    hasPending_ = false;
    dropExtraPieces();
    pieces_.front()->clear();
    count_ = 0;
    TChartAxis& left = chart_.leftAxis();
    if (!left.automatic() || vertical_ != left.axis()) return;
    left.forgetData();
    for (const auto& s : chart_.seriesList()) left.includeData(s->points());
    left.dataDone();
}

void TFastLineSeries::addXY(double x, double y) {
    TChartAxis& left = chart_.leftAxis();
    if (left.automatic() && vertical_ == left.axis()) {
        left.includeData(y);
        left.dataDone();
    }
    QLineSeries* last = pieces_.back();
    if (last->count() >= pieceLength) {
        const QPointF joint = last->at(last->count() - 1);
        pieces_.push_back(newPiece());
        last = pieces_.back();
        last->append(joint);
    }
    last->append(x, y);
    ++count_;
}

void TFastLineSeries::replace(const QList<QPointF>& points) {
    TChartAxis& left = chart_.leftAxis();
    if (left.automatic() && vertical_ == left.axis()) {
        left.forgetData();
        for (const auto& s : chart_.seriesList())
            if (s.get() == this) left.includeData(points);
            else left.includeData(s->points());
        left.dataDone();
    }
    hasPending_ = false;
    dropExtraPieces();
    pieces_.front()->replace(points);
    count_ = static_cast<int>(points.size());
}

// Piece 0 holds points 0 ... its count - 1; every later piece repeats the
// last point of the piece before and then holds count - 1 new points.
QPointF TFastLineSeries::point(int index) const {
    if (index < 0) throw std::out_of_range("TFastLineSeries::point: negative index");
    for (std::size_t j = 0; j < pieces_.size(); ++j) {
        const int first = j == 0 ? 0 : 1;
        const int own = pieces_[j]->count() - first;
        if (index < own) return pieces_[j]->at(first + index);
        index -= own;
    }
    throw std::out_of_range("TFastLineSeries::point: index beyond the series");
}

QList<QPointF> TFastLineSeries::points() const {
    if (pieces_.size() == 1) return pieces_.front()->points();
    QList<QPointF> all;
    all.reserve(count_);
    for (std::size_t j = 0; j < pieces_.size(); ++j) {
        const QList<QPointF> piece = pieces_[j]->points();
        all.append(j == 0 ? piece : piece.mid(1));
    }
    return all;
}

QString TFastLineSeries::title() const { return title_; }
QColor TFastLineSeries::color() const { return color_; }

namespace {

QValueAxis* newAxis(QChart* chart, Qt::Alignment where) {
    auto* axis = new QValueAxis;
    chart->addAxis(axis, where);
    // Round ticks for whatever range is shown: after a fit, a zoom or a pan.
    QObject::connect(axis, &QValueAxis::rangeChanged, axis, [axis](qreal lo, qreal hi) {
        const double tick = niceTick(hi - lo);
        // The first round value in the range, rounded to the label's
        // decimals so that 3 x 0.2 reads and lies at 0.6.
        const double scale = std::pow(10.0, tickDecimals(tick));
        const double anchor = std::round(std::ceil(lo / tick - 1e-9) * tick * scale) / scale;
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setTickAnchor(anchor);
        axis->setTickInterval(tick);
        axis->setLabelFormat(QString("%.%1f").arg(tickDecimals(tick)));
    });
    return axis;
}

constexpr int dragThreshold = 4;  // [px] a press that moves less is a click

} // namespace

TChart::TChart(const QString& title, QWidget* parent)
    : QChartView(new QChart, parent), cursorX_(std::nan("")) {
    if (defaultPixmapCacheKb_ == 0) defaultPixmapCacheKb_ = QPixmapCache::cacheLimit();
    chart()->setTitle(title);
    // Room for the plot rather than for frames: a chart may be a few
    // hundred pixels high in a small window.
    chart()->layout()->setContentsMargins(0, 0, 0, 0);
    chart()->setMargins(QMargins(6, 2, 6, 2));
    chart()->setBackgroundRoundness(0);
    bottom_ = std::make_unique<TChartAxis>(newAxis(chart(), Qt::AlignBottom), 0.0, 1.0);
    left_ = std::make_unique<TChartAxis>(newAxis(chart(), Qt::AlignLeft), 0.0, 1.0);
    titleFont_ = left_->axis()->titleFont();
    connect(chart(), &QChart::plotAreaChanged, this, [this] { fitVerticalTitles(); });
    // The markers, the cursor and the note are drawn over the plot by the
    // view, not by the scene: a plot area that moves (wider tick labels, a
    // new axis title) or axes that change range move them, and the whole
    // view is painted again, not only the parts of the scene that changed.
    connect(chart(), &QChart::plotAreaChanged, viewport(), [this] { viewport()->update(); });
    for (QValueAxis* axis : {bottom_->axis(), left_->axis()})
        connect(axis, &QValueAxis::rangeChanged, viewport(), [this] { viewport()->update(); });
    connect(left_->axis(), &QAbstractAxis::titleTextChanged, this, [this] { fitVerticalTitles(); });
    setRubberBand(QChartView::NoRubberBand);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    clickTimer_ = new QTimer(this);
    clickTimer_->setSingleShot(true);
    clickTimer_->setInterval(QApplication::doubleClickInterval());
    connect(clickTimer_, &QTimer::timeout, this, [this] {
        if (clicked) clicked(clickValue_.x(), clickValue_.y());
    });
}

TChart::~TChart() {
    series_.clear();  // before the QChart that holds their pieces
}

QValueAxis* TChart::rightAxis(const QString& title) {
    if (!right_) {
        right_ = newAxis(chart(), Qt::AlignRight);
        right_->setGridLineVisible(false);
        connect(right_, &QAbstractAxis::titleTextChanged, this, [this] { fitVerticalTitles(); });
    }
    right_->setTitleText(title);
    return right_;
}

// A vertical axis's title longer than the plot is high (a short chart in a
// small window) is set in a smaller font, down to 6 pt, so that its unit
// still shows rather than being elided.
void TChart::fitVerticalTitles() {
    const double room = chart()->plotArea().height();
    if (!(room > 0) || !(titleFont_.pointSizeF() > 0)) return;
    for (QValueAxis* axis : {left_->axis(), right_}) {
        if (!axis) continue;
        QFont font = titleFont_;
        // Quarter points down: glyph widths do not scale exactly with the size.
        while (font.pointSizeF() > 6.0 && QFontMetricsF(font).horizontalAdvance(axis->titleText()) > room)
            font.setPointSizeF(std::max(6.0, font.pointSizeF() - 0.25));
        if (axis->titleFont() != font) axis->setTitleFont(font);
    }
}

TFastLineSeries& TChart::addSeriesOn(const QString& title, const QColor& color, QValueAxis* vertical, SeriesLayer layer) {
    series_.push_back(std::make_unique<TFastLineSeries>(*this, title, color, vertical, layer));
    return *series_.back();
}

TFastLineSeries& TChart::addSeries(const QString& title, const QColor& color, SeriesLayer layer) {
    return addSeriesOn(title, color, nullptr, layer);
}

TFastLineSeries& TChart::addRightSeries(const QString& title, const QColor& color) {
    return addSeriesOn(title, color, rightAxis(right_ ? right_->titleText() : QString()), SeriesLayer::over);
}

void TChart::raiseOverLayer() {
    for (const auto& s : series_)
        if (s->layer() == SeriesLayer::over) s->reattach();
}

void TChart::removeSeries(TFastLineSeries& series) {
    std::erase_if(series_, [&](const auto& s) { return s.get() == &series; });
}

void TChart::setLegendVisible(bool on) { chart()->legend()->setVisible(on); }
bool TChart::legendVisible() const { return chart()->legend()->isVisible(); }

void TChart::setHome(double xMin, double xMax, double yMin, double yMax) {
    baseX0_ = xMin, baseX1_ = xMax, baseY0_ = yMin, baseY1_ = yMax;
    goHome({niceRange(xMin, xMax), niceRange(yMin, yMax), {homeR0_, homeR1_}});
}

void TChart::setRightHome(double yMin, double yMax) {
    baseR0_ = yMin, baseR1_ = yMax;
    const AxisRange r = niceRange(yMin, yMax);
    homeR0_ = r.minimum, homeR1_ = r.maximum;
    if (right_) right_->setRange(homeR0_, homeR1_);
}

void TChart::setFittedHome(double xMin, double xMax, double yMin, double yMax) {
    baseX0_ = xMin, baseX1_ = xMax, baseY0_ = yMin, baseY1_ = yMax;
    goHome(fittedHome());
}

void TChart::refitHome() {
    const Home home = fittedHome();
    if (hasHome_ && home.x.minimum == homeX0_ && home.x.maximum == homeX1_ && home.y.minimum == homeY0_ &&
        home.y.maximum == homeY1_ && home.right.minimum == homeR0_ && home.right.maximum == homeR1_)
        return;
    goHome(home);
}

// The base ranges joined with every finite point of the visible series,
// each rounded to round ticks.
TChart::Home TChart::fittedHome() const {
    double x0 = baseX0_, x1 = baseX1_, y0 = baseY0_, y1 = baseY1_, r0 = baseR0_, r1 = baseR1_;
    for (const auto& s : series_) {
        if (!s->visible()) continue;
        const bool right = s->verticalAxis() != left_->axis();
        double& lo = right ? r0 : y0;
        double& hi = right ? r1 : y1;
        auto join = [&](QPointF p) {
            if (!std::isfinite(p.x()) || !std::isfinite(p.y())) return;
            x0 = std::min(x0, p.x()), x1 = std::max(x1, p.x());
            lo = std::min(lo, p.y()), hi = std::max(hi, p.y());
        };
        for (const QPointF& p : s->points()) join(p);
        if (s->hasPendingBounds()) join(s->pendingBounds().topLeft()), join(s->pendingBounds().bottomRight());
    }
    return {niceRange(x0, x1), niceRange(y0, y1), niceRange(r0, r1)};
}

void TChart::goHome(const Home& home) {
    homeX0_ = home.x.minimum, homeX1_ = home.x.maximum;
    homeY0_ = home.y.minimum, homeY1_ = home.y.maximum;
    homeR0_ = home.right.minimum, homeR1_ = home.right.maximum;
    hasHome_ = true;
    bottom_->setAutomatic(false);
    left_->setAutomatic(false);
    bottom_->setRange(homeX0_, homeX1_);
    left_->setRange(homeY0_, homeY1_);
    if (right_) right_->setRange(homeR0_, homeR1_);
    viewport()->update();
}

void TChart::resetZoom() {
    if (!hasHome_) return;
    showRange(homeX0_, homeX1_, homeY0_, homeY1_);
    if (right_) right_->setRange(homeR0_, homeR1_);
}

void TChart::showRange(double xMin, double xMax, double yMin, double yMax) {
    if (!(xMax > xMin) || !(yMax > yMin)) return;
    QValueAxis* x = bottom_->axis();
    QValueAxis* y = left_->axis();
    if (right_) {
        // The right axis keeps its place against the left one.
        const double l0 = y->min(), l1 = y->max(), r0 = right_->min(), r1 = right_->max();
        const double scale = (r1 - r0) / (l1 - l0);
        right_->setRange(r0 + (yMin - l0) * scale, r0 + (yMax - l0) * scale);
    }
    x->setRange(xMin, xMax);
    y->setRange(yMin, yMax);
    viewport()->update();
}

void TChart::setCursorX(double x) {
    if (x == cursorX_ || (std::isnan(x) && std::isnan(cursorX_))) return;
    cursorX_ = x;
    viewport()->update();
}

void TChart::setMarkers(std::vector<Marker> markers) {
    markers_ = std::move(markers);
    viewport()->update();
}

void TChart::setNote(const QString& note) {
    if (note == note_) return;
    note_ = note;
    viewport()->update();
}

QPointF TChart::toView(QPointF value) const {
    const QRectF plot = chart()->plotArea();
    const QValueAxis* x = bottom_->axis();
    const QValueAxis* y = left_->axis();
    const double px = plot.left() + (value.x() - x->min()) / (x->max() - x->min()) * plot.width();
    const double py = plot.bottom() - (value.y() - y->min()) / (y->max() - y->min()) * plot.height();
    return mapFromScene(chart()->mapToScene(QPointF(px, py)));
}

QPointF TChart::toValue(QPointF viewPoint) const {
    const QPointF p = chart()->mapFromScene(mapToScene(viewPoint.toPoint()));
    const QRectF plot = chart()->plotArea();
    const QValueAxis* x = bottom_->axis();
    const QValueAxis* y = left_->axis();
    return {x->min() + (p.x() - plot.left()) / plot.width() * (x->max() - x->min()),
            y->min() + (plot.bottom() - p.y()) / plot.height() * (y->max() - y->min())};
}

void TChart::mousePressEvent(QMouseEvent* event) {
    pressPoint_ = lastPoint_ = event->pos();
    if (event->button() == Qt::LeftButton) drag_ = Drag::zoom;
    else if (event->button() == Qt::RightButton || event->button() == Qt::MiddleButton) drag_ = Drag::pan;
    event->accept();
}

void TChart::mouseMoveEvent(QMouseEvent* event) {
    if (drag_ == Drag::pan) {
        const QPointF a = toValue(lastPoint_), b = toValue(event->pos());
        const QValueAxis* x = bottom_->axis();
        const QValueAxis* y = left_->axis();
        const double dx = a.x() - b.x(), dy = a.y() - b.y();
        showRange(x->min() + dx, x->max() + dx, y->min() + dy, y->max() + dy);
    }
    lastPoint_ = event->pos();
    hover(event->position());
    event->accept();
}

void TChart::mouseReleaseEvent(QMouseEvent* event) {
    const Drag drag = drag_;
    drag_ = Drag::none;
    const QPoint moved = event->pos() - pressPoint_;
    const bool click = std::abs(moved.x()) < dragThreshold && std::abs(moved.y()) < dragThreshold;
    if (drag == Drag::zoom) {
        if (click) {
            if (chart()->plotArea().contains(chart()->mapFromScene(mapToScene(event->pos())))) {
                clickValue_ = toValue(event->position());
                clickTimer_->start();
            }
        } else {
            const QPointF a = toValue(pressPoint_), b = toValue(event->pos());
            showRange(std::min(a.x(), b.x()), std::max(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.y(), b.y()));
        }
    } else if (drag == Drag::pan && click && event->button() == Qt::RightButton && rightClicked) {
        const QPointF v = toValue(event->position());
        rightClicked(v.x(), v.y());
    }
    viewport()->update();
    event->accept();
}

void TChart::mouseDoubleClickEvent(QMouseEvent* event) {
    clickTimer_->stop();
    resetZoom();
    event->accept();
}

// One notch (120 units) shows 0.8 of the range, about the pointer.
void TChart::wheelEvent(QWheelEvent* event) {
    const double factor = std::pow(0.8, event->angleDelta().y() / 120.0);
    const QPointF c = toValue(event->position());
    const QValueAxis* x = bottom_->axis();
    const QValueAxis* y = left_->axis();
    showRange(c.x() + (x->min() - c.x()) * factor, c.x() + (x->max() - c.x()) * factor,
              c.y() + (y->min() - c.y()) * factor, c.y() + (y->max() - c.y()) * factor);
    event->accept();
}

void TChart::leaveEvent(QEvent* event) {
    hovering_ = false;
    hoverText_.clear();
    viewport()->update();
    QChartView::leaveEvent(event);
}

void TChart::hover(QPointF viewPoint) {
    const bool inside = chart()->plotArea().contains(chart()->mapFromScene(mapToScene(viewPoint.toPoint())));
    hovering_ = inside;
    hoverPoint_ = viewPoint;
    hoverText_.clear();
    if (inside) {
        const QPointF v = toValue(viewPoint);
        hoverText_ = readOut ? readOut(v.x(), v.y()) : QString("%1, %2").arg(v.x()).arg(v.y());
    }
    viewport()->update();
}

// The comparison layer's traces do not change while a replay plays: each
// frame repaints the whole view (the cursor moves), and drawing every ghost
// and overlay again (thousands of segments each, a dashed overlay through the
// path stroker) would cost more than the run's own traces. On the screen and
// in raster pictures each of their pieces is therefore drawn from a pixmap
// of its own in device pixels (Qt's item cache), which the piece renders
// again only when it changes: its points, its pen, the axes' ranges (zoom,
// pan, a new home) or the plot's size. Vector pictures (SVG, PDF) get the
// lines themselves, not the pixmaps.
void TChart::drawBackground(QPainter* painter, const QRectF& rect) {
    QChartView::drawBackground(painter, rect);
    const bool raster = painter->paintEngine() && painter->paintEngine()->type() == QPaintEngine::Raster;
    const QGraphicsItem::CacheMode mode = raster ? QGraphicsItem::DeviceCoordinateCache : QGraphicsItem::NoCache;
    // What the pixmaps were rendered for. Qt Charts does not tell the item
    // cache of every change (after a zoom only part of a pixmap would be
    // rendered again, the rest left as it was): any change of the axes'
    // ranges, of the plot's place on the device, of the painter's transform
    // (a picture) or of a piece drops every pixmap, to be rendered whole.
    const QValueAxis* x = bottom_->axis();
    const QValueAxis* y = left_->axis();
    const UnderView view{x->min(), x->max(), y->min(), y->max(), right_ ? right_->min() : 0.0,
                         right_ ? right_->max() : 0.0,
                         viewportTransform().mapRect(chart()->mapRectToScene(chart()->plotArea())),
                         painter->deviceTransform(), painter->device()->devicePixelRatio(), underGeneration_};
    const bool stale = !(view == underDrawn_);
    underDrawn_ = view;
    int cached = 0;
    for (const auto& s : series_)
        if (s->layer() == SeriesLayer::under)
            for (QGraphicsItem* item : s->drawn_) {
                if (!item) continue;
                if (stale) item->setCacheMode(QGraphicsItem::NoCache);
                if (item->cacheMode() != mode) item->setCacheMode(mode);
                ++cached;
            }
    if (!raster || cached == 0) return;
    // The pixmaps live in the application's pixmap cache: it must hold them
    // all (each at most the plot's size, 4 bytes a device pixel) over what
    // it held before, or they would push each other out and be rendered
    // again every frame.
    const double kb = cached * view.plot.width() * view.plot.height() * view.ratio * view.ratio * 4.0 / 1024.0;
    const int wanted = defaultPixmapCacheKb_ + static_cast<int>(std::min(kb, 1e6));  // [KB], at most about 1 GB
    if (QPixmapCache::cacheLimit() < wanted) QPixmapCache::setCacheLimit(wanted);
}

void TChart::drawForeground(QPainter* painter, const QRectF& rect) {
    QChartView::drawForeground(painter, rect);
    const QRectF plot = chart()->mapRectToScene(chart()->plotArea());
    painter->save();
    painter->setClipRect(plot.adjusted(-1, -20, 1, 1));
    const double width = std::max(1.0, devicePixelRatioF());
    auto sceneX = [&](double x) { return mapToScene(toView(QPointF(x, 0)).toPoint()).x(); };
    // Each label right of its line, or left of it where it would leave the
    // plot (a probe at the open end), one line lower than every label it
    // would cover (two sensors in one mesh).
    const QFontMetricsF fm(painter->font());
    markerBoxes_.clear();
    std::vector<QRectF> taken;  // the note's box and the labels' so far
    noteBox_ = QRectF();
    if (!note_.isEmpty()) {
        // Right-aligned in the top right corner, on a white ground that
        // hides the traces under it.
        const double w = fm.horizontalAdvance(note_);
        noteBox_ = QRectF(plot.right() - 4 - w - 6, plot.top() + 3, w + 6, fm.height() + 2);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(255, 255, 255, 220));
        painter->drawRect(noteBox_);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QColor(20, 20, 20));
        painter->drawText(QPointF(noteBox_.left() + 3, noteBox_.top() + 1 + fm.ascent()), note_);
        taken.push_back(noteBox_);
    }
    for (const Marker& m : markers_) {
        QPen pen(m.color, width, Qt::DashLine);
        pen.setCosmetic(true);
        painter->setPen(pen);
        const double x = sceneX(m.x);
        painter->drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        const double w = fm.horizontalAdvance(m.label);
        QRectF box(x + 3, plot.top() + 12 - fm.ascent(), w, fm.height());
        if (box.right() > plot.right()) box.moveRight(x - 3);
        for (bool moved = true; moved;) {
            moved = false;
            for (const QRectF& other : taken)
                if (box.intersects(other)) box.moveTop(other.bottom() + 1), moved = true;
        }
        painter->drawText(QPointF(box.left(), box.top() + fm.ascent()), m.label);
        markerBoxes_.push_back(box);
        taken.push_back(box);
    }
    if (!std::isnan(cursorX_)) {
        QPen pen(QColor(40, 40, 40), width);
        pen.setCosmetic(true);
        painter->setPen(pen);
        const double x = sceneX(cursorX_);
        painter->drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    }
    if (drag_ == Drag::zoom && (lastPoint_ - pressPoint_).manhattanLength() >= dragThreshold) {
        QPen pen(QColor(0, 90, 200), width);
        pen.setCosmetic(true);
        painter->setPen(pen);
        painter->setBrush(QColor(0, 90, 200, 40));
        painter->drawRect(QRectF(mapToScene(pressPoint_), mapToScene(lastPoint_)).normalized());
        painter->setBrush(Qt::NoBrush);
    }
    hoverBox_ = QRectF();
    if (hovering_ && drag_ == Drag::none) {
        const QPointF p = mapToScene(hoverPoint_.toPoint());
        QPen pen(QColor(120, 120, 120), width, Qt::DotLine);
        pen.setCosmetic(true);
        painter->setPen(pen);
        painter->drawLine(QPointF(plot.left(), p.y()), QPointF(plot.right(), p.y()));
        painter->drawLine(QPointF(p.x(), plot.top()), QPointF(p.x(), plot.bottom()));
        painter->setClipping(false);
        const QRectF box = painter->fontMetrics().boundingRect(QRect(0, 0, 400, 200), Qt::AlignLeft, hoverText_)
                               .adjusted(-4, -2, 4, 2);
        QPointF at = p + QPointF(12, 12);
        if (at.x() + box.width() > plot.right()) at.setX(p.x() - 12 - box.width());
        if (at.y() + box.height() > plot.bottom()) at.setY(p.y() - 12 - box.height());
        // Inside the view whatever its size: a narrow chart shows the box
        // over the pointer rather than cut at its left edge.
        const QRectF view = mapToScene(viewport()->rect()).boundingRect();
        at.setX(std::max(view.left(), std::min(at.x(), view.right() - box.width())));
        at.setY(std::max(view.top(), std::min(at.y(), view.bottom() - box.height())));
        const QRectF shown = box.translated(at - box.topLeft());
        hoverBox_ = shown;
        painter->setPen(QColor(60, 60, 60));
        painter->setBrush(QColor(255, 255, 240, 230));
        painter->drawRect(shown);
        painter->drawText(shown.adjusted(4, 2, -4, -2), Qt::AlignLeft, hoverText_);
    }
    painter->restore();
}
