// The texts of the cross-hair read-outs: what lies under the pointer, with
// units (time in ms, position in mm, the quantity in its unit), and the
// names of the sensors with the station where they read.
#pragma once

#include "run/run_history.h"

#include <QString>

#include <array>
#include <cmath>
#include <utility>
#include <vector>

// Where sensor s (0: first, 1: second) reads [mm]: the left end of its mesh,
// from its position by the run's rounding (sensorStation) when the inputs
// hold it, else the left end of mesh (1-based; the mesh its trace follows in
// a file). NaN when neither is known.
double sensorStationMm(const RunHistory& history, int s, int mesh);
// "S1 (60.24 mm)"; "S1" where the station is not known.
QString sensorLabel(int s, double stationMm);

// What the time chart's read-out names besides the run's traces.
struct ReadOutPlaces {
    std::array<double, 2> sensorsMm{std::nan(""), std::nan("")};  // stations [mm]
    std::vector<std::pair<int, double>> probes;                    // number, x [mm]
};

// On the duct chart at position x [mm], for record k: the position, the
// record's time and step, and the quantity there.
QString ductReadOut(const RunHistory* history, Quantity q, int k, double x);
// On the time chart at tMs [ms]: the nearest record's time and step, the
// plenum, sensor (with their stations) and plenum temperature values, and
// the pressure of each probe, by its number.
QString timeReadOut(const RunHistory* history, double tMs, const ReadOutPlaces& places);
