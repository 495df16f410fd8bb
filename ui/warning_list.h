// The warnings of a run as text: one line per warning (step, time [ms],
// kind), in the order they were raised. A click on a line reports its step.
#pragma once

#include "run/run_history.h"

#include <QListWidget>

#include <functional>

class WarningList : public QListWidget {
public:
    // Lines shown at most; the count in the status bar is always complete.
    static constexpr int shownAtMost = 5000;

    explicit WarningList(QWidget* parent = nullptr);
    void setHistory(const RunHistory* history);
    // The warning count as the status bar shows it: "avvisi: N".
    static QString countText(const RunHistory* history);

    std::function<void(int step)> stepChosen;  // 1-based step of the warning
};
