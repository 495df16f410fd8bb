#include "ui/probe_list.h"

#include <QCoreApplication>

#include "ui/chart_layer.h"
#include "ui/history_views.h"

#include <QLineSeries>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Colours that read on white and differ from the plenum and sensor traces.
const QColor probeColors[] = {QColor(0, 90, 200), QColor(150, 0, 150), QColor(0, 150, 150), QColor(120, 70, 20),
                              QColor(255, 100, 160)};
} // namespace

ProbeList::ProbeList(TChart& timeChart, QWidget* parent) : QWidget(parent), chart_(timeChart) {
    setObjectName("ProbeList1");
    list = new QListWidget(this);
    removeButton = new QPushButton(QCoreApplication::translate("ProbeList", "rimuovi sonda"), this);
    removeButton->setEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(list);
    layout->addWidget(removeButton);
    connect(list, &QListWidget::currentRowChanged, removeButton, [this](int row) { removeButton->setEnabled(row >= 0); });
    connect(removeButton, &QPushButton::clicked, this, [this] { remove(list->currentRow()); });
}

void ProbeList::setHistory(const RunHistory* history) {
    history_ = history;
    const double end = history && !history->right.empty() ? history->right.back() : 0;
    for (int i = static_cast<int>(probes_.size()) - 1; i >= 0; --i)
        if (!history || probes_[i].xMm > end) remove(i);
    for (Probe& p : probes_) fill(p);
}

void ProbeList::add(double xMm) {
    if (!history_ || history_->steps == 0) return;
    const QColor color = probeColors[made_++ % std::size(probeColors)];
    TFastLineSeries& series = chart_.addSeries(QString(), color);
    probes_.push_back({xMm, color, &series});
    fill(probes_.back());
    relabel();
    if (changed) changed();
}

void ProbeList::remove(int index) {
    if (index < 0 || index >= static_cast<int>(probes_.size())) return;
    chart_.removeSeries(*probes_[index].series);
    probes_.erase(probes_.begin() + index);
    relabel();
    if (changed) changed();
}

void ProbeList::clear() {
    while (!probes_.empty()) remove(static_cast<int>(probes_.size()) - 1);
}

void ProbeList::fill(Probe& probe) {
    if (!history_ || !holdsQuantity(*history_, Quantity::pressure)) {
        probe.series->clear();
        return;
    }
    history_->traceAt(Quantity::pressure, probe.xMm, trace_);
    probe.series->replace(tracePoints(*history_, trace_));
}

// "sonda 1 (x = 1234.0 mm)": the legend title and the list line.
void ProbeList::relabel() {
    list->clear();
    for (std::size_t i = 0; i < probes_.size(); ++i) {
        const QString title = QCoreApplication::translate("ProbeList", "sonda %1 (x = %2 mm)").arg(i + 1).arg(probes_[i].xMm, 0, 'f', 1);
        probes_[i].series->line()->setName(title);
        auto* item = new QListWidgetItem(title, list);
        item->setForeground(probes_[i].color);
    }
    removeButton->setEnabled(false);
}
