// The dock "verifiche": the checks of the physics of the last run (the mass
// and energy balances of the whole system, the choked inflow, the shock
// speed; analysis/physics_checks), each with its value, its tolerance and a
// pass/fail mark; each cell shows its whole text as a tooltip. The checker
// observes every run of the window. Under the table, for a repeated valve,
// each cycle's peak at each sensor, so that a user sees whether the run
// has reached a periodic state.
#pragma once

#include "analysis/network_balance.h"
#include "analysis/physics_checks.h"
#include "run/run_summary.h"

struct RunHistory;

#include <QCoreApplication>
#include <QWidget>

#include <memory>

class QLabel;
class QTableWidget;

class ChecksPanel : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(ChecksPanel)

public:
    explicit ChecksPanel(QWidget* parent = nullptr);
    ~ChecksPanel() override;

    // A new checker for the run about to start; it lives until the next.
    RunObserver* startRun();
    // The run has ended: its checks in the table.
    void runEnded();
    // A result read from a file: nothing to check.
    void clearForFile();
    // A result read from a file whose inputs are known (the full result
    // file, or a text file with its input set): the run repeated from them
    // gives the checks, when it reproduces the file's sensor traces.
    void checkFile(const RunHistory& history);

    const std::vector<CheckResult>& results() const { return results_; }
    // The line above the table: "tutte le 4 verifiche superate", "1 verifica
    // su 4 NON superata", "2 verifiche su 4 NON superate".
    static QString summaryText(int failed, int total);
    // Each cycle's peaks of a run's sensors: "picchi per ciclo: S1 1.500 →
    // 1.471 → 1.460 atm (ultima variazione -0.75 %); S2 ..."; of many
    // cycles the first two and the last three. Empty for a single pulse.
    static QString cyclePeaksText(const RunSummary& summary);
    QTableWidget* table;
    QLabel* summary;
    QLabel* cyclePeaks;  // hidden without a repeated valve

private:
    class RunObservers;
    std::unique_ptr<PhysicsChecker> checker_;
    std::unique_ptr<NetworkBalanceChecker> systemChecker_;  // a system of ducts' balances
    std::unique_ptr<SummaryRecorder> recorder_;
    std::unique_ptr<RunObservers> observers_;
    std::vector<CheckResult> results_;
};
