// Comparison on the time chart and in the dock "confronto":
//   - the previous run stays as grey ghost traces (plenum and both sensors)
//     after each new run, until "cancella confronto";
//   - "sovrapponi risultato..." overlays the pressures of any saved result
//     file, "sovrapponi misure..." the columns of a measured CSV
//     (analysis/measured_trace), after a small dialog that takes the units
//     (from the header, or chosen) and whether the pressures are gauge
//     pressures and relative to what; each column meets the sensor its name
//     points to (p2, "sensore 2"), else the first;
//   - for a chosen pair of traces (the run's plenum, sensors and probes,
//     the ghosts, the overlays) a table of analysis/compare: RMS and maximum
//     difference, each peak and its time, the best shift, the correlation
//     and the arrival times of the first front.
#pragma once

#include "analysis/measured_trace.h"
#include "run/run_history.h"

#include <QCoreApplication>
#include <QDialog>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTableWidget;
class TDulvaneMainW;
class TFastLineSeries;

// The reading options of a measured CSV: the units (from the header unless
// chosen), gauge pressures and their reference pressure, always offered.
// OK refuses a reference pressure that is not a positive pressure with its
// unit.
class MeasuredOptionsDialog : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(MeasuredOptionsDialog)

public:
    // problem: why the file could not be read with the options shown (empty
    // the first time).
    MeasuredOptionsDialog(QWidget* parent, const QString& path, const QString& problem, const MeasuredOptions& shown);
    // The options chosen; nothing while the reference pressure is not valid.
    std::optional<MeasuredOptions> options() const;
    void accept() override;

    QComboBox* time;       // "dall'intestazione", ms, s
    QComboBox* pressure;   // "dall'intestazione", kPa, bar, Pa, atm
    QCheckBox* gauge;      // "pressioni relative"
    QLineEdit* reference;  // "101.325 kPa"
    QLabel* error;
};

class ComparePanel : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(ComparePanel)

public:
    // title, filter; empty: cancelled
    using PathAsker = std::function<QString(const QString& title, const QString& filter)>;
    // The options of a measured file, those of the last one shown first;
    // problem: why the last try failed (empty at first). Nothing: cancelled.
    using UnitsAsker = std::function<std::optional<MeasuredOptions>(const QString& path, const QString& problem,
                                                                    const MeasuredOptions& last)>;

    explicit ComparePanel(TDulvaneMainW& window);

    QMenu* menu() const { return menu_; }
    QAction* clearAction;  // "cancella confronto"
    PathAsker askOpen;
    UnitsAsker askUnits;

    // The run shown is about to give way to a new run: its pressures become
    // the ghost traces (replacing earlier ones).
    void keepAsGhost(const RunHistory& previous);
    // The run shown or its probes changed: the list of traces follows.
    void refresh();
    // A new run or file is shown: the list follows and the time chart's
    // range widens to hold the comparison traces.
    void historyShown();
    // Overlays; they throw (IoError, InputError) where the menu items show
    // the error.
    void overlayResult(const QString& path);
    void overlayMeasured(const QString& path, const MeasuredOptions& options = {});
    // Removes the ghosts and the overlays.
    void clear();

    // Every trace that can be compared, in the order of the choosers.
    const std::vector<Trace>& traces() const { return traces_; }
    // The traces drawn for the comparison (ghosts and overlays).
    int comparisonSeriesCount() const { return static_cast<int>(drawn_.size()); }
    const std::vector<TFastLineSeries*>& comparisonSeries() const { return drawn_; }

    // Chooses traces a and b (indices into traces()) and fills the table.
    void choose(int a, int b);
    QComboBox* choiceA;
    QComboBox* choiceB;
    QTableWidget* table;

private:
    struct Added {
        Trace trace;
        bool ghost;
        // A measured column: the sensor it meets, from its name or the
        // first (0 for a run's trace), and the file's notes.
        int sensor = 0;
        bool sensorNamed = false;
        std::vector<std::string> notes;
    };
    void add(Trace trace, bool ghost, const QColor& color);
    void fillTable();
    // Widens the time chart's home range to every comparison trace (only
    // when one lies outside: a zoom is kept otherwise).
    void fitChart();

    TDulvaneMainW& window_;
    QMenu* menu_;
    std::vector<Added> added_;           // ghosts and overlays, as drawn
    std::vector<TFastLineSeries*> drawn_;
    std::vector<Trace> traces_;
    int overlays_ = 0;                   // overlays made, for their colours
    std::string chooseB_;                // a new comparison trace, chosen as B once
    int chooseA_ = -1;                   // with it, the run's trace chosen as A once (index)
    MeasuredOptions lastMeasured_;       // the options of the last measured file read
};
