#include "ui/checks_panel.h"

#include "run/run_history.h"
#include "run/run_simulation.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <atomic>
#include <cmath>

namespace {
const QColor passColor(0, 128, 0);
const QColor failColor(200, 0, 0);
constexpr std::size_t shownCycles = 5;  // of more cycles: the first two and the last three
} // namespace

// The checkers and the summary recorder as the one observer of a run: the
// single duct's checks, or for a system of ducts (which shows itself by
// onSystemStart) the balances of the whole system.
class ChecksPanel::RunObservers final : public RunObserver {
public:
    RunObservers(PhysicsChecker& duct, NetworkBalanceChecker& system, RunObserver& summary)
        : all_{&duct, &system, &summary} {}
    void onStart(const RunInputs& inputs, const Tcondotto& duct) override {
        for (RunObserver* o : all_) o->onStart(inputs, duct);
    }
    void onSystemStart(const SystemStepView& view) override {
        isSystem = true;
        for (RunObserver* o : all_) o->onSystemStart(view);
    }
    void onStep(const StepView& view) override {
        for (RunObserver* o : all_) o->onStep(view);
    }
    void onWarning(int step, WarningKind kind, int mesh) override {
        for (RunObserver* o : all_) o->onWarning(step, kind, mesh);
    }
    void onEnd(int records) override {
        for (RunObserver* o : all_) o->onEnd(records);
    }
    bool isSystem = false;

private:
    RunObserver* all_[3];
};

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
    cyclePeaks = new QLabel(this);
    cyclePeaks->setObjectName("CyclePeaks");
    cyclePeaks->setWordWrap(true);
    cyclePeaks->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary);
    layout->addWidget(table);
    layout->addWidget(cyclePeaks);
}

ChecksPanel::~ChecksPanel() = default;

RunObserver* ChecksPanel::startRun() {
    observers_.reset();
    checker_ = std::make_unique<PhysicsChecker>();
    systemChecker_ = std::make_unique<NetworkBalanceChecker>();
    recorder_ = std::make_unique<SummaryRecorder>();
    observers_ = std::make_unique<RunObservers>(*checker_, *systemChecker_, *recorder_);
    return observers_.get();
}

QString ChecksPanel::cyclePeaksText(const RunSummary& s) {
    QStringList sensors;
    for (std::size_t i = 0; i < s.cyclePeaks.size(); ++i) {
        const std::vector<double>& peaks = s.cyclePeaks[i];
        if (peaks.empty()) continue;
        QStringList shown;
        for (std::size_t c = 0; c < peaks.size(); ++c) {
            if (peaks.size() > shownCycles && c == 2) {
                shown << QString::fromUtf8("…");
                c = peaks.size() - 4;
                continue;
            }
            shown << QString::number(peaks[c], 'f', 3);
        }
        QString text = tr("S%1 %2 atm").arg(i + 1).arg(shown.join(QString::fromUtf8(" → ")));
        if (peaks.size() > 1) {
            const double last = peaks[peaks.size() - 1], before = peaks[peaks.size() - 2];
            text += tr(" (ultima variazione %1 %)").arg(QString::number(100.0 * (last - before) / before, 'f', 2));
        }
        sensors << text;
    }
    return sensors.isEmpty() ? QString() : tr("picchi per ciclo: %1").arg(sensors.join("; "));
}

void ChecksPanel::runEnded() {
    results_ = !checker_                         ? std::vector<CheckResult>()
               : observers_ && observers_->isSystem ? systemChecker_->results()
                                                    : checker_->results();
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
    // Every cycle's peak with its digits on hovering.
    const QString peaks = recorder_ ? cyclePeaksText(recorder_->summary) : QString();
    QStringList all;
    if (recorder_)
        for (std::size_t i = 0; i < recorder_->summary.cyclePeaks.size(); ++i) {
            QStringList values;
            for (double p : recorder_->summary.cyclePeaks[i]) values << QString::number(p, 'f', 6);
            if (!values.isEmpty()) all << tr("S%1 %2 atm").arg(i + 1).arg(values.join(", "));
        }
    cyclePeaks->setText(peaks);
    cyclePeaks->setToolTip(all.join("\n"));
    cyclePeaks->setVisible(!peaks.isEmpty());
}

// Two texts for one and for many: Italian and English agree the noun and
// the participle with the count.
QString ChecksPanel::summaryText(int failed, int total) {
    if (failed == 0) return total == 1 ? tr("la verifica superata") : tr("tutte le %1 verifiche superate").arg(total);
    return failed == 1 ? tr("%1 verifica su %2 NON superata").arg(failed).arg(total)
                       : tr("%1 verifiche su %2 NON superate").arg(failed).arg(total);
}

void ChecksPanel::clearForFile() {
    observers_.reset();
    recorder_.reset();
    cyclePeaks->clear();
    cyclePeaks->hide();
    checker_.reset();
    results_.clear();
    table->setRowCount(0);
    summary->setText(tr("risultato letto da file: le verifiche valgono per i calcoli della finestra"));
}

namespace {

// Follows a run repeated from a file's inputs: whether each step's sensor
// values are the file's (within the text file's 15 significant digits), and
// the stop after the file's last record.
class FileFollower final : public RunObserver {
public:
    FileFollower(const RunHistory& h, std::atomic<bool>& stop) : h_(h), stop_(stop) {}
    void onStep(const StepView& view) override {
        const auto k = static_cast<std::size_t>(view.step - 1);
        const auto near = [](double a, double b) { return std::abs(a - b) <= 1e-12 * std::max(1.0, std::abs(b)); };
        if (k >= h_.sensor1.size() || !near(view.sensor1, h_.sensor1[k]) || !near(view.sensor2, h_.sensor2[k]))
            same = false;
        if (view.step >= h_.steps) stop_ = true;
    }
    void onEnd(int records) override { same = same && records == h_.steps; }
    bool same = true;

private:
    const RunHistory& h_;
    std::atomic<bool>& stop_;
};

} // namespace

void ChecksPanel::checkFile(const RunHistory& history) {
    const RunInputs& given = history.inputs;
    if (given.gasFlag < 0 || !std::isfinite(given.volume) || history.steps <= 0) {
        clearForFile();
        return;
    }
    // The run again from the file's inputs, without a file, as far as the
    // file's records go (a default run takes a few tens of milliseconds).
    RunInputs inputs = given;
    inputs.resultFile.clear();
    std::atomic<bool> stop = false;
    FileFollower follower(history, stop);
    RunObserver* const observers[] = {startRun(), &follower};
    try {
        runSimulation(inputs, RunOptions{.observers = observers, .stopRequest = &stop});
    } catch (const std::exception&) {
        // A run that failed: the checks of its steps before the error.
    }
    if (!follower.same) {
        clearForFile();
        summary->setText(tr("risultato letto da file: il calcolo ripetuto dai suoi ingressi non lo riproduce, "
                            "nessuna verifica"));
        return;
    }
    runEnded();
    summary->setText(tr("%1 (calcolo ripetuto dagli ingressi del file)").arg(summary->text()));
}
