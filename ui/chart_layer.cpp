#include "ui/chart_layer.h"

#include <QChart>
#include <QLegend>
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
    : chart_(chart), line_(new QLineSeries) {
    line_->setName(title);
    QPen pen(color);
    pen.setWidth(1);
    line_->setPen(pen);
    chart.chart()->addSeries(line_);
    line_->attachAxis(chart.bottomAxis().axis());
    line_->attachAxis(chart.leftAxis().axis());
}

void TFastLineSeries::clear() {
    line_->clear();
    TChartAxis& left = chart_.leftAxis();
    if (!left.automatic()) return;
    left.forgetData();
    for (const auto& s : chart_.seriesList()) left.includeData(s->line()->points());
    left.dataDone();
}

void TFastLineSeries::addXY(double x, double y) {
    TChartAxis& left = chart_.leftAxis();
    if (left.automatic()) {
        left.includeData(y);
        left.dataDone();
    }
    line_->append(x, y);
}

void TFastLineSeries::replace(const QList<QPointF>& points) {
    TChartAxis& left = chart_.leftAxis();
    if (left.automatic()) {
        left.forgetData();
        for (const auto& s : chart_.seriesList())
            left.includeData(s.get() == this ? points : s->line()->points());
        left.dataDone();
    }
    line_->replace(points);
}

int TFastLineSeries::count() const { return line_->count(); }
QPointF TFastLineSeries::point(int index) const { return line_->at(index); }
QString TFastLineSeries::title() const { return line_->name(); }
QColor TFastLineSeries::color() const { return line_->pen().color(); }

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
