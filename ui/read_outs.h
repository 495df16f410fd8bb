// The texts of the cross-hair read-outs: what lies under the pointer, with
// units (time in ms, position in mm, the quantity in its unit).
#pragma once

#include "run/run_history.h"

#include <QString>

#include <vector>

// On the duct chart at position x [mm], for record k: the position, the
// record's time and step, and the quantity there.
QString ductReadOut(const RunHistory* history, Quantity q, int k, double x);
// On the time chart at tMs [ms]: the nearest record's time and step, the
// plenum, sensor and plenum temperature values, and the pressure of each
// probe at probesMm [mm].
QString timeReadOut(const RunHistory* history, double tMs, const std::vector<double>& probesMm);
