/*
 * Turns one quantity of a run into an image with a pixel for each mesh and record, then draws the
 * visible part of it with axes, colour bar, cursor, markers and hover text. setHistory builds the
 * image and the value range once; zooming, panning and the wheel change just the view x0_..t1_
 * through setView, which asks for a repaint. paintEvent rescales the image when view or plot size
 * differ from the cached pixmap. Mouse positions become data through toData, and drawing goes back
 * through toPoint, so both must stay exact inverses. A click is reported late, through a timer
 * that a double-click can cancel.
 */
#include "ui/position_time_map.h"

#include <QCoreApplication>

#include "ui/history_views.h"
#include "ui/nice_axis.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Viridis at eleven evenly spaced points, linear in between.
constexpr std::array<QRgb, 11> viridisKnots = {0x440154, 0x482475, 0x414487, 0x355f8d, 0x2a788e, 0x21918c,
                                               0x22a884, 0x44bf70, 0x7ad151, 0xbddf26, 0xfde725};

// The 256 colours of the scale, computed once.
const std::array<QRgb, 256>& palette() {
    // Built on the first call and shared afterwards by the map image and viridis(), so that the
    // map and its colour bar use the same colours.
    static const std::array<QRgb, 256> table = [] {
        std::array<QRgb, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const double s = i / 255.0 * 10.0;
            // The cap at 9 keeps j + 1 inside the knots: i = 255 gives s = 10, hence j = 9 and f =
            // 1, which is exactly the last knot. In the middle, i = 128 gives s = 5.02, so j = 5
            // and the colour lies 2% of the way to knot 6.
            const int j = std::min(9, static_cast<int>(s));
            const double f = s - j;
            const QRgb a = viridisKnots[j], b = viridisKnots[j + 1];
            auto mix = [f](int ca, int cb) { return static_cast<int>(std::lround(ca + (cb - ca) * f)); };
            t[i] = qRgb(mix(qRed(a), qRed(b)), mix(qGreen(a), qGreen(b)), mix(qBlue(a), qBlue(b)));
        }
        return t;
    }();
    return table;
}

constexpr int marginLeft = 64, marginRight = 92, marginTop = 26, marginBottom = 44;  // [px]

} // namespace

QRgb viridis(double t) {
    if (!(t > 0)) t = 0;  // NaN too
    if (t > 1) t = 1;
    // Rounds to the nearest of the 256 entries: t = 0.5 gives 128, and t = 1 gives 255.5, cut to
    // 255, the last valid index.
    return palette()[static_cast<int>(t * 255.0 + 0.5)];
}

QImage buildMapImage(const RunHistory& history, Quantity q, double lo, double hi) {
    // Pressure falls back to pLeft when the history has no pressure field. setHistory makes the
    // same choice for the value range; change both together, or the colours no longer match lo and
    // hi.
    const Quantity field = q == Quantity::pressure && !history.has(q) ? Quantity::pLeft : q;
    if (!history.has(field) || history.steps == 0 || history.nMesh == 0) return {};
    const int n = history.nMesh, steps = history.steps;
    QImage image(n, steps, QImage::Format_RGB32);
    const std::array<QRgb, 256>& colours = palette();
    // With hi equal to lo the scale is 0, so a uniform field gets the first colour throughout
    // instead of dividing by zero.
    const double scale = hi > lo ? 255.0 / (hi - lo) : 0.0;
    const float* values = history.field[static_cast<int>(field)].data();
    for (int k = 0; k < steps; ++k) {
        // Image rows count downward while time runs upward, so record 0 goes to the bottom row,
        // steps - 1.
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(steps - 1 - k));
        // The field is stored record after record, n values each. The cast widens the product
        // before multiplying, so long runs on fine meshes do not overflow int.
        const float* v = values + static_cast<std::size_t>(k) * n;
        for (int i = 0; i < n; ++i) {
            double s = (v[i] - lo) * scale + 0.5;
            s = s < 0 ? 0 : (s > 255 ? 255 : s);  // NaN compares false: colour 0
            row[i] = colours[static_cast<int>(s)];
        }
    }
    return image;
}

