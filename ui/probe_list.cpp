/*
 * Keeps the probes as entries that each point to a series in the time chart, and mirrors them as
 * lines of a list in the same order. Typed positions are checked in addTyped and then go through
 * add; the button, the right-click, removeNumber, clear and a shorter duct all end in remove. Both
 * add and remove rebuild the list with relabel and then call changed, so a listener sees finished
 * state. The history is borrowed and must stay alive while it is set.
 */
#include "ui/probe_list.h"

#include <QCoreApplication>

#include "ui/chart_layer.h"
#include "ui/history_views.h"
#include "ui/read_edit_value.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace {
// Colours that read on white and differ from the plenum and sensor traces.
const QColor probeColors[] = {QColor(0, 90, 200), QColor(150, 0, 150), QColor(0, 150, 150), QColor(120, 70, 20),
                              QColor(255, 100, 160)};

} // namespace

ProbeList::ProbeList(TChart& timeChart, QWidget* parent) : QWidget(parent), chart_(timeChart) {
    setObjectName("ProbeList1");
    list = new QListWidget(this);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    list->setToolTip(QCoreApplication::translate("ProbeList", "clic destro su una sonda: la rimuove"));
    positionEdit = new QLineEdit(this);
    positionEdit->setObjectName("ProbePosition");
    positionEdit->setPlaceholderText(QCoreApplication::translate("ProbeList", "posizione [mm]"));
    positionEdit->setAccessibleName(QCoreApplication::translate("ProbeList", "posizione della sonda [mm]"));
    addButton = new QPushButton(QCoreApplication::translate("ProbeList", "aggiungi sonda"), this);
    removeButton = new QPushButton(QCoreApplication::translate("ProbeList", "rimuovi sonda"), this);
    removeButton->setEnabled(false);
    note = new QLabel(this);
    note->setWordWrap(true);
    note->hide();
    auto* typed = new QHBoxLayout;
    typed->addWidget(positionEdit, 1);
    typed->addWidget(addButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(typed);
    layout->addWidget(note);
    layout->addWidget(list);
    layout->addWidget(removeButton);
    connect(list, &QListWidget::currentRowChanged, removeButton, [this](int row) { removeButton->setEnabled(row >= 0); });
    // With no line selected currentRow() is -1, which remove ignores.
    connect(removeButton, &QPushButton::clicked, this, [this] { remove(list->currentRow()); });
    connect(list, &QListWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (QListWidgetItem* item = list->itemAt(at)) remove(list->row(item));
    });
    connect(addButton, &QPushButton::clicked, this, [this] { addTyped(); });
    connect(positionEdit, &QLineEdit::returnPressed, this, [this] { addTyped(); });
}

void ProbeList::setHistory(const RunHistory* history) {
    history_ = history;
    const double end = history && !history->right.empty() ? history->right.back() : 0;
    // Goes backwards because remove shifts the later entries down. Without a history all probes
    // go; otherwise just those beyond the new end. Each removal calls changed, at which point the
    // remaining traces have not been refilled yet.
    for (int i = static_cast<int>(probes_.size()) - 1; i >= 0; --i)
        if (!history || probes_[i].xMm > end) remove(i);
    for (Probe& p : probes_) fill(p);
}

void ProbeList::add(double xMm) {
    if (!history_ || history_->steps == 0) return;
    int number = 1;
    // One more than the highest number present, or 1 for an empty list: with probes 1 and 3 the
    // next is 4. After removing the highest, its number is given out again.
    for (const Probe& p : probes_) number = std::max(number, p.number + 1);
    // Colours follow the number, not the position in the list, and repeat after five: probe 6 has
    // the colour of probe 1.
    const QColor color = probeColors[(number - 1) % std::size(probeColors)];
    // Created without a name; relabel supplies it once the probe is in the list. The chart must
    // outlive this widget's use of the series, since the probe holds just a pointer.
    TFastLineSeries& series = chart_.addSeries(QString(), color);
    probes_.push_back({xMm, color, &series, number});
    fill(probes_.back());
    relabel();
    if (changed) changed();
}

void ProbeList::addTyped() {
    // Clears the message of an earlier attempt, so a note that is visible belongs to the latest
    // one.
    note->hide();
    if (!history_ || history_->steps == 0 || history_->right.empty()) {
        note->setText(QCoreApplication::translate("ProbeList", "nessun risultato: calcolare o aprire un risultato prima di porre una sonda"));
        note->show();
        return;
    }
    if (positionEdit->text().trimmed().isEmpty()) {
        note->setText(QCoreApplication::translate("ProbeList", "scrivere la posizione della sonda in mm"));
        note->show();
        return;
    }
    const double end = history_->right.back();  // [mm]
    double x = 0;
    try {
        x = readEditValue(*positionEdit);
    } catch (const std::exception& error) {
        note->setText(QString::fromUtf8(error.what()));
        note->show();
        return;
    }
    // The negated test also refuses NaN. Both ends of the duct are allowed.
    if (!(x >= 0 && x <= end)) {
        note->setText(QCoreApplication::translate("ProbeList", "posizione %1 mm fuori dal condotto: ammesse da 0 a %2 mm").arg(x, 0, 'g', 6).arg(end, 0, 'g', 6));
        note->show();
        return;
    }
    add(x);
    // Emptied after success alone; a refused text stays in the field to be corrected.
    positionEdit->clear();
}

void ProbeList::remove(int index) {
    if (index < 0 || index >= static_cast<int>(probes_.size())) return;
    // Must come before the erase, which drops the entry holding the pointer to the series.
    chart_.removeSeries(*probes_[index].series);
    probes_.erase(probes_.begin() + index);
    relabel();
    if (changed) changed();
}

void ProbeList::removeNumber(int number) {
    // Numbers and indices drift apart after removals: once probe 1 is gone, number 3 may sit at
    // index 1.
    const auto at = std::find_if(probes_.begin(), probes_.end(), [number](const Probe& p) { return p.number == number; });
    if (at != probes_.end()) remove(static_cast<int>(at - probes_.begin()));
}

void ProbeList::clear() {
    while (!probes_.empty()) remove(static_cast<int>(probes_.size()) - 1);
}

// Without pressure in the history the curve is emptied but the probe stays, so a later history can
// fill it again. trace_ is a buffer shared by the probes, overwritten on each call.
void ProbeList::fill(Probe& probe) {
    if (!history_ || !holdsQuantity(*history_, Quantity::pressure)) {
        probe.series->clear();
        return;
    }
    history_->traceAt(Quantity::pressure, probe.xMm, trace_);
    probe.series->replace(tracePoints(*history_, trace_));
}

// "sonda 3 (x = 1234.0 mm)": the legend title and the list line.
void ProbeList::relabel() {
    // Rebuilt in the order of probes_, which is what lets a list row serve directly as the index
    // for remove.
    list->clear();
    for (const Probe& p : probes_) {
        const QString title = QCoreApplication::translate("ProbeList", "sonda %1 (x = %2 mm)").arg(p.number).arg(p.xMm, 0, 'f', 1);
        p.series->line()->setName(title);
        auto* item = new QListWidgetItem(title, list);
        item->setForeground(p.color);
    }
    // The rebuild drops the selection, so there is nothing for the button to act on.
    removeButton->setEnabled(false);
}
