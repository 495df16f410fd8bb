// The main window DulvaneMainW: the six inputs and the gas choice, the
// commands "calcola", "interrompi calcolo" and "apri risultato", the time
// chart (plenum, two sensors, probes; plenum temperature on the right axis)
// and the duct chart (the chosen quantity along the duct at the cursor's
// record), with the replay tool bar and three docks that start closed: the
// position-time map, the warnings and the probes.
//
// "calcola" checks the inputs, runs one simulation on a worker thread (which
// writes "condotto.cnd" and records the run in memory) and then replays the
// recorded run, one record per painted frame. "interrompi calcolo" stops a
// computation (the records so far are kept and shown) and pauses a replay.
// A saved result file can be opened instead of running.
#pragma once

#include <QCoreApplication>
#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "run/run_history.h"
#include "ui/growing_traces.h"
#include "ui/replay_player.h"
#include "ui/run_worker.h"
#include "ui/warning_beep.h"

class QAction;
class ChecksPanel;
class ComparePanel;
class ExportMenu;
class ResultFiles;
class SpectrumPanel;
class OptimiseDialog;
class SweepExplorer;
class QDockWidget;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QProgressBar;
class QTimer;
class PositionTimeMap;
class ProbeList;
class ReplayBar;
class TChart;
class TFastLineSeries;
class TRadioGroup;
class WarningList;

class ModelPanel;
class SystemPanel;
class SystemRecorder;

class TDulvaneMainW : public QMainWindow {
    Q_DECLARE_TR_FUNCTIONS(TDulvaneMainW)

public:
    // The run, called on the worker thread, and the display of an error that
    // reaches a command; tests replace them (a run with an observer of their
    // own, a message read instead of a modal box).
    using RunFunction = RunWorker::RunFunction;
    using ErrorDisplay = std::function<void(const QString& message)>;

    explicit TDulvaneMainW(QWidget* parent = nullptr);
    ~TDulvaneMainW() override;

    void setRunFunction(RunFunction run) { run_ = std::move(run); }
    void setErrorDisplay(ErrorDisplay display) { showError_ = std::move(display); }
    void showError(const QString& message) { showError_(message); }

    // Gas flag of the choice: 0 for "gas di scarico", 1 otherwise.
    int gasFlag() const;
    // The inputs of the fields in SI units (an InputError for text that is
    // not a number); not yet checked.
    RunInputs readInputs() const;
    // True while a computation runs on the worker thread.
    bool computing() const { return worker_.running(); }
    // Steps completed by the current computation.
    int progress() const { return worker_.stepsDone(); }

    void calcola1Click();
    void esci1Click();
    void apri1Click();
    void FormResize();
    // Where the window starts on a screen whose free area is available:
    // 1225 x 833 at (10, 121) when that fits, else shrunk and moved onto it.
    static QRect startGeometry(const QRect& available);

    // Shows a saved result file; a file that cannot be read changes nothing
    // and its error is shown. False when it was refused.
    bool openResultFile(const QString& path);
    // The program's arguments (the program's name first): a result file
    // given after it is opened; with none the window starts empty.
    void openArguments(const QStringList& arguments);

    // The run shown (nullptr before the first one) and the cursor on it.
    const RunHistory* history() const { return history_.get(); }
    ReplayPlayer& player() { return player_; }
    int cursor() const { return player_.index(); }
    // True while the time traces grow with the replay after "calcola".
    bool tracesGrowing() const { return growing_.active(); }
    void setQuantity(Quantity q);
    Quantity quantity() const { return quantity_; }
    void addProbe(double xMm);
    // A dock of the workbench on the right, closed, with its toggle on the
    // tool bar.
    QDockWidget* addWorkbenchDock(const QString& title, const char* name, QWidget* content);
    // The dialog "ottimizza", made at its first use.
    OptimiseDialog* optimiseDialog();

    // A system's run, one history per duct in the order of its ducts: the
    // first is shown; chooseDuct shows another at the same record (nothing
    // for a duct without a history or one already shown).
    void showDuctHistories(std::vector<std::unique_ptr<RunHistory>> histories);
    void chooseDuct(int duct);
    int shownDuct() const { return shownDuct_; }
    int ductHistoryCount() const { return static_cast<int>(ductHistories_.size()); }

