// The valve's discharge coefficients of a step.
//
// The valve solves take the effective flow area Cd A of the direction they
// solve, A the schedule's area of the step. Cd is a constant or a table
// against the open fraction f = A / A_full (A_full the schedule's fully open
// area, ValveSchedule::fullArea), linear between the table's points and held
// at its first and last values beyond them:
//   Cd(f) = Cd_j + (Cd_j+1 - Cd_j) (f - f_j)/(f_j+1 - f_j),  f_j <= f <= f_j+1
// With neither given Cd is 1: the area as it is.
#pragma once

#include <vector>

#include "run/run_model.h"

// Cd of one direction: the table when it has points, else the constant when
// it is above 0, else 1.
double dischargeCoefficient(double constant, const std::vector<TablePoint>& table, double openFraction);

struct DischargeCoefficients {
    double in = 1.0;   // flow into the duct            [-]
    double out = 1.0;  // flow back into the plenum     [-]
};

// Both coefficients of a step whose valve stands at openFraction (0..1).
DischargeCoefficients dischargeCoefficients(const RunModel& model, double openFraction);

// Whether the model gives any coefficient (otherwise both are 1 at every step).
bool givesDischargeCoefficients(const RunModel& model);
