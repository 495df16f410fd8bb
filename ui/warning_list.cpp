#include "ui/warning_list.h"

#include <QCoreApplication>

#include "duct/condotto.h"
#include "duct/warning.h"
#include "run/run_simulation.h"

#include <algorithm>

std::vector<WarningGroup> groupWarnings(const std::vector<RecordedWarning>& warnings) {
    std::vector<WarningGroup> groups;
    // The group of each kind and mesh (meshes 0..the highest that warned),
    // -1 before its first.
    int highest = 0;
    for (const RecordedWarning& w : warnings) highest = std::max(highest, std::min(w.mesh, maxMeshes));
    const int meshSlots = highest + 1;
    std::vector<int> groupOf(static_cast<std::size_t>(warningKindCount) * static_cast<std::size_t>(meshSlots), -1);
    for (const RecordedWarning& w : warnings) {
        const int mesh = std::clamp(w.mesh, 0, highest);
        int& g = groupOf[static_cast<std::size_t>(w.kind) * static_cast<std::size_t>(meshSlots) + static_cast<std::size_t>(mesh)];
        if (g < 0) {
            g = static_cast<int>(groups.size());
            groups.push_back({w.kind, mesh, w.step, w.step, 0});
        }
        WarningGroup& group = groups[static_cast<std::size_t>(g)];
        group.firstStep = std::min(group.firstStep, w.step);
        group.lastStep = std::max(group.lastStep, w.step);
        ++group.count;
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const WarningGroup& a, const WarningGroup& b) { return a.firstStep < b.firstStep; });
    return groups;
}

WarningList::WarningList(QWidget* parent) : QListWidget(parent) {
    setObjectName("WarningList1");
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (stepChosen) stepChosen(item->data(Qt::UserRole).toInt());
    });
}

QString WarningList::groupText(const RunHistory& history, const WarningGroup& group) {
    auto ms = [](int step) { return step * stepLength * 1000.0; };  // [ms]
    const QString when =
        group.firstStep == group.lastStep
            ? QCoreApplication::translate("WarningList", "passo %1   t = %2 ms").arg(group.firstStep).arg(ms(group.firstStep), 0, 'f', 3)
            : QCoreApplication::translate("WarningList", "passi %1–%2   t = %3–%4 ms")
                  .arg(group.firstStep)
                  .arg(group.lastStep)
                  .arg(ms(group.firstStep), 0, 'f', 3)
                  .arg(ms(group.lastStep), 0, 'f', 3);
    QString what = QString::fromStdString(warningKindText(group.kind));
    // The mesh's number and where it lies along the duct [mm].
    if (group.mesh >= 1 && group.mesh <= static_cast<int>(std::min(history.left.size(), history.right.size())))
        what = QCoreApplication::translate("WarningList", "%1 %2 (%3–%4 mm)")
                   .arg(what)
                   .arg(group.mesh)
                   .arg(history.left[group.mesh - 1], 0, 'f', 1)
                   .arg(history.right[group.mesh - 1], 0, 'f', 1);
    else if (group.mesh >= 1)
        what = QCoreApplication::translate("WarningList", "%1 %2").arg(what).arg(group.mesh);
    QString text = QString("%1   %2").arg(when, what);
    if (group.count > 1) text += QString::fromUtf8("   \u00d7 %1").arg(group.count);
    return text;
}

void WarningList::setHistory(const RunHistory* history) {
    clear();
    if (!history) return;
    const std::vector<WarningGroup> groups = groupWarnings(history->warnings);
    const int n = static_cast<int>(groups.size());
    const int shown = std::min(n, shownAtMost);
    setUpdatesEnabled(false);
    for (int i = 0; i < shown; ++i) {
        const WarningGroup& g = groups[static_cast<std::size_t>(i)];
        auto* item = new QListWidgetItem(groupText(*history, g));
        item->setToolTip(item->text());
        item->setData(Qt::UserRole, g.firstStep);
        addItem(item);
    }
    if (n > shown)
        addItem(QCoreApplication::translate("WarningList", "... altri %1 gruppi di avvisi non elencati").arg(n - shown));
    setUpdatesEnabled(true);
}

QString WarningList::countText(const RunHistory* history) {
    return QCoreApplication::translate("WarningList", "avvisi: %1").arg(history ? static_cast<long long>(history->warnings.size()) : 0);
}
