// Calibration on synthetic measurements with a known answer: the first
// sensor's trace of a run with friction 0.0075 and cd_in 0.85, written as
// gauge kPa with Gaussian noise (sigma 0.3 kPa, fixed seed) and delayed by
// 0.3 ms, fitted from friction 0.006 and cd_in 1 with the delay beside them.
#include <cmath>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "analysis/measured_trace.h"
#include "analysis/trace_recorder.h"
#include "numeric/errors.h"
#include "sweep/calibration.h"
#include "sweep/sweep_runner.h"

namespace {

constexpr double truthFriction = 0.0075, truthCdIn = 0.85;
constexpr double delay = 0.3e-3;      // [s]
constexpr double noiseKpa = 0.3;      // [kPa]

// Normal deviates by Box-Muller on a 64-bit linear congruential generator:
// the same numbers with every standard library.
class Noise {
public:
    double next() {
        const double u1 = uniform(), u2 = uniform();
        return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * 3.141592653589793 * u2);
    }

private:
    double uniform() {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return (static_cast<double>(state_ >> 11) + 0.5) / 9007199254740992.0;  // (0, 1)
    }
    std::uint64_t state_ = 20261226;
};

RunInputs truthInputs() {
    RunInputs in;
    in.resultFile.clear();
    in.model.friction = truthFriction;
    in.model.cdIn = truthCdIn;
    return in;
}

// The measured CSV: "t [ms]", "p1 [kPa]" gauge to referenceKpa.
std::string measuredCsv(double referenceKpa) {
    RunHistory h;
    TraceRecorder recorder(h, false);
    RunObserver* const observers[] = {&recorder};
    const RunSummary s = runCase(truthInputs(), observers);
    EXPECT_EQ(s.error, "");
    Noise noise;
    std::string csv = "t [ms],p1 [kPa]\n";
    char line[96];
    for (int k = 0; k < h.steps; ++k) {
        const double kpa = h.sensor1[k] * 101.325 - referenceKpa + noiseKpa * noise.next();
        std::snprintf(line, sizeof line, "%.17g,%.17g\n", (h.time[k] + delay) * 1e3, kpa);
        csv += line;
    }
    return csv;
}

std::vector<MeasuredMatch> measured(double referenceKpa) {
    MeasuredOptions o;
    o.gauge = true;
    o.referencePa = referenceKpa * 1e3;
    return matchBySensorName(parseMeasuredTraces(measuredCsv(referenceKpa), o));
}

CalibrationOptions fitOptions() {
    CalibrationOptions o;
    o.fit = {{"friction", 0.003, 0.012, 0.006}, {"cd_in", 0.5, 1.2, 1.0}, {"shift_ms", -1.0, 1.0}};
    o.threads = 4;
    return o;
}

const CalibrationResult& fitAtStandardReference() {
    static const CalibrationResult r = calibrate(RunInputs{}, measured(101.325), fitOptions());
    return r;
}

TEST(Calibration, RecoversFrictionDischargeAndDelayFromNoisyGaugeTrace) {
    const CalibrationResult& r = fitAtStandardReference();
    ASSERT_EQ(r.fitted.size(), 3u);
    EXPECT_EQ(r.fitted[0].key, "friction");
    EXPECT_NEAR(r.fitted[0].value, truthFriction, 0.03 * truthFriction);
    EXPECT_NEAR(r.fitted[1].value, truthCdIn, 0.02 * truthCdIn);
    EXPECT_NEAR(r.fitted[2].value, delay * 1e3, 0.01);  // [ms], a third of a step
    // The residual is the noise: 0.3 kPa = 0.00296 atm.
    EXPECT_NEAR(r.residualRms, noiseKpa / 101.325, 0.1 * noiseKpa / 101.325);
    // Each uncertainty is finite, positive and covers the error of the fit
    // within three standard deviations.
    const double truth[] = {truthFriction, truthCdIn, delay * 1e3};
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(r.fitted[k].key);
        EXPECT_GT(r.fitted[k].uncertainty, 0.0);
        EXPECT_LT(std::abs(r.fitted[k].value - truth[k]), 3 * r.fitted[k].uncertainty + 1e-3 * truth[k]);
    }
    EXPECT_EQ(r.inputs.model.friction, r.fitted[0].value);
    EXPECT_FALSE(r.search.evaluations.empty());
}

// The same absolute pressures written relative to 100 kPa instead of
// 101.325 kPa: the reader adds each reference, and the fit is the same.
TEST(Calibration, GaugeReferenceOfTheTraceDoesNotChangeTheFit) {
    const CalibrationResult& standard = fitAtStandardReference();
    const CalibrationResult other = calibrate(RunInputs{}, measured(100.0), fitOptions());
    ASSERT_EQ(other.fitted.size(), standard.fitted.size());
    for (std::size_t k = 0; k < other.fitted.size(); ++k) {
        SCOPED_TRACE(other.fitted[k].key);
        EXPECT_NEAR(other.fitted[k].value, standard.fitted[k].value, 1e-6 * std::abs(standard.fitted[k].value) + 1e-9);
    }
    EXPECT_NEAR(other.residualRms, standard.residualRms, 1e-9);
}

TEST(Calibration, RefusesBadFitsBeforeAnyRun) {
    const std::vector<MeasuredMatch> traces = measured(101.325);
    std::vector<MeasuredMatch> late = traces;
    for (double& t : late[0].trace.time) t += 1.0;  // a second after the run's 69 ms
    struct Case {
        const char* what;
        std::vector<OptimiseVariable> fit;
        const std::vector<MeasuredMatch>* traces;
        const char* says;
    };
    const Case cases[] = {
        {"only the shift", {{"shift_ms", -1, 1}}, &traces, "almeno un ingresso"},
        {"shift reversed", {{"friction", 0.003, 0.012}, {"shift_ms", 1, -1}}, &traces, "shift_ms"},
        {"not an input key", {{"attrito", 0.003, 0.012}}, &traces, "non è una chiave"},
        {"no overlap", {{"friction", 0.003, 0.012}, {"shift_ms", -1, 1}}, &late, "non si sovrappone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CalibrationOptions o;
        o.fit = c.fit;
        int evaluations = 0;
        o.onEvaluation = [&](const OptimiseEvaluation&, const OptimiseEvaluation&) { ++evaluations; };
        try {
            calibrate(RunInputs{}, *c.traces, o);
            ADD_FAILURE() << "accepted";
        } catch (const InputError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
        EXPECT_EQ(evaluations, 0);
    }
}

} // namespace
