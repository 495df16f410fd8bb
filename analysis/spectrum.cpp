// The amplitude spectrum of a trace by the discrete Fourier transform (KISS
// FFT's double-precision template, any length), its peaks and a duct's
// quarter- and half-wave resonances.
//
// With N samples x_n, window w_n and X_k = sum_n w_n (x_n - mean) e^(-2 pi i k n / N),
// a sine A sin(2 pi f t) at f = k/(N dt) gives |X_k| = A/2 sum_n w_n, so the
// single-sided amplitude is 2 |X_k| / sum_n w_n (|X_k| / sum_n w_n at k = 0
// and at k = N/2 for even N, where the frequency has no mirror).
#include "analysis/spectrum.h"

#include <kissfft/kissfft.hh>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <string>
#include <numbers>

#include "duct/gas.h"
#include "numeric/errors.h"
#include "numeric/translation.h"
#include "run/run_history.h"

namespace {

// Hann window's amplitude response at delta bins from a sine, relative to
// its centre: sinc(delta) / (1 - delta^2), sinc(d) = sin(pi d)/(pi d)
// (for the periodic window of N points, N large).
double hannResponse(double delta) {
    if (std::abs(delta) < 1e-12) return 1.0;
    const double pd = std::numbers::pi * delta;
    return std::sin(pd) / pd / (1.0 - delta * delta);
}

// A position as the messages show it: up to 6 significant digits.
std::string shortText(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
}

} // namespace

Spectrum amplitudeSpectrum(std::span<const double> trace, double dt, SpectrumWindow window) {
    const std::size_t n = trace.size();
    if (n < 2)
        throw InputError(coreText("spettro", "Lo spettro vuole una traccia di almeno 2 campioni."));
    if (!(dt > 0.0) || !std::isfinite(dt))
        throw InputError(coreText("spettro", "Lo spettro vuole un passo di campionamento maggiore di zero."));
    double mean = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!std::isfinite(trace[i]))
            throw InputError(fillText(coreText("spettro", "La traccia ha un valore non finito al campione %1."),
                                      {std::to_string(i + 1)}));
        mean += trace[i];
    }
    mean /= static_cast<double>(n);

    // Periodic Hann: w_n = (1 - cos(2 pi n / N)) / 2, sum N/2.
    std::vector<std::complex<double>> in(n), out(n);
    double weight = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double w = window == SpectrumWindow::hann
                             ? 0.5 * (1.0 - std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n)))
                             : 1.0;
        weight += w;
        in[i] = w * (trace[i] - mean);
    }
    const kissfft<double> fft(n, false);
    fft.transform(in.data(), out.data());

    Spectrum s;
    s.window = window;
    s.binWidth = 1.0 / (static_cast<double>(n) * dt);
    const std::size_t bins = n / 2 + 1;
    s.frequency.resize(bins);
    s.amplitude.resize(bins);
    for (std::size_t k = 0; k < bins; ++k) {
        s.frequency[k] = static_cast<double>(k) * s.binWidth;
        const bool mirrored = k > 0 && 2 * k != n;
        s.amplitude[k] = (mirrored ? 2.0 : 1.0) * std::abs(out[k]) / weight;
    }
    s.amplitude[0] = mean;
    return s;
}

std::vector<SpectrumPeak> spectrumPeaks(const Spectrum& spectrum, int most, double minFraction) {
    const std::vector<double>& a = spectrum.amplitude;
    std::vector<SpectrumPeak> peaks;
    if (a.size() < 3 || most <= 0) return peaks;
    double highest = 0.0;
    for (std::size_t k = 1; k < a.size(); ++k) highest = std::max(highest, a[k]);
    if (!(highest > 0.0)) return peaks;
    for (std::size_t k = 1; k + 1 < a.size(); ++k) {
        if (!(a[k] > a[k - 1] && a[k] >= a[k + 1]) || a[k] < minFraction * highest) continue;
        SpectrumPeak p{spectrum.frequency[k], a[k]};
        if (spectrum.window == SpectrumWindow::hann) {
            // Grandke: with alpha the ratio of the higher neighbour to the
            // peak bin, the sine lies delta = (2 alpha - 1)/(alpha + 1) bins
            // towards that neighbour (T. Grandke, "Interpolation algorithms
            // for discrete Fourier transforms of weighted signals", IEEE
            // Trans. Instrum. Meas. 32 (1983) 350-355); its amplitude is the
            // bin's over the window's response there.
            const bool right = a[k + 1] >= a[k - 1];
            const double alpha = (right ? a[k + 1] : a[k - 1]) / a[k];
            const double delta = std::clamp((2.0 * alpha - 1.0) / (alpha + 1.0), 0.0, 0.5);
            p.frequency += (right ? delta : -delta) * spectrum.binWidth;
            p.amplitude = a[k] / hannResponse(delta);
        }
        peaks.push_back(p);
    }
    std::stable_sort(peaks.begin(), peaks.end(),
                     [](const SpectrumPeak& x, const SpectrumPeak& y) { return x.amplitude > y.amplitude; });
    if (peaks.size() > static_cast<std::size_t>(most)) peaks.resize(static_cast<std::size_t>(most));
    return peaks;
}

