// What the charts show of a RunHistory: the quantities a user can choose,
// their axis titles with units, the duct profile at one record and the
// traces against time. Only the wiring from the history to chart points;
// the values are the history's.
#pragma once

#include "run/run_history.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <array>
#include <utility>

// The quantities offered for the duct chart and the map, in menu order.
constexpr std::array<Quantity, 5> shownQuantities = {Quantity::pressure, Quantity::temperature, Quantity::velocity,
                                                     Quantity::mach, Quantity::purity};

// "pressione", "temperatura", ...
QString quantityName(Quantity q);
// "atm", "K", "m/s", "-".
QString quantityUnit(Quantity q);
// "pressione [atm]"
QString quantityTitle(Quantity q);

// The history holds what the views need for q (the pressure profile needs
// the two end pressures).
bool holdsQuantity(const RunHistory& history, Quantity q);

// The profile along the duct at record k, positions in mm: for the pressure
// two points per mesh, (left, pLeft) and (right, pRight), so neighbouring
// meshes give two points at their common boundary; for the other quantities
// the mesh's value at both of its ends.
void profilePoints(const RunHistory& history, Quantity q, int k, QList<QPointF>& out);
// Smallest and largest value of the profile over the whole run.
std::pair<double, double> profileRange(const RunHistory& history, Quantity q);

// The mesh (1-based) whose pLeft a sensor trace follows record by record:
// the sensor's mesh of a run read from a file, which does not hold the
// sensor positions. 0 when no mesh follows it within the file's precision.
int sensorMesh(const RunHistory& history, const std::vector<double>& sensor);
// The sensor's mesh of the run: Round(x / dx), half to even, as the run
// rounds it, when the inputs hold x; else found from the trace.
int sensorMesh(const RunHistory& history, double x, const std::vector<double>& sensor);

// (t [ms], value) for every record.
QList<QPointF> tracePoints(const RunHistory& history, const std::vector<double>& values);

// The record's time [ms].
double recordTimeMs(const RunHistory& history, int k);
// The last time of the run [ms], at least the run's full length when the
// records are complete.
double runEndMs(const RunHistory& history);