    QFrame* Panel1;
    QFrame* Panel2;
    QFrame* Panel3;
    QPlainTextEdit* Memo1;
    TRadioGroup* RadioGroup1;
    QLineEdit* Edit1;  // duct diameter [mm]
    QLineEdit* Edit2;  // plenum volume [l]
    QLineEdit* Edit3;  // duct length [mm]
    QLineEdit* Edit4;  // initial plenum pressure, ratio to 101325 Pa [atm]
    QLineEdit* Edit5;  // first sensor position [mm]
    QLineEdit* Edit6;  // second sensor position [mm]
    QMenuBar* MainMenu1;
    QMenu* Viste1 = nullptr;  // "viste": a check item per dock
    QAction* calcola1;
    QAction* esci1;
    QAction* apri1;
    QAction* ottimizza1;  // "ottimizza...": the dialog of the goal-seeking over the inputs
    QAction* English1;  // menu "lingua": English from the next start
    ResultFiles* Files1;   // the menu "file": results and inputs saved and loaded
    ExportMenu* Esporta1;  // the menu "esporta": pictures and CSV tables
    ChecksPanel* Checks1;  // the dock "verifiche": the physics of the last run checked
    ComparePanel* Compare1;  // the menu "confronto", the ghost traces and the dock "confronto"
    TChart* Chart1;  // the chosen quantity along the duct
    TChart* Chart2;  // pressure against time
    TFastLineSeries* FastLineSeries3;  // "condotto"
    TFastLineSeries* FastLineSeries6;  // "plenum"
    TFastLineSeries* FastLineSeries7;  // "primo sensore"
    TFastLineSeries* FastLineSeries8;  // "secondo sensore"
    TFastLineSeries* FastLineSeries9;  // "temperatura plenum" (right axis)
    ReplayBar* ReplayBar1;
    PositionTimeMap* Map1;
    WarningList* WarningList1;
    ProbeList* ProbeList1;
    ModelPanel* Model1;    // the dock "modello": the model's constants
    QDockWidget* ModelDock;
    SystemPanel* System1;  // the dock "sistema": the schematic, the duct chooser, the tables of ducts and ends
    QDockWidget* SystemDock;
    QDockWidget* MapDock;
    QDockWidget* WarningDock;
    QDockWidget* ProbeDock;
    SpectrumPanel* Spectrum1;  // the dock "spettro": the spectrum of a sensor or probe trace
    QDockWidget* SpectrumDock;
    SweepExplorer* Explorer1;  // the dock "esplora variazione": a sweep's table as points
    QDockWidget* ExplorerDock;
    QDockWidget* CompareDock;
    QDockWidget* ChecksDock;
    QLabel* StatusLabel;    // progress, file and truncation notes
    QLabel* WarningCount;   // "avvisi: N"
    QProgressBar* Progress1;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildInputPanel();
    void buildCharts();
    void buildWorkbench();
    void placeOnScreen();
    void runDone(const RunOutcome& outcome);
    // Puts history on every view: axes fitted to the whole run, zoom reset,
    // cursor at record 0, paused.
    void showHistory(std::unique_ptr<RunHistory> history);
    void showRecord(int k);
    void showDuctHome();
    void updateMarkers();
    void updateSchematic();
    QString showSystemInputsOf(std::vector<std::unique_ptr<RunHistory>>& ducts, const std::vector<std::string>& files);
    void removeProbeAt(double xMm);
    bool handleKey(QKeyEvent* event);
    QString ductReadOut(double x) const;
    QString timeReadOut(double tMs) const;

    QWidget* client_;
    RunFunction run_;
    ErrorDisplay showError_;
    std::unique_ptr<RunHistory> history_;    // shown
    OptimiseDialog* optimise_ = nullptr;      // owned as a child
    std::unique_ptr<RunHistory> recording_;  // filled by the running computation
    std::unique_ptr<HistoryRecorder> recorder_;
    std::unique_ptr<SystemRecorder> systemRecorder_;  // in place of recorder_ for a system's run
    // A system's run: the histories of its ducts but the one shown (history_), which is null here.
    std::vector<std::unique_ptr<RunHistory>> ductHistories_;
    int shownDuct_ = 0;
    BeepObserver beep_;
    ReplayPlayer player_;
    GrowingTraces growing_;  // the time traces during the replay after "calcola"
    Quantity quantity_ = Quantity::pressure;
    int sensorMesh1_ = 0, sensorMesh2_ = 0;  // where the sensors read (1-based; 0: unknown)
    std::array<double, 2> sensorStations_{};  // the left ends of those meshes [mm]; NaN: unknown
    QTimer* progressTimer_;
    bool closePending_ = false;
    QList<QPointF> profile_;
    std::unique_ptr<ResultFiles> files_;     // Files1
    std::unique_ptr<ExportMenu> exports_;    // Esporta1
    RunWorker worker_;  // last: destroyed first, it stops and joins a running computation
};
