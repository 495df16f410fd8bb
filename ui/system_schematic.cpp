#include "ui/system_schematic.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>

namespace {

constexpr double margin = 48;      // left and right, room for the end symbols and boxes [px]
constexpr double top = 22;         // room for the first row's names [px]
constexpr double bottom = 8;       // [px]
constexpr double maxRowHeight = 72;  // [px]
constexpr double maxThickness = 16;  // the thickest duct's bar [px]
constexpr double minThickness = 3;   // [px]
constexpr double symbolWidth = 12;   // [px]
constexpr double boxWidth = 26;      // [px]
constexpr double reach = 4;          // a click this close to a bar chooses it [px]

const QColor symbolColor(40, 40, 40);
const QColor boxColor(232, 228, 196);

// The largest diameter of a duct [m]: its own, or the largest of its shape.
double largestDiameter(const DuctInput& d) {
    double most = d.diameter;
    for (const TablePoint& p : d.shape) most = std::max(most, p[1]);  // (x [m], d [m])
    return most;
}

// The junction that lists end among its ports, or nullptr.
const JunctionInput* junctionOf(const SystemInput& s, const EndRef& end) {
    for (const JunctionInput& j : s.junctions)
        if (std::find(j.ports.begin(), j.ports.end(), end) != j.ports.end()) return &j;
    return nullptr;
}

int ductIndex(const SystemInput& s, const std::string& name) {
    for (std::size_t i = 0; i < s.ducts.size(); ++i)
        if (s.ducts[i].name == name) return static_cast<int>(i);
    return -1;
}

struct Place {
    double x = 0;  // the left end [mm]
    int row = 0;
    bool placed = false;
};

// The layered placement of every duct (positions in mm, rows from 0), and
// each junction's point in the same terms.
struct Placement {
    std::vector<Place> ducts;
    std::vector<std::optional<std::pair<double, int>>> junctions;  // (x [mm], row)
    int rows = 0;
};

Placement place(const SystemInput& s) {
    Placement p;
    p.ducts.resize(s.ducts.size());
    p.junctions.resize(s.junctions.size());
    std::deque<int> queue;
    const auto lengthMm = [&](int d) { return s.ducts[static_cast<std::size_t>(d)].length * 1000.0; };
    for (std::size_t start = 0; start < s.ducts.size(); ++start) {
        if (p.ducts[start].placed) continue;
        p.ducts[start] = {0.0, p.rows++, true};
        queue.push_back(static_cast<int>(start));
        while (!queue.empty()) {
            const int d = queue.front();
            queue.pop_front();
            const Place here = p.ducts[static_cast<std::size_t>(d)];
            for (EndSide side : {EndSide::right, EndSide::left}) {
                const EndRef end{s.ducts[static_cast<std::size_t>(d)].name, side};
                const JunctionInput* j = junctionOf(s, end);
                if (!j) continue;
                const double x = side == EndSide::right ? here.x + lengthMm(d) : here.x;  // [mm]
                auto& point = p.junctions[static_cast<std::size_t>(j - s.junctions.data())];
                if (!point) point = std::make_pair(x, here.row);
                bool sameRowTaken = false;
                for (const EndRef& port : j->ports) {
                    const int e = ductIndex(s, port.duct);
                    if (e < 0 || p.ducts[static_cast<std::size_t>(e)].placed) continue;
                    // A duct going on in the same direction continues the row;
                    // the others are branches on rows of their own.
                    const bool onward = port.side != side;
                    const int row = onward && !sameRowTaken ? here.row : p.rows++;
                    if (onward) sameRowTaken = true;
                    const double start = port.side == EndSide::left ? x : x - lengthMm(e);
                    p.ducts[static_cast<std::size_t>(e)] = {start, row, true};
                    queue.push_back(e);
                }
            }
        }
    }
    return p;
}

} // namespace

SystemInput singleDuctSystem(const RunInputs& inputs) {
    SystemInput s;
    DuctInput duct;
    // Names for the picture only: a single duct's inputs do not name their parts.
    duct.name = SystemSchematic::tr("condotto").toStdString();
    duct.length = inputs.length;
    duct.diameter = inputs.diameter;
    s.ducts.push_back(duct);
    EndInput valve;
    valve.end = {duct.name, EndSide::left};
    valve.kind = EndKind::valve;
    valve.plenum = SystemSchematic::tr("plenum").toStdString();
    EndInput open;
    open.end = {duct.name, EndSide::right};
    open.kind = EndKind::open;
    s.ends = {valve, open};
    PlenumInput plenum;
    plenum.name = valve.plenum;
    plenum.volume = inputs.volume;
    plenum.pressure = inputs.pressure;
    plenum.temperature = inputs.model.plenumTemperature;
    s.plenums.push_back(plenum);
    for (double x : {inputs.x1, inputs.x2})
        if (std::isfinite(x)) s.sensors.push_back({duct.name, x});
    return s;
}

