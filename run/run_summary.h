// What a run gives in a few numbers, computed while it runs (no file needed):
// the record of a sweep's row, the headless command's summary line and the
// Python module's summary dict. Bit-identical for the same inputs wherever
// the run executes.
#pragma once

#include <array>
#include <limits>
#include <string>
#include <vector>

#include "duct/warning.h"
#include "run/run_inputs.h"
#include "run/run_observer.h"

// One sensor's trace in numbers, from the values of the steps written (the
// initial state before step 1 is not among them); each time is that of the
// first step that reaches the value. NaN where the run has no such step (a
// case refused before it started has none at all).
struct SensorSummary {
    double peak = nan, peakTime = nan;        // largest pressure ratio and its time [-], [s]
    double minimum = nan, minimumTime = nan;  // smallest pressure ratio and its time [-], [s]
    double arrivalTime = nan;                 // first crossing of the front threshold [s]

    static constexpr double nan = std::numeric_limits<double>::quiet_NaN();
};

struct RunSummary {
    RunInputs inputs;
    int records = 0;               // complete steps written / observed
    int meshes = 0;                // mesh count of the duct
    std::array<long long, warningKindCount> warnings{};  // by WarningKind
    std::string error;             // the error's message; empty for a run that completed
    bool stopped = false;          // ended by a stop request
    // The plenum after the last step (its initial state before step 1) and
    // the mass delivered through the valve into the duct; NaN for a case
    // refused before it started.
    double plenumPressure = SensorSummary::nan;     // final plenum pressure ratio [-]
    double plenumTemperature = SensorSummary::nan;  // final plenum temperature [K]
    double plenumMass = SensorSummary::nan;         // final plenum mass [kg]
    double plenumPurity = SensorSummary::nan;       // final plenum air mass fraction [-]
    double valveMass = SensorSummary::nan;          // [kg]
    std::array<SensorSummary, 2> sensors{};
    // With a repeated valve schedule, each cycle's peak at each sensor
    // (pressure ratio [-]), in cycle order; a cycle the run did not finish
    // is not among them. Empty for a run of one pulse. The change from one
    // cycle to the next shows when a periodic state is reached.
    std::array<std::vector<double>, 2> cyclePeaks;

    long long warningCount() const;
};

// The first front of a trace that starts at the ambient a (1 by default)
// and settles toward p: the first time it crosses the threshold
// h = a + 0.05 (p - a), upward when p >= a and downward when p < a [s]; NaN
// when it never does. Crossing means reaching: the time of the first entry
// whose value is >= h (upward) or <= h (downward), with no interpolation
// between entries. times and values have n entries. A plenum at the ambient
// (p = a) sends no front: NaN. Shared by the summaries and the comparison of
// traces.
double frontArrivalTime(const double* times, const double* values, int n, double p, double ambient = 1.0);

// Fills a RunSummary as the run goes (the arrival by the same rule as
// frontArrivalTime, step by step, p the run's plenum pressure input and a
// its ambient pressure). The
// caller sets error when runSimulation raises, and stopped when it returns
// false.
class SummaryRecorder final : public RunObserver {
public:
    void onStart(const RunInputs& inputs, const Tcondotto& duct) override;
    void onStep(const StepView& view) override;
    void onWarning(int step, WarningKind kind, int mesh) override;
    void onEnd(int records) override;

    RunSummary summary;

private:
    void notePeriod(const StepView& view);
    double cyclePeak_[2] = {0, 0};  // the peaks of the cycle under way
};
