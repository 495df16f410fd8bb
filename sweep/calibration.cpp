#include "sweep/calibration.h"

#include <algorithm>
#include <cmath>

#include "analysis/trace_recorder.h"
#include "numeric/errors.h"
#include "numeric/translation.h"
#include "sweep/sweep_runner.h"

namespace {

constexpr double none = OptimiseEvaluation::nan;
constexpr const char* shiftKey = "shift_ms";

// The model's traces of a run of inputs at the places of measured; empty
// when the run fails.
std::vector<Trace> modelTraces(const RunInputs& inputs, const std::vector<MeasuredMatch>& measured) {
    bool probes = false;
    for (const MeasuredMatch& m : measured) probes = probes || m.place.sensor == 0;
    RunHistory history;
    TraceRecorder recorder(history, probes);
    RunObserver* const observers[] = {&recorder};
    const RunSummary summary = runCase(inputs, observers);
    std::vector<Trace> traces;
    if (!summary.error.empty() || summary.stopped) return traces;
    for (const MeasuredMatch& m : measured) traces.push_back(traceOf(history, m.place));
    return traces;
}

// The samples (trace, index) whose model time t_j - d stays within the
// model's span for every shift in [d - e, d + e], and the residuals there.
struct SampleSet {
    std::vector<std::pair<std::size_t, std::size_t>> at;
};
SampleSet samplesAround(const std::vector<Trace>& models, const std::vector<MeasuredMatch>& measured, double d, double e) {
    SampleSet s;
    for (std::size_t i = 0; i < measured.size(); ++i) {
        const Trace& a = models[i];
        const Trace& b = measured[i].trace;
        if (a.time.empty()) continue;
        for (std::size_t j = 0; j < b.time.size(); ++j)
            if (b.time[j] - d - e >= a.time.front() && b.time[j] - d + e <= a.time.back()) s.at.push_back({i, j});
    }
    return s;
}
std::vector<double> residualsOf(const std::vector<Trace>& models, const std::vector<MeasuredMatch>& measured,
                                const SampleSet& s, double d) {
    std::vector<double> r;
    r.reserve(s.at.size());
    for (const auto& [i, j] : s.at) {
        const Trace& b = measured[i].trace;
        r.push_back(b.value[j] - traceValueAt(models[i], b.time[j] - d));
    }
    return r;
}

// Inverse of the symmetric positive definite p x p matrix a (row-major) by
// Cholesky, a = L L^T; false when a is not positive definite.
bool invertSpd(std::vector<double>& a, std::size_t p) {
    std::vector<double> l(p * p, 0.0);
    for (std::size_t i = 0; i < p; ++i)
        for (std::size_t j = 0; j <= i; ++j) {
            double sum = a[i * p + j];
            for (std::size_t k = 0; k < j; ++k) sum -= l[i * p + k] * l[j * p + k];
            if (i == j) {
                if (!(sum > 0)) return false;
                l[i * p + i] = std::sqrt(sum);
            } else {
                l[i * p + j] = sum / l[j * p + j];
            }
        }
    // Columns of a^-1: solve L L^T x = e_c.
    std::vector<double> inv(p * p);
    for (std::size_t c = 0; c < p; ++c) {
        std::vector<double> y(p);
        for (std::size_t i = 0; i < p; ++i) {
            double sum = i == c ? 1.0 : 0.0;
            for (std::size_t k = 0; k < i; ++k) sum -= l[i * p + k] * y[k];
            y[i] = sum / l[i * p + i];
        }
        for (std::size_t i = p; i-- > 0;) {
            double sum = y[i];
            for (std::size_t k = i + 1; k < p; ++k) sum -= l[k * p + i] * inv[k * p + c];
            inv[i * p + c] = sum / l[i * p + i];
        }
    }
    a = inv;
    return true;
}

} // namespace

std::vector<MeasuredMatch> matchBySensorName(const std::vector<Trace>& traces) {
    std::vector<MeasuredMatch> out;
    for (const Trace& t : traces) out.push_back({t, TracePlace{sensorNamedBy(t.name).value_or(1), 0, {}}});
    return out;
}