PositionTimeMap::PositionTimeMap(QWidget* parent) : QWidget(parent) {
    setObjectName("PositionTimeMap");
    setMouseTracking(true);
    setMinimumSize(320, 200);
    setFocusPolicy(Qt::ClickFocus);
    clickTimer_ = new QTimer(this);
    clickTimer_->setSingleShot(true);
    // Waiting for the system's double-click time lets mouseDoubleClickEvent stop the timer before
    // the first click of the pair has moved the cursor and placed a probe.
    clickTimer_->setInterval(QApplication::doubleClickInterval());
    connect(clickTimer_, &QTimer::timeout, this, [this] {
        if (clicked && history_ && history_->steps > 0)
            clicked(history_->recordNearest(clickData_.y() / 1000.0), std::clamp(clickData_.x(), 0.0, xEnd_));
    });
}

// Keeps the pointer without owning the history: painting, hovering and the delayed click all read
// through it, so the history must live until another call replaces it.
void PositionTimeMap::setHistory(const RunHistory* history, Quantity q) {
    history_ = history;
    quantity_ = q;
    image_ = {};
    // The cached pixmap is keyed by view and size alone. Without this reset, a new history or
    // quantity shown with the same view would still display the old picture.
    scaled_ = {};
    if (history_ && history_->steps > 0) {
        const auto r = profileRange(*history_, q == Quantity::pressure && !history_->has(q) ? Quantity::pLeft : q);
        lo_ = r.first, hi_ = r.second;
        image_ = buildMapImage(*history_, q, lo_, hi_);
        xEnd_ = history_->right.empty() ? 1.0 : history_->right.back();
        // The floor of 0.001 ms keeps the time span above zero for a run that ends at 0; setView
        // would refuse an empty span.
        tEnd_ = std::max(runEndMs(*history_), 1e-3);
    }
    cursor_ = 0;
    resetZoom();
}

// k must be a record of the history shown, since paintEvent looks up its time to place the cursor
// line.
void PositionTimeMap::setCursorRecord(int k) {
    if (k == cursor_) return;
    cursor_ = k;
    update();
}

void PositionTimeMap::resetZoom() { setView(0, xEnd_, 0, tEnd_); }

void PositionTimeMap::setView(double x0, double x1, double t0, double t1) {
    // Written as negations so that NaN limits are refused as well as empty or reversed ones; the
    // old view then stays. toPoint and the tick loops divide by these spans and rely on that. The
    // limits are not held to the run: a view may reach beyond it.
    if (!(x1 > x0) || !(t1 > t0)) return;
    x0_ = x0, x1_ = x1, t0_ = t0, t1_ = t1;
    update();
}

QRectF PositionTimeMap::plotRect() const {
    // At least 10 px each way, because toData divides by the plot's width and height. At the
    // minimum widget size of 320 x 200 the plot is 164 x 130 px.
    return QRectF(marginLeft, marginTop, std::max(10, width() - marginLeft - marginRight),
                  std::max(10, height() - marginTop - marginBottom));
}

QPointF PositionTimeMap::toData(QPointF p) const {
    const QRectF r = plotRect();
    // Time is measured up from the bottom edge, as widget y grows downward. With a view of 0 to
    // 1000 mm, a point a quarter of the way across the plot gives x = 250 mm.
    return {x0_ + (p.x() - r.left()) / r.width() * (x1_ - x0_), t0_ + (r.bottom() - p.y()) / r.height() * (t1_ - t0_)};
}

QPointF PositionTimeMap::toPoint(QPointF d) const {
    const QRectF r = plotRect();
    return {r.left() + (d.x() - x0_) / (x1_ - x0_) * r.width(), r.bottom() - (d.y() - t0_) / (t1_ - t0_) * r.height()};
}

void PositionTimeMap::setMarkers(std::vector<Marker> markers) {
    markers_ = std::move(markers);
    update();
}

