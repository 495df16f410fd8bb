// Probes: positions along the duct whose pressure against time the time
// chart shows beside the plenum and the sensors, linear between the two ends
// of the mesh that holds the position (RunHistory::traceAt). A probe is
// placed by a click on the duct chart or the map, or typed by its position
// [mm] in the list's field; each has a line in the list, from which it is
// removed (the button, or a right-click on its line). Every probe keeps its
// number and colour while it lives: removing probe 2 leaves probe 3 as 3; a
// new probe takes the number after the highest one present. A new history
// redraws every probe that still lies on the duct.
#pragma once

#include "run/run_history.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TChart;
class TFastLineSeries;

class ProbeList : public QWidget {
public:
    ProbeList(TChart& timeChart, QWidget* parent = nullptr);

    struct Probe {
        double xMm;
        QColor color;
        TFastLineSeries* series;
        int number;  // 1, 2, ... as the user reads it ("P3")
    };
    const std::vector<Probe>& probes() const { return probes_; }

    void setHistory(const RunHistory* history);
    void add(double xMm);
    // Adds a probe at the position typed in the field; a text that is not a
    // number or a position off the duct is refused with a note below it.
    void addTyped();
    void remove(int index);
    // Removes the probe of that number, if there is one.
    void removeNumber(int number);
    void clear();

    QListWidget* list;
    QLineEdit* positionEdit;  // "posizione [mm]"
    QPushButton* addButton;
    QPushButton* removeButton;
    QLabel* note;  // why a typed position was refused

    std::function<void()> changed;  // after a probe was added or removed

private:
    void fill(Probe& probe);
    void relabel();

    TChart& chart_;
    const RunHistory* history_ = nullptr;
    std::vector<Probe> probes_;
    std::vector<double> trace_;
};