CalibrationResult calibrate(const RunInputs& base, const std::vector<MeasuredMatch>& measured,
                            const CalibrationOptions& options) {
    if (measured.empty())
        throw InputError(coreText("calibra", "La calibrazione vuole almeno una traccia misurata."));
    std::vector<OptimiseVariable> inputs;
    const OptimiseVariable* shift = nullptr;
    for (const OptimiseVariable& v : options.fit) {
        if (v.key == shiftKey) {
            if (!(std::isfinite(v.low) && std::isfinite(v.high) && v.low < v.high))
                throw InputError(fillText(coreText("calibra", "Ritardo (shift_ms): i limiti da %1 a %2 ms non vanno "
                                                              "bene; il primo deve essere minore del secondo."),
                                          {std::to_string(v.low), std::to_string(v.high)}),
                                 shiftKey);
            shift = &v;
        } else {
            inputs.push_back(v);
        }
    }
    if (inputs.empty())
        throw InputError(coreText("calibra", "La calibrazione vuole almeno un ingresso da adattare (per esempio "
                                             "friction o cd_in) oltre al ritardo."));
    Objective rms;
    rms.kind = ObjectiveKind::rmsDifference;
    rms.measured = measured;
    if (shift) {
        rms.shift = ShiftMode::fitted;
        rms.shiftLow = shift->low / 1e3;
        rms.shiftHigh = shift->high / 1e3;
    }
    const std::vector<const InputKey*> keys = checkVariables(base, inputs);
    checkMeasuredOverlap(rms, base);

    OptimiseOptions search;
    search.goal = OptimiseGoal::minimise;
    search.method = options.method;
    search.maxEvaluations = options.maxEvaluations;
    search.tolerance = options.tolerance;
    search.starts = options.starts;
    search.threads = options.threads;
    search.stopRequest = options.stopRequest;
    search.onEvaluation = options.onEvaluation;

    CalibrationResult result;
    result.search = optimiseInputs(base, rms, inputs, search);

    // The fitted values: the best evaluation's, else the starts.
    std::vector<double> best;
    if (result.search.best) {
        const OptimiseEvaluation& e = result.search.evaluations[*result.search.best];
        best = e.values;
        result.residualRms = e.objective;
        result.shift = std::isnan(e.shift) ? 0.0 : e.shift;
    } else {
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            const double own = inputValue(base, *keys[i]);
            best.push_back(!std::isnan(inputs[i].start) ? inputs[i].start
                           : own >= inputs[i].low && own <= inputs[i].high ? own
                                                                            : (inputs[i].low + inputs[i].high) / 2);
        }
    }
    result.inputs = inputsWith(base, keys, best);
    result.inputs.resultFile = base.resultFile;
    const auto fittedValues = [&](const std::vector<double>& sigma) {
        result.fitted.clear();
        std::size_t k = 0;
        for (const OptimiseVariable& v : options.fit) {
            if (v.key == shiftKey) {
                result.fitted.push_back({shiftKey, result.shift * 1e3, sigma.empty() ? none : sigma.back() * 1e3});
            } else {
                result.fitted.push_back({v.key, best[k], sigma.empty() ? none : sigma[k]});
                ++k;
            }
        }
    };
    fittedValues({});
    if (!result.search.best || result.search.stopped) return result;

    // The Jacobian by central differences: the best run and two runs per
    // input, in parallel.
    const std::size_t p = inputs.size();
    std::vector<std::vector<double>> points(1 + 2 * p, best);
    std::vector<double> steps(p);
    for (std::size_t k = 0; k < p; ++k) {
        const double h = 0.01 * (inputs[k].high - inputs[k].low);
        const double up = std::min(best[k] + h, inputs[k].high), down = std::max(best[k] - h, inputs[k].low);
        points[1 + 2 * k][k] = up;
        points[2 + 2 * k][k] = down;
        steps[k] = up - down;
    }
    std::vector<std::vector<Trace>> models(points.size());
    parallelFor(points.size(), options.threads > 0 ? options.threads : defaultThreads(),
                [&](std::size_t i) { models[i] = modelTraces(inputsWith(base, keys, points[i]), measured); });
    for (const auto& m : models)
        if (m.empty() || !(steps[0] > 0)) return result;
    double step = 0;  // the model's record step [s], for the shift's column
    for (const Trace& t : models[0])
        if (t.time.size() >= 2) step = (t.time.back() - t.time.front()) / static_cast<double>(t.time.size() - 1);
    const double e = shift ? step : 0.0;
    const SampleSet samples = samplesAround(models[0], measured, result.shift, e);
    const std::vector<double> r0 = residualsOf(models[0], measured, samples, result.shift);
    const std::size_t q = p + (shift ? 1 : 0);
    const std::size_t m = r0.size();
    result.samples = static_cast<int>(m);
    if (m <= q) return result;
    std::vector<std::vector<double>> columns(q);
    for (std::size_t k = 0; k < p; ++k) {
        const std::vector<double> up = residualsOf(models[1 + 2 * k], measured, samples, result.shift);
        const std::vector<double> down = residualsOf(models[2 + 2 * k], measured, samples, result.shift);
        columns[k].resize(m);
        for (std::size_t j = 0; j < m; ++j) columns[k][j] = (up[j] - down[j]) / steps[k];
    }
    if (shift) {
        const std::vector<double> up = residualsOf(models[0], measured, samples, result.shift + e);
        const std::vector<double> down = residualsOf(models[0], measured, samples, result.shift - e);
        columns[p].resize(m);
        for (std::size_t j = 0; j < m; ++j) columns[p][j] = (up[j] - down[j]) / (2 * e);
    }
    double sum2 = 0;
    for (const double r : r0) sum2 += r * r;
    const double variance = sum2 / static_cast<double>(m - q);  // s^2
    std::vector<double> jtj(q * q, 0.0);
    for (std::size_t a = 0; a < q; ++a)
        for (std::size_t b = 0; b <= a; ++b) {
            double s = 0;
            for (std::size_t j = 0; j < m; ++j) s += columns[a][j] * columns[b][j];
            jtj[a * q + b] = jtj[b * q + a] = s;
        }
    if (!invertSpd(jtj, q)) return result;
    std::vector<double> sigma(q);
    for (std::size_t k = 0; k < q; ++k) sigma[k] = std::sqrt(variance * jtj[k * q + k]);
    fittedValues(sigma);
    return result;
}