void PositionTimeMap::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const QRectF plot = plotRect();
    p.setPen(Qt::black);
    QFont titleFont = font();
    titleFont.setBold(true);
    p.setFont(titleFont);
    const QString title = history_ ? QCoreApplication::translate("PositionTimeMap", "%1 su posizione e tempo").arg(quantityName(quantity_))
                                   : QCoreApplication::translate("PositionTimeMap", "mappa posizione-tempo");
    // Filled again during each paint, so the boxes describe the latest one alone.
    textBoxes_.clear();
    // The title over the plot, clear of the colour bar's unit at its right.
    drawLabel(p, QRectF(0, 2, plot.right(), marginTop - 4), title);
    p.setFont(font());
    if (image_.isNull()) {
        p.drawRect(plot);
        p.drawText(plot, Qt::AlignCenter | Qt::TextWordWrap,
                   history_ && history_->steps > 0
                       ? QCoreApplication::translate("PositionTimeMap", "%1: grandezza non presente nel file").arg(quantityName(quantity_))
                       : QCoreApplication::translate("PositionTimeMap", "nessun risultato"));
        return;
    }
    // The image covers x 0 ... xEnd and t from the first to the last record;
    // the shown part of it is drawn scaled into the plot, cached per view.
    const double dtMs = history_->steps > 1 ? (tEnd_ - recordTimeMs(*history_, 0)) / (history_->steps - 1) : tEnd_;
    // Half a record is added at both ends so that a record's time falls on the middle of its row.
    // With 11 records from 0 to 10 ms, dtMs is 1 and the image spans -0.5 to 10.5 ms; a view of 0
    // to 10 ms then takes 10 rows starting 0.5 row from the top.
    const double tFirst = recordTimeMs(*history_, 0) - 0.5 * dtMs;  // bottom edge of row of record 0
    const double tLast = tEnd_ + 0.5 * dtMs;
    const QRectF view(x0_, t0_, x1_ - x0_, t1_ - t0_);
    if (scaled_.isNull() || scaledFor_ != view || scaledSize_ != plot.size()) {
        const double w = image_.width(), h = image_.height();
        const QRectF source((x0_ / xEnd_) * w, (tLast - t1_) / (tLast - tFirst) * h, (x1_ - x0_) / xEnd_ * w,
                            (t1_ - t0_) / (tLast - tFirst) * h);
        const qreal dpr = devicePixelRatioF();
        // Sized in device pixels so that the map stays sharp on scaled displays. The white fill
        // remains visible where the view reaches beyond the run.
        scaled_ = QPixmap(QSize(std::lround(plot.width() * dpr), std::lround(plot.height() * dpr)));
        scaled_.fill(Qt::white);
        QPainter s(&scaled_);
        s.drawImage(QRectF(QPointF(0, 0), scaled_.size()), image_, source);
        s.end();
        // Set after painting: until here the target rectangle was in device pixels. From now on
        // the pixmap occupies the plot's size in logical pixels when drawn.
        scaled_.setDevicePixelRatio(dpr);
        scaledFor_ = view;
        scaledSize_ = plot.size();
    }
    p.drawPixmap(plot.topLeft(), scaled_);
    drawAxes(p, plot);
    drawColourBar(p, plot);

    const double width = std::max(1.0, devicePixelRatioF());
    // When zoomed in, the cursor or a marker may lie outside the view; clipping keeps their lines
    // out of the margins.
    p.setClipRect(plot);
    const double y = toPoint(QPointF(0, recordTimeMs(*history_, cursor_))).y();
    // A wider white line under the black one keeps the cursor visible on dark and light colours
    // alike.
    QPen cursorPen(Qt::white, 2 * width);
    cursorPen.setCosmetic(true);
    p.setPen(cursorPen);
    p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    QPen inner(Qt::black, width);
    inner.setCosmetic(true);
    p.setPen(inner);
    p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    // Sensors and probes: a dashed line in their colour over a white one,
    // which reads on every colour of the scale, labelled at the top (a label
    // that would cover another one line lower).
    std::vector<QRectF> labels;
    for (const Marker& m : markers_) {
        const double x = toPoint(QPointF(m.xMm, 0)).x();
        QPen under(Qt::white, 3 * width);
        under.setCosmetic(true);
        p.setPen(under);
        p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        QPen line(m.color, width, Qt::DashLine);
        line.setCosmetic(true);
        p.setPen(line);
        p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        const QRectF label = p.fontMetrics().boundingRect(m.label).adjusted(-2, 0, 2, 0);
        QRectF at = label.translated(QPointF(x + 3, plot.top() + 2) - label.topLeft());
        // A label that would cross the right edge goes to the left of its line instead.
        if (at.right() > plot.right()) at.moveRight(x - 3);
        // Moving below one label can bring it onto another, so the search restarts until a pass
        // moves nothing. It ends because each move goes downward past one of finitely many labels.
        for (bool moved = true; moved;) {
            moved = false;
            for (const QRectF& other : labels)
                if (at.intersects(other)) at.moveTop(other.bottom() + 1), moved = true;
        }
        labels.push_back(at);
        p.fillRect(at, QColor(255, 255, 255, 200));
        p.drawText(at, Qt::AlignCenter, m.label);
    }
    if (drag_ == Drag::zoom && (lastPoint_ - pressPoint_).manhattanLength() >= 4) {
        p.setPen(QPen(Qt::white, width));
        p.setBrush(QColor(255, 255, 255, 50));
        p.drawRect(QRectF(pressPoint_, lastPoint_).normalized());
    }
    if (hovering_ && !hoverText_.isEmpty()) {
        // The hover box may extend beyond the plot, so the clip is lifted first. Near the right or
        // bottom edge it flips to the other side of the pointer.
        p.setClipping(false);
        const QRectF box = p.fontMetrics().boundingRect(QRect(0, 0, 400, 200), Qt::AlignLeft, hoverText_)
                               .adjusted(-4, -2, 4, 2);
        QPointF at = hoverPoint_ + QPointF(12, 12);
        if (at.x() + box.width() > plot.right()) at.setX(hoverPoint_.x() - 12 - box.width());
        if (at.y() + box.height() > plot.bottom()) at.setY(hoverPoint_.y() - 12 - box.height());
        const QRectF shown = box.translated(at - box.topLeft());
        p.setPen(QColor(60, 60, 60));
        p.setBrush(QColor(255, 255, 240, 230));
        p.drawRect(shown);
        p.drawText(shown.adjusted(4, 2, -4, -2), Qt::AlignLeft, hoverText_);
    }
}

