#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "duct/condotto.h"
#include "run/plenum.h"
#include "run/run_simulation.h"
#include "run/run_summary.h"

namespace {

// The sensor traces of a run, with the time line.
class Traces final : public RunObserver {
public:
    void onStart(const RunInputs&, const Tcondotto&) override {
        for (auto* v : {&time, &sensor1, &sensor2}) v->reserve(stepCount);
    }
    void onStep(const StepView& v) override {
        time.push_back(v.time);
        sensor1.push_back(v.sensor1);
        sensor2.push_back(v.sensor2);
    }
    std::vector<double> time, sensor1, sensor2;
};

// Index of the first largest (or smallest) value.
std::size_t firstExtreme(const std::vector<double>& v, bool largest) {
    std::size_t at = 0;
    for (std::size_t i = 1; i < v.size(); ++i)
        if (largest ? v[i] > v[at] : v[i] < v[at]) at = i;
    return at;
}

} // namespace

TEST(FrontArrival, FirstEntryThatReachesTheThreshold) {
    const double t[] = {1, 2, 3, 4, 5};
    struct Case { const char* what; double values[5]; double p, expected; double ambient = 1.0; };
    const Case cases[] = {
        {"upward, threshold 1.05 for p = 2", {1.0, 1.04, 1.06, 1.5, 2.0}, 2.0, 3},
        {"the threshold itself counts", {1.0, 1.05, 1.06, 1.5, 2.0}, 2.0, 2},
        {"a dip before does not count", {0.9, 1.0, 1.2, 1.0, 1.0}, 2.0, 3},
        {"downward, threshold 0.975 for p = 0.5", {1.0, 0.99, 0.97, 0.9, 0.6}, 0.5, 3},
        {"upward front of a low plenum ignored", {1.0, 1.1, 0.98, 0.97, 0.9}, 0.5, 4},
        {"never reached", {1.0, 1.01, 1.02, 1.01, 1.0}, 2.0, std::nan("")},
        {"no front from a plenum at the ambient", {1.0, 1.0, 1.001, 0.999, 1.0}, 1.0, std::nan("")},
        // Into an ambient a: the threshold a + 0.05 (p - a).
        {"upward, threshold 1.26 for p = 2.4 into 1.2", {1.2, 1.25, 1.26, 2.0, 2.4}, 2.4, 3, 1.2},
        {"downward, threshold 1.17 for p = 0.6 into 1.2", {1.2, 1.18, 1.17, 1.0, 0.6}, 0.6, 3, 1.2},
        {"no front from a plenum at an ambient of 1.2", {1.2, 1.2, 1.3, 1.1, 1.2}, 1.2, std::nan(""), 1.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double arrival = frontArrivalTime(t, c.values, 5, c.p, c.ambient);
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(arrival));
        else
            EXPECT_EQ(arrival, c.expected);
    }
    EXPECT_TRUE(std::isnan(frontArrivalTime(t, nullptr, 0, 2.0)));
}

// The summary of the default run agrees with the traces the run showed, and
// the valve's mass with the plenum's loss.
TEST(RunSummaryTest, DefaultRun) {
    RunInputs in;
    in.resultFile.clear();
    SummaryRecorder recorder;
    Traces traces;
    RunObserver* const observers[] = {&recorder, &traces};
    ASSERT_TRUE(runSimulation(in, RunOptions{.observers = observers}));
    const RunSummary& s = recorder.summary;
    EXPECT_EQ(s.inputs, in);
    EXPECT_EQ(s.records, 2500);
    EXPECT_EQ(s.meshes, 166);
    EXPECT_EQ(s.warningCount(), 0);
    EXPECT_TRUE(s.error.empty());
    EXPECT_NEAR(s.plenumPressure, 1.16387, 1e-5);  // as the headless command prints it
    EXPECT_NEAR(s.plenumTemperature, 662.144, 1e-3);
    EXPECT_EQ(s.plenumPurity, 1.0);
    const double initialMass = startPlenum(1, in.volume, in.pressure).mass;  // [kg]
    EXPECT_NEAR(s.valveMass, initialMass - s.plenumMass, 1e-18);
    EXPECT_GT(s.valveMass, 0.0);

    const std::vector<double>* values[] = {&traces.sensor1, &traces.sensor2};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i + 1);
        const std::vector<double>& v = *values[i];
        const SensorSummary& sensor = s.sensors[i];
        const std::size_t peak = firstExtreme(v, true), low = firstExtreme(v, false);
        EXPECT_EQ(sensor.peak, v[peak]);
        EXPECT_EQ(sensor.peakTime, traces.time[peak]);
        EXPECT_EQ(sensor.minimum, v[low]);
        EXPECT_EQ(sensor.minimumTime, traces.time[low]);
        EXPECT_EQ(sensor.arrivalTime, frontArrivalTime(traces.time.data(), v.data(), int(v.size()), in.pressure));
        EXPECT_GT(sensor.peak, 1.05);
        EXPECT_LT(sensor.minimum, 1.0);  // the expansion after the valve closes
    }
    // The front travels from mesh 3 to mesh 100 (97 dx) at about the speed
    // of sound of the ambient air, somewhat faster as a compression wave.
    const double distance = 97.0 * 5.0 / 166.0;  // [m]
    const double delay = s.sensors[1].arrivalTime - s.sensors[0].arrivalTime;
    EXPECT_GT(delay, 0.7 * distance / 343.1);
    EXPECT_LT(delay, 1.05 * distance / 343.1);
    EXPECT_LT(s.sensors[0].arrivalTime, s.sensors[0].peakTime);
}

// A run that fails keeps what it gathered up to the fault.
TEST(RunSummaryTest, FailedRun) {
    RunInputs in;
    in.pressure = 100.0;
    in.resultFile.clear();
    SummaryRecorder recorder;
    RunObserver* const observers[] = {&recorder};
    EXPECT_THROW(runSimulation(in, RunOptions{.observers = observers}), FloatError);
    const RunSummary& s = recorder.summary;
    EXPECT_EQ(s.records, 38);
    EXPECT_GT(s.warningCount(), 0);
    const auto count = [&](WarningKind kind) { return s.warnings[static_cast<int>(kind)]; };
    EXPECT_EQ(count(WarningKind::sonicFlow) + count(WarningKind::stepTooLong), s.warningCount());
    EXPECT_FALSE(std::isnan(s.sensors[0].arrivalTime));
}

// A plenum at the ambient pressure sends no front: no arrival at either
// sensor, though both traces sit on the threshold 1 from the start.
TEST(RunSummaryTest, NoArrivalFromAPlenumAtTheAmbient) {
    RunInputs in;
    in.pressure = 1.0;
    in.resultFile.clear();
    SummaryRecorder recorder;
    RunObserver* const observers[] = {&recorder};
    ASSERT_TRUE(runSimulation(in, RunOptions{.observers = observers}));
    for (const SensorSummary& sensor : recorder.summary.sensors) EXPECT_TRUE(std::isnan(sensor.arrivalTime));
}
