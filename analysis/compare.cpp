#include "analysis/compare.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "numeric/errors.h"
#include "numeric/translation.h"
#include "run/run_summary.h"

namespace {

// Linear interpolation of a trace at the times t0 + j h, j = 0..n-1, all
// within the trace's span; one merge pass over the trace's samples.
void resample(const Trace& tr, double t0, double h, int n, std::vector<double>& out) {
    out.resize(static_cast<std::size_t>(n));
    std::size_t i = 0;
    const std::size_t last = tr.time.size() - 1;
    for (int j = 0; j < n; ++j) {
        const double t = t0 + j * h;
        while (i + 1 < last && tr.time[i + 1] <= t) ++i;
        if (last == 0) {
            out[j] = tr.value[0];
            continue;
        }
        const double ta = tr.time[i], tb = tr.time[i + 1];
        const double w = std::clamp((t - ta) / (tb - ta), 0.0, 1.0);
        out[j] = (1.0 - w) * tr.value[i] + w * tr.value[i + 1];
    }
}

// Value of a trace at time t within its span (linear), from the sample
// index hint onward (times visited in increasing order).
double interpolateAt(const Trace& tr, double t, std::size_t& hint) {
    const std::size_t last = tr.time.size() - 1;
    while (hint + 1 < last && tr.time[hint + 1] <= t) ++hint;
    if (last == 0) return tr.value[0];
    const double ta = tr.time[hint], tb = tr.time[hint + 1];
    const double w = std::clamp((t - ta) / (tb - ta), 0.0, 1.0);
    return (1.0 - w) * tr.value[hint] + w * tr.value[hint + 1];  // exact at both samples
}

void peak(const Trace& tr, double& value, double& time) {
    const auto it = std::max_element(tr.value.begin(), tr.value.end());
    value = *it;
    time = tr.time[static_cast<std::size_t>(it - tr.value.begin())];
}

void checkTrace(const Trace& tr, const char* which) {
    if (tr.time.empty() || tr.time.size() != tr.value.size())
        throw InputError(fillText(coreText("confronto", "La traccia %1 è vuota."), {which}));
}

// The shift in whole steps that maximises the correlation coefficient of
// a[i] and b[i + s - offset], over the indices where both exist.
struct Alignment {
    int steps = 0;
    double correlation = 0;
};
Alignment bestShift(const std::vector<double>& a, const std::vector<double>& b, int offset, int maxShift) {
    // Prefix sums of b and b^2 make each lag's means and variances O(1);
    // the cross products are summed directly.
    const int na = static_cast<int>(a.size()), nb = static_cast<int>(b.size());
    std::vector<double> sa(na + 1, 0.0), saa(na + 1, 0.0), sb(nb + 1, 0.0), sbb(nb + 1, 0.0);
    for (int i = 0; i < na; ++i) {
        sa[i + 1] = sa[i] + a[i];
        saa[i + 1] = saa[i] + a[i] * a[i];
    }
    for (int j = 0; j < nb; ++j) {
        sb[j + 1] = sb[j] + b[j];
        sbb[j + 1] = sbb[j] + b[j] * b[j];
    }
    Alignment best;
    bool found = false;
    for (int s = -maxShift; s <= maxShift; ++s) {
        // a[i] meets b[i + s + offset] for i in [lo, hi).
        const int lo = std::max(0, -(s + offset)), hi = std::min(na, nb - (s + offset));
        const int n = hi - lo;
        if (n < 2) continue;
        double cross = 0;
        const double* bp = b.data() + (s + offset);
        for (int i = lo; i < hi; ++i) cross += a[i] * bp[i];
        const double ma = (sa[hi] - sa[lo]) / n, mb = (sb[hi + s + offset] - sb[lo + s + offset]) / n;
        const double va = (saa[hi] - saa[lo]) / n - ma * ma;
        const double vb = (sbb[hi + s + offset] - sbb[lo + s + offset]) / n - mb * mb;
        const double cov = cross / n - ma * mb;
        const double r = va > 0 && vb > 0 ? cov / std::sqrt(va * vb) : 0.0;
        const bool better = !found || r > best.correlation ||
                            (r == best.correlation && std::abs(s) < std::abs(best.steps));
        if (better) {
            best = {s, r};
            found = true;
        }
    }
    return best;
}

} // namespace

TraceComparison compareTraces(const Trace& a, const Trace& b, double frontPressure) {
    checkTrace(a, "A");
    checkTrace(b, "B");
    TraceComparison c;
    c.overlapStart = std::max(a.time.front(), b.time.front());
    c.overlapEnd = std::min(a.time.back(), b.time.back());
    if (!(c.overlapEnd > c.overlapStart))
        throw InputError(fillText(coreText("confronto", "Le due tracce non si sovrappongono nel tempo: A va da %1 a "
                                                        "%2 ms, B da %3 a %4 ms."),
                                  {std::to_string(a.time.front() * 1e3), std::to_string(a.time.back() * 1e3),
                                   std::to_string(b.time.front() * 1e3), std::to_string(b.time.back() * 1e3)}));

    // Differences at A's samples within the overlap.
    std::size_t first = static_cast<std::size_t>(
        std::lower_bound(a.time.begin(), a.time.end(), c.overlapStart) - a.time.begin());
    std::size_t end = static_cast<std::size_t>(
        std::upper_bound(a.time.begin(), a.time.end(), c.overlapEnd) - a.time.begin());
    c.samples = static_cast<int>(end - first);
    if (c.samples < 2)
        throw InputError(coreText("confronto", "Le due tracce hanno meno di due campioni di A nel tratto comune: "
                                               "confronto impossibile."));
    double sum2 = 0;
    std::size_t hint = 0;
    c.maxDifferenceTime = a.time[first];
    for (std::size_t i = first; i < end; ++i) {
        const double d = interpolateAt(b, a.time[i], hint) - a.value[i];
        sum2 += d * d;
        if (std::abs(d) > c.maxDifference) {
            c.maxDifference = std::abs(d);
            c.maxDifferenceTime = a.time[i];
        }
    }
    c.rmsDifference = std::sqrt(sum2 / c.samples);

    peak(a, c.peakA, c.peakTimeA);
    peak(b, c.peakB, c.peakTimeB);

    // Alignment on A's step h: A's samples of the overlap on their own grid
    // t0 + i h, and B on the same grid wherever B exists.
    const double t0 = a.time[first];
    c.step = (a.time[end - 1] - t0) / (c.samples - 1);
    const double h = c.step;
    const int maxShift = static_cast<int>(std::floor((c.overlapEnd - c.overlapStart) / 2.0 / h));
    std::vector<double> ag, bg;
    resample(a, t0, h, c.samples, ag);
    // B's grid index j = offset + i covers B's span: j h + t0 - offset h in [b0, bN].
    const int offset = static_cast<int>(std::ceil((t0 - b.time.front()) / h - 1e-9));
    const int nb = static_cast<int>(std::floor((b.time.back() - t0) / h + 1e-9)) + offset + 1;
    resample(b, t0 - offset * h, h, std::max(nb, 0), bg);
    const Alignment al = bestShift(ag, bg, offset, maxShift);
    c.shiftSteps = al.steps;
    c.correlation = al.correlation;
    c.shift = al.steps * h;

    c.arrivalA = frontArrivalTime(a.time.data(), a.value.data(), static_cast<int>(a.time.size()), frontPressure);
    c.arrivalB = frontArrivalTime(b.time.data(), b.value.data(), static_cast<int>(b.time.size()), frontPressure);
    return c;
}
