// The amplitude spectrum against traces whose spectrum is known, and the
// default duct's ringing against its quarter-wave resonances.
#include "analysis/spectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "duct/condotto.h"
#include "numeric/errors.h"
#include "run/run_simulation.h"
#include "tests/analysis/run_fixture.h"

namespace {

std::vector<double> sines(int n, double dt, std::initializer_list<std::array<double, 2>> parts, double mean) {
    std::vector<double> x(static_cast<std::size_t>(n), mean);
    for (int i = 0; i < n; ++i)
        for (const auto& [f, a] : parts) x[static_cast<std::size_t>(i)] += a * std::sin(2.0 * std::numbers::pi * f * i * dt);
    return x;
}

} // namespace

// A sine on a bin reads its amplitude there with either window; between two
// bins the Hann peak's interpolation still gives its frequency and amplitude.
// Two sines 40 bins apart are told apart, each with its own amplitude.
TEST(Spectrum, SinesOfKnownFrequencyAndAmplitude) {
    const double dt = 1.0 / 36000.0;
    const int n = 36000;  // 1 s: bins of 1 Hz
    struct Case {
        double f, a;
        SpectrumWindow window;
        double fTol, aTol;  // [Hz], relative
    } cases[] = {
        {137.0, 0.02, SpectrumWindow::none, 1e-12, 1e-9},
        {137.0, 0.02, SpectrumWindow::hann, 1e-9, 1e-9},
        {137.3, 0.02, SpectrumWindow::hann, 2e-3, 2e-3},
        {137.5, 0.02, SpectrumWindow::hann, 2e-3, 2e-3},
        {1234.81, 3.0, SpectrumWindow::hann, 2e-3, 2e-3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.f);
        const std::vector<double> x = sines(n, dt, {{c.f, c.a}}, 1.01325);
        const Spectrum s = amplitudeSpectrum(x, dt, c.window);
        EXPECT_NEAR(s.binWidth, 1.0, 1e-12);
        ASSERT_EQ(s.amplitude.size(), static_cast<std::size_t>(n / 2 + 1));
        double mean = 0;
        for (double v : x) mean += v;
        EXPECT_NEAR(s.amplitude[0], mean / n, 1e-12);
        const std::vector<SpectrumPeak> peaks = spectrumPeaks(s, 3);
        ASSERT_FALSE(peaks.empty());
        EXPECT_NEAR(peaks[0].frequency, c.f, c.fTol);
        EXPECT_NEAR(peaks[0].amplitude, c.a, c.aTol * c.a);
    }
    const std::vector<double> two = sines(n, dt, {{100.0, 1.0}, {140.0, 0.25}}, 0.0);
    const std::vector<SpectrumPeak> peaks = spectrumPeaks(amplitudeSpectrum(two, dt), 5, 0.1);
    ASSERT_EQ(peaks.size(), 2u);
    EXPECT_NEAR(peaks[0].frequency, 100.0, 1e-9);
    EXPECT_NEAR(peaks[0].amplitude, 1.0, 1e-9);
    EXPECT_NEAR(peaks[1].frequency, 140.0, 1e-9);
    EXPECT_NEAR(peaks[1].amplitude, 0.25, 1e-9);
}

TEST(Spectrum, RefusesTracesItCannotTransform) {
    const std::vector<double> one{1.0}, withNan{1.0, std::nan(""), 1.0};
    const std::vector<double> fine{1.0, 2.0, 3.0};
    EXPECT_THROW(amplitudeSpectrum(one, 1e-3), InputError);
    EXPECT_THROW(amplitudeSpectrum(withNan, 1e-3), InputError);
    EXPECT_THROW(amplitudeSpectrum(fine, 0.0), InputError);
    EXPECT_THROW(amplitudeSpectrum(fine, -1.0), InputError);
    EXPECT_NO_THROW(amplitudeSpectrum(fine, 1e-3));
}

