// Probes: positions along the duct whose pressure against time the time
// chart shows beside the plenum and the sensors, linear between the two ends
// of the mesh that holds the position (RunHistory::traceAt). Each has a
// line in a list, from which it can be removed; a new history redraws
// every probe that still lies on the duct.
#pragma once

#include "run/run_history.h"

#include <QColor>
#include <QWidget>

#include <vector>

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
    };
    const std::vector<Probe>& probes() const { return probes_; }

    void setHistory(const RunHistory* history);
    void add(double xMm);
    void remove(int index);
    void clear();

    QListWidget* list;
    QPushButton* removeButton;

    std::function<void()> changed;  // after a probe was added or removed

private:
    void fill(Probe& probe);
    void relabel();

    TChart& chart_;
    const RunHistory* history_ = nullptr;
    std::vector<Probe> probes_;
    int made_ = 0;
    std::vector<double> trace_;
};