// Draws text centred in room, elided when longer than it, and keeps its box.
void PositionTimeMap::drawLabel(QPainter& p, const QRectF& room, const QString& text) {
    const QFontMetricsF fm(p.font());
    // The box kept below is that of the elided text, so textBoxes() reports what was really drawn.
    const QString shown = fm.horizontalAdvance(text) > room.width() ? fm.elidedText(text, Qt::ElideRight, room.width()) : text;
    const double w = fm.horizontalAdvance(shown);
    const QRectF box(room.center().x() - w / 2, room.top(), w, room.height());
    p.drawText(box, Qt::AlignCenter, shown);
    textBoxes_.push_back(box);
}

void PositionTimeMap::drawAxes(QPainter& p, const QRectF& plot) {
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawRect(plot);
    const QFontMetrics fm = p.fontMetrics();
    // As many position ticks as their labels leave room for, 8 at most: the
    // widest label and a gap of 8 px between neighbours.
    double xt = niceTick(x1_ - x0_, 8);
    for (int ticks = 7; ticks >= 1; --ticks) {
        const int decimals = tickDecimals(xt);
        const double widest = std::max(fm.horizontalAdvance(QString::number(x0_, 'f', decimals)),
                                       fm.horizontalAdvance(QString::number(x1_, 'f', decimals)));
        // Compares the pixel distance between ticks with the widest label, estimated from the two
        // ends of the view. If it is too tight, a coarser step is tried, down to a request for a
        // single tick.
        if (xt / (x1_ - x0_) * plot.width() >= widest + 8) break;
        xt = niceTick(x1_ - x0_, ticks);
    }
    const int xd = tickDecimals(xt);
    // Starts at the first multiple of the step inside the view: from 130 with step 50, ceil(2.6) =
    // 3 gives 150. The 1e-9 tolerances keep ticks that fall on either end of the view despite
    // rounding.
    for (double x = std::ceil(x0_ / xt - 1e-9) * xt; x <= x1_ + 1e-9 * xt; x += xt) {
        const double px = toPoint(QPointF(x, 0)).x();
        p.drawLine(QPointF(px, plot.bottom()), QPointF(px, plot.bottom() + 4));
        const QString label = QString::number(x, 'f', xd);
        const QRectF box(px - fm.horizontalAdvance(label) / 2.0, plot.bottom() + 6, fm.horizontalAdvance(label), fm.height());
        p.drawText(QPointF(box.left(), plot.bottom() + 6 + fm.ascent()), label);
        textBoxes_.push_back(box);
    }
    // The axis title under the plot's centre, moved to stay inside the widget.
    const QString axisTitle = QCoreApplication::translate("PositionTimeMap", "posizione sul condotto [mm]");
    const double room = std::min<double>(width(), fm.horizontalAdvance(axisTitle) + 2);
    // The right margin is wider than the left, so the plot's centre lies 14 px left of the
    // widget's. In a 320 px widget a 300 px title would start at 146 - 150 = -4; the clamp moves
    // it to 0.
    const double left = std::clamp(plot.center().x() - room / 2, 0.0, std::max(0.0, width() - room));
    drawLabel(p, QRectF(left, plot.bottom() + 8 + fm.height(), room, fm.height() + 4), axisTitle);
    const double tt = niceTick(t1_ - t0_, 6);
    const int td = tickDecimals(tt);
    for (double t = std::ceil(t0_ / tt - 1e-9) * tt; t <= t1_ + 1e-9 * tt; t += tt) {
        const double py = toPoint(QPointF(0, t)).y();
        p.drawLine(QPointF(plot.left() - 4, py), QPointF(plot.left(), py));
        const QString label = QString::number(t, 'f', td);
        p.drawText(QPointF(plot.left() - 6 - fm.horizontalAdvance(label), py + fm.ascent() / 2.0 - 1), label);
    }
    p.save();
    p.translate(14, plot.center().y());
    // After the turn, x runs up the screen, so the rectangle's width is the plot's height and the
    // text is centred along it.
    p.rotate(-90);
    p.drawText(QRectF(-plot.height() / 2, -fm.height(), plot.height(), fm.height() + 4), Qt::AlignCenter,
               QCoreApplication::translate("PositionTimeMap", "tempo [ms]"));
    p.restore();
}

