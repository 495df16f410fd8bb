#include "ui/checks_panel.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
const QColor passColor(0, 128, 0);
const QColor failColor(200, 0, 0);
} // namespace

ChecksPanel::ChecksPanel(QWidget* parent) : QWidget(parent) {
    setObjectName("ChecksPanel1");
    summary = new QLabel(tr("nessun calcolo verificato"), this);
    summary->setObjectName("ChecksSummary");
    table = new QTableWidget(0, 5, this);
    table->setObjectName("ChecksTable");
    table->setHorizontalHeaderLabels({tr("verifica"), tr("valore"), tr("tolleranza"), tr("esito"), tr("nota")});
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary);
    layout->addWidget(table);
}

RunObserver* ChecksPanel::startRun() {
    checker_ = std::make_unique<PhysicsChecker>();
    return checker_.get();
}

void ChecksPanel::runEnded() {
    results_ = checker_ ? checker_->results() : std::vector<CheckResult>();
    table->setRowCount(static_cast<int>(results_.size()));
    int failed = 0;
    for (int r = 0; r < static_cast<int>(results_.size()); ++r) {
        const CheckResult& c = results_[static_cast<std::size_t>(r)];
        const bool measured = c.samples > 0;
        failed += !c.passed;
        auto* mark = new QTableWidgetItem(!measured ? tr("non verificabile")
                                          : c.passed ? QString::fromUtf8("\u2714 ") + tr("superata")
                                                     : QString::fromUtf8("\u2718 ") + tr("NON superata"));
        if (measured) mark->setForeground(c.passed ? passColor : failColor);
        table->setItem(r, 0, new QTableWidgetItem(QString::fromStdString(c.name)));
        table->setItem(r, 1, new QTableWidgetItem(measured ? QString::number(c.value, 'g', 3) : QString("-")));
        table->setItem(r, 2, new QTableWidgetItem(QString::number(c.tolerance, 'g', 3)));
        table->setItem(r, 3, mark);
        table->setItem(r, 4, new QTableWidgetItem(QString::fromStdString(c.note)));
        // A narrow dock cuts the texts: each cell's whole text on hovering.
        for (int column = 0; column < table->columnCount(); ++column)
            if (QTableWidgetItem* item = table->item(r, column)) item->setToolTip(item->text());
    }
    table->resizeColumnsToContents();
    summary->setText(summaryText(failed, static_cast<int>(results_.size())));
}

// Two texts for one and for many: Italian and English agree the noun and
// the participle with the count.
QString ChecksPanel::summaryText(int failed, int total) {
    if (failed == 0) return total == 1 ? tr("la verifica superata") : tr("tutte le %1 verifiche superate").arg(total);
    return failed == 1 ? tr("%1 verifica su %2 NON superata").arg(failed).arg(total)
                       : tr("%1 verifiche su %2 NON superate").arg(failed).arg(total);
}

void ChecksPanel::clearForFile() {
    checker_.reset();
    results_.clear();
    table->setRowCount(0);
    summary->setText(tr("risultato letto da file: le verifiche valgono per i calcoli della finestra"));
}