SchematicLayout layoutSchematic(const SystemInput& s, QSizeF size) {
    SchematicLayout out;
    if (s.ducts.empty()) return out;
    const Placement p = place(s);

    double lo = 0, hi = 0, widest = 0;  // [mm], [mm], [m]
    for (std::size_t i = 0; i < s.ducts.size(); ++i) {
        lo = std::min(lo, p.ducts[i].x);
        hi = std::max(hi, p.ducts[i].x + s.ducts[i].length * 1000.0);
        widest = std::max(widest, largestDiameter(s.ducts[i]));
    }
    const double span = hi > lo ? hi - lo : 1.0;                              // [mm]
    out.pxPerMm = std::max(0.0, size.width() - 2 * margin) / span;           // [px/mm]
    const double rowHeight = std::min(maxRowHeight, std::max(0.0, size.height() - top - bottom) / p.rows);  // [px]
    const double pxPerDiameter = widest > 0 ? maxThickness / widest : 0;     // [px/m], common to all ducts
    const auto toX = [&](double mm) { return margin + (mm - lo) * out.pxPerMm; };
    const auto toY = [&](int row) { return top + (row + 0.5) * rowHeight; };

    for (std::size_t i = 0; i < s.ducts.size(); ++i) {
        const DuctInput& d = s.ducts[i];
        const double thick = std::max(minThickness, largestDiameter(d) * pxPerDiameter);  // [px]
        const double x0 = toX(p.ducts[i].x), x1 = toX(p.ducts[i].x + d.length * 1000.0);
        const double y = toY(p.ducts[i].row);
        out.bars.push_back({static_cast<int>(i), QRectF(x0, y - thick / 2, x1 - x0, thick), QString::fromStdString(d.name)});
        for (EndSide side : {EndSide::left, EndSide::right}) {
            SchematicEnd e;
            e.end = {d.name, side};
            const EndInput* given = findEnd(s, e.end);
            if (junctionOf(s, e.end)) e.kind = EndKind::junction;
            else if (given) e.kind = given->kind;
            const bool left = side == EndSide::left;
            const double outward = left ? -1.0 : 1.0;
            e.at = QPointF(left ? x0 : x1, y);
            const double h = thick + 10;  // [px]
            e.symbol = QRectF(left ? x0 - symbolWidth : x1, y - h / 2, symbolWidth, h);
            if (e.kind == EndKind::valve) {
                e.label = given ? QString::fromStdString(given->plenum) : QString();
                const double bx = e.at.x() + outward * (symbolWidth + 2) - (left ? boxWidth : 0);
                e.box = QRectF(bx, y - 12, boxWidth, 24);
            } else if (e.kind == EndKind::reservoir) {
                e.box = QRectF(left ? x0 - boxWidth : x1, y - (thick + 14) / 2, boxWidth, thick + 14);
                e.symbol = e.box;
            }
            out.ends.push_back(e);
        }
    }
    for (std::size_t j = 0; j < s.junctions.size(); ++j) {
        SchematicJunction junction;
        junction.name = QString::fromStdString(s.junctions[j].name);
        if (p.junctions[j]) junction.at = QPointF(toX(p.junctions[j]->first), toY(p.junctions[j]->second));
        for (const EndRef& port : s.junctions[j].ports) {
            const int d = ductIndex(s, port.duct);
            if (d < 0) continue;
            junction.ports.push_back(out.ends[static_cast<std::size_t>(2 * d + (port.side == EndSide::right ? 1 : 0))].at);
        }
        if (!p.junctions[j] && !junction.ports.empty()) junction.at = junction.ports.front();
        out.junctions.push_back(std::move(junction));
    }
    return out;
}

