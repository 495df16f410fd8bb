// The summary of a run, gathered step by step.
#include "run/run_summary.h"

#include <cmath>
#include <limits>

#include "duct/condotto.h"
#include "run/plenum.h"

namespace {

constexpr double none = std::numeric_limits<double>::quiet_NaN();

// The front threshold 1 + 0.05 (p - 1) of a run at plenum pressure ratio p.
double frontThreshold(double p) { return 1.0 + 0.05 * (p - 1.0); }

// value has reached the threshold: >= going up (p >= 1), <= going down.
bool reachesFront(double value, double threshold, bool downward) {
    return downward ? value <= threshold : value >= threshold;
}

// A plenum at the ambient pressure sends no front: its threshold is the
// ambient itself, which every trace holds from the start.
bool sendsFront(double p) { return p != 1.0; }

void noteSensor(SensorSummary& s, double value, double time, double threshold, bool downward, bool front) {
    if (std::isnan(s.peak) || value > s.peak) {
        s.peak = value;
        s.peakTime = time;
    }
    if (std::isnan(s.minimum) || value < s.minimum) {
        s.minimum = value;
        s.minimumTime = time;
    }
    if (front && std::isnan(s.arrivalTime) && reachesFront(value, threshold, downward)) s.arrivalTime = time;
}

} // namespace

long long RunSummary::warningCount() const {
    long long total = 0;
    for (const long long n : warnings) total += n;
    return total;
}

double frontArrivalTime(const double* times, const double* values, int n, double p) {
    const double threshold = frontThreshold(p);
    const bool downward = p < 1.0;
    if (!sendsFront(p)) return none;
    for (int i = 0; i < n; ++i)
        if (reachesFront(values[i], threshold, downward)) return times[i];
    return none;
}

void SummaryRecorder::onStart(const RunInputs& inputs, const Tcondotto& duct) {
    summary = RunSummary{};
    summary.inputs = inputs;
    summary.meshes = duct.nMesh;
    const Plenum plenum = startPlenum(inputs.gasFlag, inputs.volume, inputs.pressure);
    summary.plenumPressure = plenum.pressure;
    summary.plenumTemperature = plenum.temperature;
    summary.plenumMass = plenum.mass;
    summary.plenumPurity = plenum.purity;
    summary.valveMass = 0;
}

void SummaryRecorder::onStep(const StepView& view) {
    summary.records = view.step;
    summary.plenumPressure = view.plenum->pressure;
    summary.plenumTemperature = view.plenum->temperature;
    summary.plenumMass = view.plenum->mass;
    summary.plenumPurity = view.plenum->purity;
    summary.valveMass += view.valveMass;
    const double threshold = frontThreshold(summary.inputs.pressure);
    const bool downward = summary.inputs.pressure < 1.0;
    const bool front = sendsFront(summary.inputs.pressure);
    noteSensor(summary.sensors[0], view.sensor1, view.time, threshold, downward, front);
    noteSensor(summary.sensors[1], view.sensor2, view.time, threshold, downward, front);
}

void SummaryRecorder::onWarning(int, WarningKind kind, int) { ++summary.warnings[static_cast<int>(kind)]; }

void SummaryRecorder::onEnd(int records) { summary.records = records; }
