#include "ui/chart_layer.h"

#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPen>
#include <QValueAxis>

#include <algorithm>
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

TFastLineSeries::TFastLineSeries(TChart& chart, const QString& title, const QColor& color)
    : chart_(chart), title_(title), color_(color) {
    pieces_.push_back(newPiece());
}

QLineSeries* TFastLineSeries::newPiece() {
    auto* piece = new QLineSeries;
    piece->setName(title_);
    QPen pen(color_);
    pen.setWidth(0);  // cosmetic: one pixel wide, drawn without a stroker
    piece->setPen(pen);
    QChart* chart = chart_.chart();
    chart->addSeries(piece);
    piece->attachAxis(chart_.bottomAxis().axis());
    piece->attachAxis(chart_.leftAxis().axis());
    if (!pieces_.empty())
        for (QLegendMarker* marker : chart->legend()->markers(piece)) marker->setVisible(false);
    return piece;
}

void TFastLineSeries::dropExtraPieces() {
    while (pieces_.size() > 1) {
        chart_.chart()->removeSeries(pieces_.back());
        delete pieces_.back();
        pieces_.pop_back();
    }
}

void TFastLineSeries::clear() {
    dropExtraPieces();
    pieces_.front()->clear();
    count_ = 0;
    TChartAxis& left = chart_.leftAxis();
    if (!left.automatic()) return;
    left.forgetData();
    for (const auto& s : chart_.seriesList()) left.includeData(s->points());
    left.dataDone();
}

void TFastLineSeries::addXY(double x, double y) {
    TChartAxis& left = chart_.leftAxis();
    if (left.automatic()) {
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
    if (left.automatic()) {
        left.forgetData();
        for (const auto& s : chart_.seriesList())
            if (s.get() == this) left.includeData(points);
            else left.includeData(s->points());
        left.dataDone();
    }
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
    return axis;
}

} // namespace

TChart::TChart(const QString& title, QWidget* parent) : QChartView(new QChart, parent) {
    chart()->setTitle(title);
    bottom_ = std::make_unique<TChartAxis>(newAxis(chart(), Qt::AlignBottom), 0.0, 1.0);
    left_ = std::make_unique<TChartAxis>(newAxis(chart(), Qt::AlignLeft), 0.0, 1.0);
}

TChart::~TChart() = default;

TFastLineSeries& TChart::addSeries(const QString& title, const QColor& color) {
    series_.push_back(std::make_unique<TFastLineSeries>(*this, title, color));
    return *series_.back();
}

void TChart::setLegendVisible(bool on) { chart()->legend()->setVisible(on); }
bool TChart::legendVisible() const { return chart()->legend()->isVisible(); }
