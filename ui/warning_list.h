// The warnings of a run as text, grouped: one line per kind and mesh, with
// the first and last step it was raised at and how often, in the order of
// their first steps. The meshes are named by number and position. A click on
// a line reports the group's first step.
#pragma once

#include "run/run_history.h"

#include <QListWidget>

#include <functional>
#include <vector>

// The repeats of one kind of warning at one mesh (0: the valve end).
struct WarningGroup {
    WarningKind kind;
    int mesh;
    int firstStep, lastStep;  // 1-based
    int count;
};

// The groups of warnings (raised in step order), ordered by their first
// step, then as first raised.
std::vector<WarningGroup> groupWarnings(const std::vector<RecordedWarning>& warnings);

class WarningList : public QListWidget {
public:
    // Lines shown at most; the count in the status bar is always complete.
    static constexpr int shownAtMost = 5000;

    explicit WarningList(QWidget* parent = nullptr);
    void setHistory(const RunHistory* history);
    // The warning count as the status bar shows it: "avvisi: N".
    static QString countText(const RunHistory* history);
    // The line of a group: "passi 17–19 (0.472–0.528 ms)   passo troppo
    // lungo per la mesh 5 (120.5–150.6 mm)   × 3".
    static QString groupText(const RunHistory& history, const WarningGroup& group);

    std::function<void(int step)> stepChosen;  // 1-based first step of the group
};