std::vector<double> resonanceFrequencies(double a, double length, DuctEnds ends, double upTo) {
    std::vector<double> f;
    if (!(a > 0.0) || !(length > 0.0) || !std::isfinite(a) || !std::isfinite(length)) return f;
    for (int n = 1;; ++n) {
        const double fn = ends == DuctEnds::openClosed ? a / (4.0 * length) * (2.0 * n - 1.0) : a / (2.0 * length) * n;
        if (fn > upTo || n > 100000) break;
        f.push_back(fn);
    }
    return f;
}

double soundTravelTime(std::span<const float> temperature, std::span<const float> purity, double dx) {
    double t = 0.0;
    for (std::size_t i = 0; i < temperature.size(); ++i) {
        const double x = i < purity.size() ? static_cast<double>(purity[i]) : 1.0;
        const GasProperties gas = mixtureLaw(std::clamp(x, 0.0, 1.0));
        t += dx / std::sqrt(gas.gamma * gas.gasR * static_cast<double>(temperature[i]));
    }
    return t;
}

double meanSoundSpeed(const RunHistory& history, int first, int last) {
    const double length = history.dx * history.nMesh;
    first = std::max(first, 0);
    last = std::min(last, history.steps - 1);
    if (history.has(Quantity::temperature) && first <= last && length > 0.0) {
        const bool purity = history.has(Quantity::purity);
        double sum = 0.0;
        for (int k = first; k <= last; ++k)
            sum += soundTravelTime(history.profile(Quantity::temperature, k),
                                   purity ? history.profile(Quantity::purity, k) : std::span<const float>{},
                                   history.dx);
        return length / (sum / (last - first + 1));
    }
    // A text result file holds the distance the faster characteristic
    // travels in a step, (a + |u|) dt [mm]: where the gas is nearly at rest
    // (a duct ringing after the valve shut), a by its travel time.
    if (history.has(Quantity::waveTravel) && first <= last && length > 0.0 && history.steps >= 2) {
        const double dt = (history.time[static_cast<std::size_t>(history.steps) - 1] - history.time[0]) / (history.steps - 1);
        double sum = 0.0;
        for (int k = first; k <= last; ++k)
            for (const float travel : history.profile(Quantity::waveTravel, k))
                sum += history.dx / (static_cast<double>(travel) / 1000.0 / dt);
        return length / (sum / (last - first + 1));
    }
    const double t = history.inputs.model.ambientTemperature;
    if (!(t > 0.0) || !std::isfinite(t)) return std::nan("");
    const GasProperties air = mixtureLaw(1.0);
    return std::sqrt(air.gamma * air.gasR * t);
}

Spectrum historySpectrum(const RunHistory& history, SpectrumSource source, SpectrumWindow window) {
    if (history.steps < 2 || history.time.size() < static_cast<std::size_t>(history.steps))
        throw InputError(coreText("spettro", "Lo spettro vuole una storia di almeno 2 record."));
    const double dt = (history.time[static_cast<std::size_t>(history.steps) - 1] - history.time[0]) / (history.steps - 1);
    std::vector<double> trace;
    if (source.sensor == 1 || source.sensor == 2) {
        const std::vector<double>& s = source.sensor == 1 ? history.sensor1 : history.sensor2;
        trace.assign(s.begin(), s.begin() + std::min<std::ptrdiff_t>(history.steps, static_cast<std::ptrdiff_t>(s.size())));
    } else {
        history.traceAt(Quantity::pressure, source.xMm, trace);
        if (!trace.empty() && std::isnan(trace[0]))
            throw InputError(fillText(coreText("spettro", "La storia non contiene la pressione a %1 mm: spettro non "
                                                          "disponibile."),
                                      {shortText(source.xMm)}));
    }
    return amplitudeSpectrum(trace, dt, window);
}
