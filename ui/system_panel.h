// The dock "sistema": the schematic of the system (ui/system_schematic.h),
// the duct chooser "condotto", and beneath them a table of the ducts (name,
// length, diameter, mesh length, friction) and one of the ends (end, kind,
// pressure and temperature) for reading and editing the numbers of a system
// loaded from an input set. An input set without ducts shows the single
// duct of the window's fields (valve and plenum at the left, open at the
// right); its numbers are edited in those fields, so its tables are read
// only. Rows and kinds are not added or removed here.
//
// An end's pressure and temperature are its own for an open, anechoic or
// reservoir end (an empty cell: the ambient), its plenum's for a valve end.
#pragma once

#include "run/run_inputs.h"

#include <QColor>
#include <QCoreApplication>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QTableWidget;
class QTableWidgetItem;
class SystemSchematic;
struct SchematicMark;

class SystemPanel : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(SystemPanel)

public:
    explicit SystemPanel(QWidget* parent = nullptr);

    // The system of inputs, or its single duct, in the schematic and tables.
    void showSystem(const RunInputs& inputs);
    // The single duct's picture after its fields changed (no effect on a
    // system loaded from a set).
    void showSingleDuct(const RunInputs& inputs);
    // True for a system of ducts from an input set.
    bool network() const { return network_; }
    // The edited system into inputs.system (unchanged for a single duct).
    void applyTo(RunInputs& inputs) const;
    const SystemInput& system() const { return system_; }

    // The duct shown by the views: drawn as chosen and in the combo box;
    // does not call ductChosen.
    void setChosen(int duct);
    int chosen() const;

    // The marks on the schematic: the system's sensors ("S1", "S2", ... in
    // sensorColors, the others grey) and the given ones (the probes).
    void setMarks(std::vector<SchematicMark> probes);
    std::vector<QColor> sensorColors;

    // "kind" as the ends' table writes it: "aperta", "chiusa", ...
    static QString kindText(EndKind kind);

    SystemSchematic* schematic;
    QComboBox* ductBox;     // "condotto"
    QTableWidget* ducts;    // name, length [mm], diameter [mm], mesh [mm], friction [-]
    QTableWidget* ends;     // end, kind, pressure [atm], temperature [K]
    QLabel* note;           // why an edit was refused

    std::function<void(int duct)> ductChosen;  // a click on a duct or a choice in the box
    std::function<void()> changed;             // a number edited
    std::function<void(bool network)> systemShown;  // after showSystem

private:
    void fill();
    void edited(QTableWidgetItem* item);
    // The pressure or temperature an end's row shows and edits; nullptr
    // where the kind has none.
    std::optional<double>* endValue(int row, int column);
    double* plenumValue(int row, int column);
    QString storedText(const QTableWidget* table, int row, int column);

    void updateMarks();

    SystemInput system_;
    std::vector<SchematicMark> probes_;
    bool network_ = false;
    bool filling_ = false;
};