void PositionTimeMap::drawColourBar(QPainter& p, const QRectF& plot) {
    const QRectF bar(plot.right() + 14, plot.top(), 14, plot.height());
    for (int y = 0; y < static_cast<int>(bar.height()); ++y)
        p.fillRect(QRectF(bar.left(), bar.bottom() - y - 1, bar.width(), 1), QColor(viridis(y / bar.height())));
    p.setPen(Qt::black);
    p.drawRect(bar);
    const QFontMetrics fm = p.fontMetrics();
    // The rounded range can extend past the data, while the bar covers exactly lo_ to hi_; ticks
    // outside that are skipped below. For a uniform field, a tick at the value sits at the bar's
    // middle.
    const AxisRange r = niceRange(lo_, hi_, 5);
    for (double v = r.minimum; v <= r.maximum + 1e-9 * r.tick; v += r.tick) {
        if (v < lo_ - 1e-9 * r.tick || v > hi_ + 1e-9 * r.tick) continue;
        const double py = hi_ > lo_ ? bar.bottom() - (v - lo_) / (hi_ - lo_) * bar.height() : bar.center().y();
        p.drawLine(QPointF(bar.right(), py), QPointF(bar.right() + 3, py));
        p.drawText(QPointF(bar.right() + 5, py + fm.ascent() / 2.0 - 1), QString::number(v, 'f', r.decimals));
    }
    const QString unit = "[" + quantityUnit(quantity_) + "]";
    p.drawText(QPointF(bar.left(), plot.top() - 6), unit);
    textBoxes_.push_back(QRectF(bar.left(), plot.top() - 6 - fm.ascent(), fm.horizontalAdvance(unit), fm.height()));
}

