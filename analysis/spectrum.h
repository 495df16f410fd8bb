// The amplitude spectrum of a trace sampled at equal steps (a sensor's or a
// probe's pressure against time), its peaks, and the acoustic resonances of
// a duct to mark on it.
#pragma once

#include <span>
#include <vector>

struct RunHistory;

enum class SpectrumWindow {
    hann,  // periodic Hann window: leakage falls off fast, peaks interpolated between bins
    none,  // rectangular: exact bins for a whole number of periods only
};

// Single-sided amplitude spectrum: amplitude[k] at frequency[k] = k binWidth,
// k = 0 .. N/2, binWidth = 1/(N dt). A sine of amplitude A at a bin's
// frequency reads A there; amplitude[0] is the trace's mean (the mean is
// taken out before the window, so that its leakage does not cover the lowest
// frequencies).
struct Spectrum {
    double binWidth = 0;             // [Hz]
    SpectrumWindow window = SpectrumWindow::hann;
    std::vector<double> frequency;   // [Hz]
    std::vector<double> amplitude;   // in the trace's unit
};

// The spectrum of trace (N >= 2 samples, every one finite) sampled every dt
// [s] > 0. InputError otherwise.
Spectrum amplitudeSpectrum(std::span<const double> trace, double dt, SpectrumWindow window = SpectrumWindow::hann);

struct SpectrumPeak {
    double frequency;  // [Hz]
    double amplitude;  // in the trace's unit
};

// The local maxima of the spectrum above bin 0 whose amplitude is at least
// minFraction of the highest, the highest first, at most `most` of them.
// With the Hann window each is interpolated between its bins (Grandke's
// ratio of the two highest bins, exact for one sine), so frequency and
// amplitude do not depend on where the sine falls between two bins;
// without a window the bin's own values.
std::vector<SpectrumPeak> spectrumPeaks(const Spectrum& spectrum, int most = 10, double minFraction = 0.05);

enum class DuctEnds {
    openClosed,  // one end open, the other closed: f_n = a/(4L) (2n - 1)
    openOpen,    // both ends open (or both closed):  f_n = a/(2L) n
};

// The duct's acoustic resonances up to upTo [Hz], for a speed of sound a
// [m/s] and a length L [m] (no end correction: about 0.6 radii at an open
// end, 0.2 % of the default duct).
std::vector<double> resonanceFrequencies(double a, double length, DuctEnds ends, double upTo);

// The time sound takes to cross the duct [s]: sum over meshes of dx / a_i
// with a_i = sqrt(gamma R T_i) of the mesh's mixture (mixtureLaw of its
// purity). One sum over the meshes' temperatures [K] and purities.
double soundTravelTime(std::span<const float> temperature, std::span<const float> purity, double dx);

// The duct's speed of sound for its resonances [m/s]: its length over the
// mean of soundTravelTime over records first..last (0-based, inclusive), so
// that a duct of hot and cold gas rings as its travel time says. A history
// without temperature (read from a text result file) takes the speed of the
// faster characteristic, a + |u|, from its wave travel (a little high where
// the gas moves); one without either, the speed of air at the run's ambient
// temperature, or NaN when that is not known either.
double meanSoundSpeed(const RunHistory& history, int first, int last);

// Which trace of a history: a sensor (1 or 2), or the pressure at a position
// along the duct (a probe, RunHistory::traceAt).
struct SpectrumSource {
    int sensor = 1;    // 1, 2; 0: the position
    double xMm = 0;    // [mm], with sensor 0
};

// The spectrum of that trace over the whole run (its records at equal steps
// of the history's time line). InputError for a history of fewer than two
// records or a trace it does not hold.
Spectrum historySpectrum(const RunHistory& history, SpectrumSource source,
                         SpectrumWindow window = SpectrumWindow::hann);
