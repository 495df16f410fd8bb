// The dialog "ottimizza": up to six of the run's inputs varied within their
// bounds to make an objective of the run (sweep/optimiser.h, written as
// condotto-ottimizza writes it: "picco,sensore=2") least, greatest or equal
// to a target, from the window's inputs. The search runs on a thread of its
// own; each evaluation appears as it comes, its objective against its
// number, with the best so far; at the end the best inputs go into the
// window's fields and are run there, so that the workbench shows the best
// run's traces (with the previous run as its ghost).
#pragma once

#include "run/run_inputs.h"
#include "sweep/optimiser.h"

#include <QCoreApplication>
#include <QDialog>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QLineEdit;
class QLineSeries;
class QPushButton;
class QScatterSeries;
class QSpinBox;
class QTableWidget;
class QValueAxis;

class OptimiseDialog : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(OptimiseDialog)

public:
    explicit OptimiseDialog(QWidget* parent = nullptr);
    ~OptimiseDialog() override;  // stops a search under way and waits for it

    // The inputs the search starts from (the window's fields); the best
    // inputs shown in the window at the end.
    std::function<RunInputs()> baseInputs;
    std::function<void(const RunInputs& best)> showBest;

    // Sets the variable of row (0..5): key ("" clears it) and bounds in the key's unit.
    void setVariable(int row, const QString& key, double low, double high);
    // Starts the search from the dialog's fields; a field that is wrong is
    // named in the status line and nothing starts. False then.
    bool start();
    void stop();
    bool running() const { return worker_.joinable() && !finished_; }
    // Waits for the search to end (tests).
    void waitForEnd();

    const std::vector<OptimiseEvaluation>& evaluations() const { return evaluations_; }
    const OptimiseResult& result() const { return result_; }
    // The best evaluation's inputs over the base (no result file).
    RunInputs bestInputs() const;

    QTableWidget* variables;
    QLineEdit* objectiveEdit;
    QComboBox* goalBox;
    QLineEdit* targetEdit;
    QComboBox* methodBox;
    QSpinBox* evaluationsBox;
    QPushButton* startButton;
    QPushButton* stopButton;
    QPushButton* bestButton;
    QChartView* view;
    QLabel* status;

private:
    void evaluated(const OptimiseEvaluation& done, const OptimiseEvaluation& best);
    void ended();
    QString valuesText(const OptimiseEvaluation& e) const;

    std::thread worker_;
    std::atomic<bool> stopRequest_{false};
    bool finished_ = true;
    RunInputs base_;
    std::vector<OptimiseVariable> chosen_;
    std::vector<const InputKey*> keys_;
    std::vector<OptimiseEvaluation> evaluations_;
    OptimiseResult result_;
    QString error_;
    QChart* chart_;
    QScatterSeries* points_;
    QLineSeries* bestLine_;
    QValueAxis* xAxis_;
    QValueAxis* yAxis_;
};