void PositionTimeMap::mousePressEvent(QMouseEvent* event) {
    // Both points start here; otherwise the first pan step or zoom frame would be measured from
    // the previous gesture.
    pressPoint_ = lastPoint_ = event->pos();
    drag_ = event->button() == Qt::LeftButton ? Drag::zoom : Drag::pan;
    event->accept();
}

void PositionTimeMap::mouseMoveEvent(QMouseEvent* event) {
    if (drag_ == Drag::pan) {
        // Both points are converted in the current view, and their difference moves the data along
        // with the pointer. With 1000 mm over 500 px, dragging 10 px right gives dx = -20, so 0 to
        // 1000 becomes -20 to 980.
        const QPointF a = toData(lastPoint_), b = toData(event->pos());
        const double dx = a.x() - b.x(), dt = a.y() - b.y();
        setView(x0_ + dx, x1_ + dx, t0_ + dt, t1_ + dt);
    }
    lastPoint_ = event->pos();
    hoverPoint_ = event->position();
    hovering_ = plotRect().contains(hoverPoint_) && history_ && history_->steps > 0;
    hoverText_.clear();
    if (hovering_) {
        // Read after any pan above, so the hint uses the new view. Its time is the pointer's own,
        // while the step and the value come from the nearest record, counted from 1 for the user.
        const QPointF d = toData(hoverPoint_);
        const int k = history_->recordNearest(d.y() / 1000.0);
        hoverText_ = QCoreApplication::translate("PositionTimeMap", "t = %1 ms (passo %2)\nx = %3 mm").arg(d.y(), 0, 'f', 3).arg(k + 1).arg(
            d.x(), 0, 'f', 1);
        if (holdsQuantity(*history_, quantity_))
            hoverText_ += QString("\n%1 = %2 %3")
                              .arg(quantityName(quantity_))
                              .arg(history_->valueAt(quantity_, k, d.x()), 0, 'g', 5)
                              .arg(quantityUnit(quantity_));
    }
    update();
    event->accept();
}

void PositionTimeMap::mouseReleaseEvent(QMouseEvent* event) {
    const Drag drag = drag_;
    drag_ = Drag::none;
    const QPoint moved = event->pos() - pressPoint_;
    if (drag == Drag::zoom) {
        // Less than 4 px in both directions counts as a click, so a slightly unsteady hand does
        // not zoom.
        if (std::abs(moved.x()) < 4 && std::abs(moved.y()) < 4) {
            if (plotRect().contains(event->position())) {
                // Stored as data, not pixels: the view may change before the timer fires, and the
                // click must still mean the same place.
                clickData_ = toData(event->position());
                clickTimer_->start();
            }
        } else {
            const QPointF a = toData(pressPoint_), b = toData(event->pos());
            // Sorting the corners allows dragging in any direction. A frame without width or
            // height is refused by setView.
            setView(std::min(a.x(), b.x()), std::max(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.y(), b.y()));
        }
    }
    update();
    event->accept();
}

void PositionTimeMap::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt sends this event in place of the second press, so drag_ is still none at the second
    // release and the timer is not started again.
    clickTimer_->stop();
    resetZoom();
    event->accept();
}

void PositionTimeMap::wheelEvent(QWheelEvent* event) {
    // One wheel notch is 120 units: forward shrinks the spans to 0.8, backward widens them to
    // 1.25. The point under the pointer stays put: with 0 to 1000 mm and the pointer at 250, one
    // notch forward gives 50 to 850.
    const double f = std::pow(0.8, event->angleDelta().y() / 120.0);
    const QPointF c = toData(event->position());
    setView(c.x() + (x0_ - c.x()) * f, c.x() + (x1_ - c.x()) * f, c.y() + (t0_ - c.y()) * f, c.y() + (t1_ - c.y()) * f);
    event->accept();
}

void PositionTimeMap::leaveEvent(QEvent*) {
    hovering_ = false;
    hoverText_.clear();
    update();
}
