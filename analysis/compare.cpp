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

// The correlation coefficient of a[i] and b[i + s + offset] over the
// indices where both exist, for every whole shift s in [-maxShift,
// maxShift] (index s + maxShift); NaN where they share fewer than two.
std::vector<double> correlations(const std::vector<double>& a, const std::vector<double>& b, int offset, int maxShift) {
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
    std::vector<double> r(static_cast<std::size_t>(2 * maxShift + 1), std::numeric_limits<double>::quiet_NaN());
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
        r[static_cast<std::size_t>(s + maxShift)] = va > 0 && vb > 0 ? cov / std::sqrt(va * vb) : 0.0;
    }
    return r;
}

// The best whole shift: the largest correlation, the smallest |s| on a tie.
struct Alignment {
    int steps = 0;
    double correlation = 0;
    double fraction = 0;  // of a step, from the parabola through the peak, in [-1/2, 1/2]
};
Alignment bestShift(const std::vector<double>& r, int maxShift) {
    Alignment best;
    bool found = false;
    for (int s = -maxShift; s <= maxShift; ++s) {
        const double rs = r[static_cast<std::size_t>(s + maxShift)];
        if (std::isnan(rs)) continue;
        const bool better = !found || rs > best.correlation ||
                            (rs == best.correlation && std::abs(s) < std::abs(best.steps));
        if (better) {
            best.steps = s;
            best.correlation = rs;
            found = true;
        }
    }
    // The parabola through (-1, r-), (0, r0), (1, r+) around the best whole
    // shift peaks at
    //   delta = (r- - r+) / (2 (r- - 2 r0 + r+)),
    // a fraction of a step when the three points bend downward; none at the
    // ends of the range or on a flat or upward bend.
    if (!found || best.steps == -maxShift || best.steps == maxShift) return best;
    const double rm = r[static_cast<std::size_t>(best.steps - 1 + maxShift)];
    const double r0 = best.correlation;
    const double rp = r[static_cast<std::size_t>(best.steps + 1 + maxShift)];
    const double bend = rm - 2.0 * r0 + rp;
    if (std::isnan(rm) || std::isnan(rp) || !(bend < 0)) return best;
    best.fraction = std::clamp((rm - rp) / (2.0 * bend), -0.5, 0.5);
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
    const Alignment al = bestShift(correlations(ag, bg, offset, maxShift), maxShift);
    c.shiftSteps = al.steps;
    c.correlation = al.correlation;
    c.shift = al.steps * h;
    c.shiftStepsFraction = al.steps + al.fraction;
    c.fractionalShift = c.shiftStepsFraction * h;

    // The difference with the delay removed: B at t + d (d the fractional
    // shift), linearly interpolated, against A at t, for A's samples of the
    // overlap where t + d lies within B's span.
    double aligned2 = 0;
    c.alignedSamples = 0;
    hint = 0;
    for (std::size_t i = first; i < end; ++i) {
        const double t = a.time[i] + c.fractionalShift;
        if (t < b.time.front() || t > b.time.back()) continue;
        const double d = interpolateAt(b, t, hint) - a.value[i];
        aligned2 += d * d;
        ++c.alignedSamples;
    }
    c.alignedRmsDifference = c.alignedSamples > 0 ? std::sqrt(aligned2 / c.alignedSamples)
                                                  : std::numeric_limits<double>::quiet_NaN();

    c.arrivalA = frontArrivalTime(a.time.data(), a.value.data(), static_cast<int>(a.time.size()), frontPressure);
    c.arrivalB = frontArrivalTime(b.time.data(), b.value.data(), static_cast<int>(b.time.size()), frontPressure);
    return c;
}