TEST(Spectrum, ResonancesOfTheTwoKindsOfDuct) {
    const std::vector<double> oc = resonanceFrequencies(340.0, 5.0, DuctEnds::openClosed, 100.0);
    ASSERT_EQ(oc.size(), 3u);
    EXPECT_DOUBLE_EQ(oc[0], 17.0);
    EXPECT_DOUBLE_EQ(oc[1], 51.0);
    EXPECT_DOUBLE_EQ(oc[2], 85.0);
    const std::vector<double> oo = resonanceFrequencies(340.0, 5.0, DuctEnds::openOpen, 100.0);
    ASSERT_EQ(oo.size(), 2u);
    EXPECT_DOUBLE_EQ(oo[0], 34.0);
    EXPECT_DOUBLE_EQ(oo[1], 68.0);
    EXPECT_TRUE(resonanceFrequencies(std::nan(""), 5.0, DuctEnds::openOpen, 100.0).empty());
}

namespace {

// The first sensor's pressure and the duct's sound travel time of every
// step, without keeping the whole field.
class RingRecorder final : public RunObserver {
public:
    void onStart(const RunInputs&, const Tcondotto& duct) override {
        temperature.resize(static_cast<std::size_t>(duct.nMesh));
        purity.resize(temperature.size());
    }
    void onStep(const StepView& v) override {
        sensor.push_back(v.sensor1);
        for (int i = 1; i <= v.duct->nMesh; ++i) {
            temperature[static_cast<std::size_t>(i - 1)] = static_cast<float>(v.duct->mesh[i].temperature);
            purity[static_cast<std::size_t>(i - 1)] = static_cast<float>(v.duct->mesh[i].purity);
        }
        travel += soundTravelTime(temperature, purity, v.duct->dx);
        length = v.duct->dx * v.duct->nMesh;
    }
    std::vector<double> sensor;
    std::vector<float> temperature, purity;
    double travel = 0, length = 0;
};

} // namespace

// After the valve shuts, the default 5 m duct rings as a pipe closed at the
// valve and open at the far end: its first peaks at a/(4L) (2n - 1), with a
// the speed its gas's travel time gives, within one bin of a 1 s run. (The
// peaks fall below a/(4L) (2n - 1) by 0.1 % at n = 1 and 1.1 % at n = 3: the
// hot gas near the valve makes the modes of a stratified duct, not of one
// speed of sound.)
TEST(Spectrum, TheDefaultDuctRingsAtItsQuarterWaveResonances) {
    RunInputs inputs;
    inputs.model.steps = 36000;
    RingRecorder ring;
    RunObserver* const observers[] = {&ring};
    runSimulation(inputs, RunOptions{.observers = observers});
    ASSERT_EQ(ring.sensor.size(), 36000u);
    const double a = ring.length / (ring.travel / static_cast<double>(ring.sensor.size()));
    const Spectrum s = amplitudeSpectrum(ring.sensor, inputs.model.dt);
    const std::vector<double> expected = resonanceFrequencies(a, ring.length, DuctEnds::openClosed, 130.0);
    ASSERT_GE(expected.size(), 3u);
    std::vector<SpectrumPeak> peaks = spectrumPeaks(s, 40, 0.001);
    for (std::size_t n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        double nearest = 1e9;
        for (const SpectrumPeak& p : peaks)
            if (std::abs(p.frequency - expected[n]) < std::abs(nearest - expected[n])) nearest = p.frequency;
        EXPECT_NEAR(nearest, expected[n], s.binWidth);
    }
}

// The speed of sound of the default run's duct from its temperatures (the
// run's own history) and from the wave travel (its text file) agree within
// the gas's motion (the wave travel gives a + |u|, 5 % above a in the
// default run's first 70 ms, while the gas still flows); both above the
// ambient air's 343 m/s, as the hot plenum gas fills the duct's first part.
TEST(Spectrum, TheDuctsSpeedOfSoundFromEitherHistory) {
    const DefaultRun& run = defaultRun();
    const double recorded = meanSoundSpeed(run.recorded, 0, run.recorded.steps - 1);
    const double read = meanSoundSpeed(run.read, 0, run.read.steps - 1);
    EXPECT_GT(recorded, 350.0);
    EXPECT_GT(read, recorded);
    EXPECT_LT(read, 1.06 * recorded);
    const Spectrum fromFile = historySpectrum(run.read, SpectrumSource{2, 0});
    const Spectrum fromRun = historySpectrum(run.recorded, SpectrumSource{2, 0});
    ASSERT_EQ(fromFile.amplitude.size(), fromRun.amplitude.size());
    EXPECT_NEAR(fromFile.amplitude[3], fromRun.amplitude[3], 1e-5);  // the file's 5 decimals
}
