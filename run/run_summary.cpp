// The summary of a run, gathered step by step.
#include "run/run_summary.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "duct/condotto.h"
#include "run/plenum.h"

namespace {

constexpr double none = std::numeric_limits<double>::quiet_NaN();

// The front threshold a + 0.05 (p - a) of a run at plenum pressure ratio p
// into the ambient a (1 + 0.05 (p - 1) at the default ambient).
double frontThreshold(double p, double a) { return a + 0.05 * (p - a); }

// value has reached the threshold: >= going up (p >= a), <= going down.
bool reachesFront(double value, double threshold, bool downward) {
    return downward ? value <= threshold : value >= threshold;
}

// A plenum at the ambient pressure sends no front: its threshold is the
// ambient itself, which every trace holds from the start.
bool sendsFront(double p, double a) { return p != a; }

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

double frontArrivalTime(const double* times, const double* values, int n, double p, double ambient) {
    const double threshold = frontThreshold(p, ambient);
    const bool downward = p < ambient;
    if (!sendsFront(p, ambient)) return none;
    for (int i = 0; i < n; ++i)
        if (reachesFront(values[i], threshold, downward)) return times[i];
    return none;
}

void SummaryRecorder::onStart(const RunInputs& inputs, const Tcondotto& duct) {
    summary = RunSummary{};
    summary.inputs = inputs;
    summary.meshes = duct.nMesh;
    const Plenum plenum = startPlenum(inputs.gasFlag, inputs.volume, inputs.pressure, inputs.model.plenumTemperature);
    summary.plenumPressure = plenum.pressure;
    summary.plenumTemperature = plenum.temperature;
    summary.plenumMass = plenum.mass;
    summary.plenumPurity = plenum.purity;
    summary.valveMass = 0;
    if (inputs.model.period > 0) {  // every cycle's place before the first step
        const double cycles = std::ceil(stepCountOf(inputs) * inputs.model.dt / inputs.model.period) + 1;
        for (std::vector<double>& peaks : summary.cyclePeaks)
            peaks.reserve(static_cast<std::size_t>(inputs.model.cycles > 0 ? std::min(cycles, inputs.model.cycles) : cycles));
    }
}

void SummaryRecorder::onStep(const StepView& view) {
    summary.records = view.step;
    summary.plenumPressure = view.plenum->pressure;
    summary.plenumTemperature = view.plenum->temperature;
    summary.plenumMass = view.plenum->mass;
    summary.plenumPurity = view.plenum->purity;
    summary.valveMass += view.valveMass;
    const double ambient = summary.inputs.model.ambientPressure;
    const double threshold = frontThreshold(summary.inputs.pressure, ambient);
    const bool downward = summary.inputs.pressure < ambient;
    const bool front = sendsFront(summary.inputs.pressure, ambient);
    noteSensor(summary.sensors[0], view.sensor1, view.time, threshold, downward, front);
    noteSensor(summary.sensors[1], view.sensor2, view.time, threshold, downward, front);
    notePeriod(view);
}

// Each cycle's peaks: the largest value of the steps whose end times lie in
// (c T, (c + 1) T], kept once the cycle's last step has run.
void SummaryRecorder::notePeriod(const StepView& view) {
    const RunModel& model = summary.inputs.model;
    if (!(model.period > 0)) return;
    const double dt = model.dt;
    const auto cycleOf = [&](int k) { return static_cast<long long>(std::floor((k - 1) * dt / model.period)); };
    const long long cycle = cycleOf(view.step);
    if (model.cycles > 0 && cycle >= model.cycles) return;
    const double values[2] = {view.sensor1, view.sensor2};
    for (int s = 0; s < 2; ++s) cyclePeak_[s] = view.step == 1 || cycle != cycleOf(view.step - 1)
                                                    ? values[s]
                                                    : std::max(cyclePeak_[s], values[s]);
    if (cycleOf(view.step + 1) != cycle)
        for (int s = 0; s < 2; ++s) summary.cyclePeaks[s].push_back(cyclePeak_[s]);
}

void SummaryRecorder::onWarning(int, WarningKind kind, int) { ++summary.warnings[static_cast<int>(kind)]; }

void SummaryRecorder::onEnd(int records) { summary.records = records; }
