// The dock "verifiche": the checks of the physics of the last run (the mass
// and energy balances of the whole system, the choked inflow, the shock
// speed; analysis/physics_checks), each with its value, its tolerance and a
// pass/fail mark; each cell shows its whole text as a tooltip. The checker
// observes every run of the window.
#pragma once

#include "analysis/physics_checks.h"

#include <QCoreApplication>
#include <QWidget>

#include <memory>

class QLabel;
class QTableWidget;

class ChecksPanel : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(ChecksPanel)

public:
    explicit ChecksPanel(QWidget* parent = nullptr);

    // A new checker for the run about to start; it lives until the next.
    RunObserver* startRun();
    // The run has ended: its checks in the table.
    void runEnded();
    // A result read from a file: nothing to check.
    void clearForFile();

    const std::vector<CheckResult>& results() const { return results_; }
    // The line above the table: "tutte le 4 verifiche superate", "1 verifica
    // su 4 NON superata", "2 verifiche su 4 NON superate".
    static QString summaryText(int failed, int total);
    QTableWidget* table;
    QLabel* summary;

private:
    std::unique_ptr<PhysicsChecker> checker_;
    std::vector<CheckResult> results_;
};
