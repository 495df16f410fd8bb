// The main window DulvaneMainW: the six inputs and the gas choice, the
// commands "calcola" and "interrompi calcolo", the time chart (plenum and
// two sensors) and the duct chart (pressure along the duct, one profile per
// step). "calcola" converts the inputs to SI units, runs one simulation,
// which writes "condotto.cnd", and replays that file into the charts,
// letting the window process its messages once per record.
#pragma once

#include <QMainWindow>

#include <functional>
#include <string>

#include "ui/warning_beep.h"

class QAction;
class QFrame;
class QLineEdit;
class QMenuBar;
class QPlainTextEdit;
class TChart;
class TFastLineSeries;
class TRadioGroup;

// Set by "interrompi calcolo", cleared by "calcola", tested by the replay
// after each record.
extern bool stopRequested;

class TDulvaneMainW : public QMainWindow {
public:
    // The run and the display of an error that reaches a command; tests
    // replace them (a short result file, a message read instead of a modal
    // box). The run takes: file name, gas flag (1 air, 0 exhaust gas),
    // V [m3], D [m], L [m], p (ratio to 101325 Pa), x1 [m], x2 [m].
    using RunFunction =
        std::function<void(const std::string&, int, double, double, double, double, double, double)>;
    using ErrorDisplay = std::function<void(const QString& message)>;

    explicit TDulvaneMainW(QWidget* parent = nullptr);
    ~TDulvaneMainW() override;

    void setRunFunction(RunFunction run) { run_ = std::move(run); }
    void setErrorDisplay(ErrorDisplay display) { showError_ = std::move(display); }

    // Gas flag of the choice: 0 for "gas di scarico", 1 otherwise.
    int gasFlag() const;
    // True from the start to the end of "calcola".
    bool commandRunning() const { return commandRunning_; }

    void calcola1Click();
    void esci1Click();
    void FormResize();

    QFrame* Panel1;
    QFrame* Panel2;
    QFrame* Panel3;
    QPlainTextEdit* Memo1;
    TRadioGroup* RadioGroup1;
    QLineEdit* Edit1;  // duct diameter [mm]
    QLineEdit* Edit2;  // plenum volume [l]
    QLineEdit* Edit3;  // duct length [mm]
    QLineEdit* Edit4;  // initial plenum pressure, ratio to 101325 Pa
    QLineEdit* Edit5;  // first sensor position [mm]
    QLineEdit* Edit6;  // second sensor position [mm]
    QMenuBar* MainMenu1;
    QAction* calcola1;
    QAction* esci1;
    TChart* Chart1;  // pressure along the duct
    TChart* Chart2;  // pressure against time
    TFastLineSeries* FastLineSeries3;  // "condotto"
    TFastLineSeries* FastLineSeries6;  // "plenum"
    TFastLineSeries* FastLineSeries7;  // "primo sensore"
    TFastLineSeries* FastLineSeries8;  // "secondo sensore"

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildInputPanel();
    void buildCharts();
    void command();
    void replay();

    QWidget* client_;
    RunFunction run_;
    ErrorDisplay showError_;
    WindowBeep beep_;
    WarningSink* previousSink_;
    bool commandRunning_ = false;
    bool closePending_ = false;
};