SystemSchematic::SystemSchematic(QWidget* parent) : QWidget(parent) {
    setObjectName("SystemSchematic");
    setMinimumHeight(120);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

QColor SystemSchematic::barColor() { return {70, 110, 170}; }
QColor SystemSchematic::chosenColor() { return {220, 120, 0}; }

void SystemSchematic::setSystem(const SystemInput& system) {
    system_ = system;
    if (chosen_ >= static_cast<int>(system_.ducts.size())) chosen_ = system_.ducts.empty() ? -1 : 0;
    relayout();
}

void SystemSchematic::setMarks(std::vector<SchematicMark> marks) {
    marks_ = std::move(marks);
    update();
}

void SystemSchematic::setChosen(int duct) {
    chosen_ = duct;
    update();
}

const SchematicLayout& SystemSchematic::layout() const {
    if (layoutStale_ || layoutSize_ != size()) {
        layout_ = layoutSchematic(system_, size());
        layoutSize_ = size();
        layoutStale_ = false;
    }
    return layout_;
}

int SystemSchematic::ductAt(QPointF p) const {
    for (const SchematicBar& b : layout().bars)
        if (b.rect.adjusted(0, -reach, 0, reach).contains(p)) return b.duct;
    return -1;
}

void SystemSchematic::relayout() {
    layoutStale_ = true;
    update();
}

void SystemSchematic::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void SystemSchematic::mousePressEvent(QMouseEvent* event) {
    const int d = ductAt(event->position());
    if (d < 0 || event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    setChosen(d);
    if (ductChosen) ductChosen(d);
}

void SystemSchematic::paintEvent(QPaintEvent*) {
    const SchematicLayout& l = layout();
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing, false);
    const QFontMetricsF fm(font());

    for (const SchematicJunction& j : l.junctions) {  // the lines to the ports, beneath the bars
        g.setPen(QPen(symbolColor, 2));
        for (const QPointF& port : j.ports) g.drawLine(port, j.at);
    }
    for (const SchematicBar& b : l.bars) {
        g.fillRect(b.rect, b.duct == chosen_ ? chosenColor() : barColor());
        const double w = fm.horizontalAdvance(b.name);
        g.setPen(Qt::black);
        g.drawText(QPointF(b.rect.center().x() - w / 2, b.rect.top() - 4), b.name);
    }
    for (const SchematicJunction& j : l.junctions) {  // the dots over the bars' ends
        g.setPen(symbolColor);
        g.setBrush(symbolColor);
        g.drawEllipse(j.at, 4.5, 4.5);
        g.drawText(j.at + QPointF(6, -10), j.name);
    }
    for (const SchematicEnd& e : l.ends) {
        const bool left = e.end.side == EndSide::left;
        const double outward = left ? -1.0 : 1.0;
        const QRectF& r = e.symbol;
        const double half = (r.height() - 10) / 2;  // half the bar's thickness [px]
        const double x = e.at.x(), y = e.at.y();
        g.setBrush(Qt::NoBrush);
        g.setPen(QPen(symbolColor, 2));
        switch (e.kind) {
        case EndKind::open:  // a mouth widening outward
            g.drawLine(QPointF(x, y - half), QPointF(x + outward * symbolWidth, y - half - 5));
            g.drawLine(QPointF(x, y + half), QPointF(x + outward * symbolWidth, y + half + 5));
            break;
        case EndKind::closed:  // a wall across the duct
            g.fillRect(QRectF(left ? x - 4 : x, r.top(), 4, r.height()), symbolColor);
            break;
        case EndKind::valve: {  // two triangles tip to tip, and the plenum's box
            const double x1 = x + outward * symbolWidth, ym = r.height() / 2 - 1;
            QPainterPath bow;
            bow.moveTo(x, y - ym);
            bow.lineTo(x1, y + ym);
            bow.lineTo(x1, y - ym);
            bow.lineTo(x, y + ym);
            bow.closeSubpath();
            g.fillPath(bow, symbolColor);
            g.setBrush(boxColor);
            g.drawRect(e.box);
            g.setPen(Qt::black);
            const double w = fm.horizontalAdvance(e.label);
            const double x0 = std::clamp(e.box.center().x() - w / 2, 2.0, std::max(2.0, width() - w - 2));  // within the widget
            g.drawText(QPointF(x0, e.box.bottom() + fm.ascent() + 1), e.label);
            break;
        }
        case EndKind::reservoir:
            g.setBrush(boxColor);
            g.drawRect(e.box);
            break;
        case EndKind::anechoic: {  // the bar fading out
            const QRectF fade(left ? x - symbolWidth : x, y - half, symbolWidth, 2 * half);
            QLinearGradient grad(QPointF(x, y), QPointF(x + outward * symbolWidth, y));
            grad.setColorAt(0, barColor());
            grad.setColorAt(1, QColor(255, 255, 255, 0));
            g.fillRect(fade, grad);
            break;
        }
        case EndKind::junction: break;  // drawn with its junction
        }
    }
    for (const SchematicMark& m : marks_) {
        if (m.duct < 0 || m.duct >= static_cast<int>(l.bars.size())) continue;
        const QRectF& b = l.bars[static_cast<std::size_t>(m.duct)].rect;
        const double x = b.left() + m.xMm * l.pxPerMm;
        g.setPen(QPen(m.color, 2));
        g.drawLine(QPointF(x, b.top() - 3), QPointF(x, b.bottom() + 3));
        g.drawText(QPointF(x - fm.horizontalAdvance(m.label) / 2, b.bottom() + 3 + fm.ascent()), m.label);
    }
}
