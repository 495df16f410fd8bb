#include "ui/warning_list.h"

#include <QCoreApplication>

#include "duct/warning.h"
#include "run/run_simulation.h"

WarningList::WarningList(QWidget* parent) : QListWidget(parent) {
    setObjectName("WarningList1");
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (stepChosen) stepChosen(item->data(Qt::UserRole).toInt());
    });
}

void WarningList::setHistory(const RunHistory* history) {
    clear();
    if (!history) return;
    const int n = static_cast<int>(history->warnings.size());
    const int shown = std::min(n, shownAtMost);
    setUpdatesEnabled(false);
    for (int i = 0; i < shown; ++i) {
        const RecordedWarning& w = history->warnings[i];
        auto* item = new QListWidgetItem(QCoreApplication::translate("WarningList", "passo %1   t = %2 ms   %3")
                                             .arg(w.step)
                                             .arg(w.step * stepLength * 1000.0, 0, 'f', 3)
                                             .arg(QString::fromStdString(warningKindText(w.kind))));
        item->setData(Qt::UserRole, w.step);
        addItem(item);
    }
    if (n > shown) addItem(QCoreApplication::translate("WarningList", "... altri %1 avvisi non elencati").arg(n - shown));
    setUpdatesEnabled(true);
}

QString WarningList::countText(const RunHistory* history) {
    return QCoreApplication::translate("WarningList", "avvisi: %1").arg(history ? static_cast<long long>(history->warnings.size()) : 0);
}
