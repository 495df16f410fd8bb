// The position-time map (wave diagram): one quantity of a run over position
// along the duct [mm] (to the right) and time [ms] (upward), one cell per
// mesh and record, coloured by a perceptual scale (viridis) between the
// smallest and largest value of the whole run, with a colour bar in the
// quantity's unit and the cursor time as a horizontal line. Fronts, their
// reflections at the open end and at the valve show as the slanted edges of
// the colour fields. Zoom and pan as on the charts (wheel, left drag,
// right or middle drag, double-click); a click moves the cursor there and
// places a probe at that position. The sensors and probes are drawn as
// vertical marker lines at their positions.
#pragma once

#include "run/run_history.h"

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <functional>
#include <vector>

class QTimer;

// The colour of t in [0, 1] on the viridis scale (clamped).
QRgb viridis(double t);

// The map's image: nMesh columns (mesh 1 at the left), one row per record,
// the last record in the top row; value v coloured by (v - lo) / (hi - lo).
// An empty image when the history lacks the quantity.
QImage buildMapImage(const RunHistory& history, Quantity q, double lo, double hi);

class PositionTimeMap : public QWidget {
public:
    explicit PositionTimeMap(QWidget* parent = nullptr);

    // Shows q of history (nullptr: nothing); the view returns to the whole run.
    void setHistory(const RunHistory* history, Quantity q);
    void setCursorRecord(int k);
    // The vertical lines of the sensors and probes: position [mm], label, colour.
    struct Marker {
        double xMm;
        QString label;
        QColor color;
    };
    void setMarkers(std::vector<Marker> markers);
    const std::vector<Marker>& markers() const { return markers_; }
    void resetZoom();

    const QImage& image() const { return image_; }
    double minimum() const { return lo_; }
    double maximum() const { return hi_; }
    // The plot area inside the widget, and the data under a point of it.
    QRectF plotRect() const;
    QPointF toData(QPointF point) const;  // (x [mm], t [ms])
    QPointF toPoint(QPointF data) const;

    std::function<void(int record, double xMm)> clicked;
    QString hoverText() const { return hoverText_; }
    // The boxes of the title, the unit and the position axis's texts as last
    // painted: none overlaps another or leaves the widget.
    const std::vector<QRectF>& textBoxes() const { return textBoxes_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setView(double x0, double x1, double t0, double t1);
    void drawAxes(QPainter& p, const QRectF& plot);
    void drawColourBar(QPainter& p, const QRectF& plot);
    void drawLabel(QPainter& p, const QRectF& room, const QString& text);

    const RunHistory* history_ = nullptr;
    Quantity quantity_ = Quantity::pressure;
    QImage image_;
    QPixmap scaled_;      // the image as last drawn, reused while the view stays
    QRectF scaledFor_;    // view and size of scaled_
    QSizeF scaledSize_;
    double lo_ = 0, hi_ = 1;
    double xEnd_ = 1, tEnd_ = 1;           // whole run [mm], [ms]
    double x0_ = 0, x1_ = 1, t0_ = 0, t1_ = 1;  // shown [mm], [ms]
    int cursor_ = 0;
    enum class Drag { none, zoom, pan } drag_ = Drag::none;
    QPoint pressPoint_, lastPoint_;
    QPointF hoverPoint_;
    bool hovering_ = false;
    QString hoverText_;
    QTimer* clickTimer_;  // a click counts once no double-click follows it
    QPointF clickData_;
    std::vector<QRectF> textBoxes_;
    std::vector<Marker> markers_;
};
