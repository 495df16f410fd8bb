// Objectives: the numbers a designer asks of a run, each computed from the
// run's history (and, for the mass through the valve, its summary):
//   peak / minimum     largest / smallest pressure ratio of a trace within a
//                      time window [atm]
//   value              the trace's pressure ratio at a time, linear between
//                      the records around it [atm]
//   arrival            the arrival of the first front at the place, by the
//                      rule of frontArrivalTime (5 % of the way from the
//                      ambient to the plenum's start pressure) [ms]
//   suction            the time of the reflected suction: the deepest point
//                      of the first stretch below a threshold (the ambient
//                      pressure unless given) after the first front [ms]
//   valve mass         the mass delivered through the valve into the duct [kg]
//   RMS / max diff.    the RMS or the largest |measured - model| over the
//                      samples of one or more measured traces, after their
//                      time shift (none, a given one, or the one that
//                      minimises the RMS) [atm]
//   weighted sum       sum of w_i f_i over other objectives, each in its unit
// Times come in ms as the tables write them (the inputs of the objectives
// stay in s).
// A trace is a sensor's (1 or 2) or a probe's at a position x [mm] from the
// valve (the pressure between the two ends of the mesh that holds x, as the
// views and the comparison read it). One definition each: the optimiser,
// the calibration and the tools all call objectiveValue.
#pragma once

#include <limits>
#include <string>
#include <vector>

#include "analysis/measured_trace.h"
#include "run/run_history.h"
#include "run/run_summary.h"

// Where a trace is read: a sensor of the run, or a probe at xMm.
struct TracePlace {
    int sensor = 1;     // 1 or 2; 0: the probe at xMm
    double xMm = 0;     // probe position from the valve [mm]
    std::string duct;   // the duct of a network; empty: the run's one duct

    bool operator==(const TracePlace&) const = default;
};

enum class ObjectiveKind { peak, minimum, value, arrival, suction, valveMass, rmsDifference, maxDifference, weightedSum };

// How a measured trace is shifted in time before it is compared: not at all,
// by a given shift, or by the shift within [shiftLow, shiftHigh] that gives
// the smallest RMS (found on the run's trace without a rerun).
enum class ShiftMode { none, given, fitted };

// A measured trace (absolute pressure ratios, as parseMeasuredTraces gives
// them) and the place of the run it is compared with.
struct MeasuredMatch {
    Trace trace;
    TracePlace place;
};

struct Objective;
struct WeightedObjective {
    double weight = 1;
    std::vector<Objective> term;  // exactly one (a vector: Objective is incomplete here)
};

struct Objective {
    static constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    ObjectiveKind kind = ObjectiveKind::peak;
    TracePlace place;
    double from = 0;                                       // time window [s]
    double to = std::numeric_limits<double>::infinity();   //
    double time = 0;           // value: the time read [s]
    double threshold = nan;    // suction: pressure ratio [atm]; NaN: the run's ambient
    std::vector<MeasuredMatch> measured;  // differences: the traces, pooled
    ShiftMode shift = ShiftMode::none;
    double shiftGiven = 0;                  // given: measured time t is model time t - shift [s]
    double shiftLow = -2e-3, shiftHigh = 2e-3;  // fitted: the range searched [s]
    std::vector<WeightedObjective> terms;   // weighted sum
};

// What objectiveValue gives: the number and, for the differences, the shift
// used and the samples compared.
struct ObjectiveResult {
    double value = Objective::nan;
    double shift = 0;   // [s]
    int samples = 0;
};

// The unit of an objective's value: "atm", "ms", "kg"; "" for a sum.
const char* objectiveUnit(ObjectiveKind kind);

// The objective of a run, in its unit. NaN when the run has no such value (a front that
// never arrives, a window with no record). InputError for a place the run
// does not have (a sensor other than 1 or 2, a probe off the duct or without
// the mesh pressures in the history, another duct than the run's one) and
// for measured traces that do not overlap the run.
ObjectiveResult objectiveValue(const Objective& objective, const RunHistory& history, const RunSummary& summary);

// Whether the objective reads probes (the history must then hold pLeft and
// pRight along the duct); the optimiser records them only then.
bool needsMeshPressures(const Objective& objective);

// The run's trace at place: the sensor's values, or the probe's, at the
// history's times. InputError as objectiveValue.
Trace traceOf(const RunHistory& history, const TracePlace& place);

// The trace's value at time t, linear between its records; NaN outside its
// span.
double traceValueAt(const Trace& trace, double t);

// The residuals r_j = B(t_j) - A(t_j - shift) of a measured trace B against
// the run's trace A, at B's samples t_j whose shifted time t_j - shift lies
// within A's span (A linear between its records); appended to out. The
// residuals are taken at the measured samples, so that a measurement's noise
// is not interpolated and the derivative in the shift is the model's
// (-A'(t - shift)).
void traceResiduals(const Trace& model, const Trace& measured, double shift, std::vector<double>& out);

// The shift d within [low, high] that minimises the mean square of the
// residuals of every (model, measured) pair pooled: a scan at the model's
// record step, then a golden-section search within one step of the best
// point. Also the mean square there and the samples it pooled.
struct ShiftFit {
    double shift = 0;       // [s]
    double meanSquare = Objective::nan;
    int samples = 0;
};
ShiftFit fitShift(const std::vector<Trace>& models, const std::vector<const Trace*>& measured, double low, double high);
