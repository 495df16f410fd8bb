#include "analysis/objectives.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "numeric/errors.h"
#include "numeric/translation.h"

namespace {

constexpr double none = Objective::nan;

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
}

// Records within [from, to]: indices [first, end).
std::pair<std::size_t, std::size_t> window(const Trace& t, double from, double to) {
    const auto first = std::lower_bound(t.time.begin(), t.time.end(), from);
    const auto end = std::upper_bound(t.time.begin(), t.time.end(), to);
    const std::size_t a = static_cast<std::size_t>(first - t.time.begin());
    const std::size_t b = static_cast<std::size_t>(end - t.time.begin());
    return {a, std::max(a, b)};
}

// The largest (sign +1) or smallest (sign -1) value in the window: the first
// record that reaches it.
double extreme(const Trace& t, double from, double to, double sign) {
    const auto [a, b] = window(t, from, to);
    double best = none;
    for (std::size_t i = a; i < b; ++i)
        if (std::isnan(best) || sign * t.value[i] > sign * best) best = t.value[i];
    return best;
}

// A linear between its records at time s; NaN outside its span. hint: the
// record before s, moved forward as the times visited grow.
double at(const Trace& a, double s, std::size_t& hint) {
    const std::size_t n = a.time.size();
    if (n == 0 || !(s >= a.time.front() && s <= a.time.back())) return none;
    if (n == 1) return a.value[0];
    if (hint >= n - 1 || a.time[hint] > s) hint = 0;
    while (hint + 2 < n && a.time[hint + 1] <= s) ++hint;
    const double ta = a.time[hint], tb = a.time[hint + 1];
    const double w = std::clamp((s - ta) / (tb - ta), 0.0, 1.0);
    return (1.0 - w) * a.value[hint] + w * a.value[hint + 1];
}

// The time of the deepest point of the first stretch below threshold after
// the first front's arrival (and within the window) [s].
double suctionTime(const Trace& t, double arrival, double threshold, double from, double to) {
    if (std::isnan(arrival)) return none;
    const auto [a, b] = window(t, std::max(from, arrival), to);
    std::size_t i = a;
    while (i < b && !(t.value[i] < threshold)) ++i;
    if (i == b) return none;
    std::size_t deepest = i;
    for (; i < b && t.value[i] < threshold; ++i)
        if (t.value[i] < t.value[deepest]) deepest = i;
    return t.time[deepest];
}

void checkDuct(const RunHistory&, const TracePlace& place) {
    if (!place.duct.empty())
        throw InputError(fillText(coreText("obiettivi", "Il calcolo ha un solo condotto: il condotto \"%1\" non "
                                                        "esiste (lasciare vuoto il nome del condotto)."),
                                  {place.duct}));
}

double frontPressure(const RunHistory& h, const RunSummary& s) {
    return std::isnan(s.inputs.pressure) ? h.inputs.pressure : s.inputs.pressure;
}

double ambientOf(const RunHistory& h) {
    return std::isnan(h.inputs.model.ambientPressure) ? 1.0 : h.inputs.model.ambientPressure;
}

ObjectiveResult differences(const Objective& o, const RunHistory& h) {
    if (o.measured.empty())
        throw InputError(coreText("obiettivi", "Lo scarto da una misura vuole almeno una traccia misurata."));
    std::vector<Trace> models;
    std::vector<const Trace*> measured;
    for (const MeasuredMatch& m : o.measured) {
        models.push_back(traceOf(h, m.place));
        measured.push_back(&m.trace);
        const Trace& a = models.back();
        const Trace& b = m.trace;
        // Overlap by the widest shift the objective may take.
        const double lo = o.shift == ShiftMode::fitted ? o.shiftLow : o.shift == ShiftMode::given ? o.shiftGiven : 0.0;
        const double hi = o.shift == ShiftMode::fitted ? o.shiftHigh : lo;
        if (a.time.empty() || b.time.empty() || !(b.time.back() - lo > a.time.front()) ||
            !(b.time.front() - hi < a.time.back()))
            throw InputError(fillText(
                coreText("obiettivi", "La traccia misurata \"%1\" (da %2 a %3 ms) non si sovrappone al calcolo (da %4 a "
                                      "%5 ms): controllare l'unità del tempo e il ritardo."),
                {b.name, number(b.time.empty() ? none : b.time.front() * 1e3),
                 number(b.time.empty() ? none : b.time.back() * 1e3), number(a.time.empty() ? none : a.time.front() * 1e3),
                 number(a.time.empty() ? none : a.time.back() * 1e3)}));
    }
    ObjectiveResult r;
    r.shift = o.shift == ShiftMode::given ? o.shiftGiven : 0.0;
    if (o.shift == ShiftMode::fitted) {
        const ShiftFit fit = fitShift(models, measured, o.shiftLow, o.shiftHigh);
        r.shift = fit.shift;
    }
    std::vector<double> residuals;
    for (std::size_t i = 0; i < models.size(); ++i) traceResiduals(models[i], *measured[i], r.shift, residuals);
    r.samples = static_cast<int>(residuals.size());
    if (residuals.empty()) return r;
    double sum2 = 0, largest = 0;
    for (const double d : residuals) {
        sum2 += d * d;
        largest = std::max(largest, std::abs(d));
    }
    r.value = o.kind == ObjectiveKind::rmsDifference ? std::sqrt(sum2 / static_cast<double>(residuals.size())) : largest;
    return r;
}

} // namespace

const char* objectiveUnit(ObjectiveKind kind) {
    switch (kind) {
    case ObjectiveKind::arrival:
    case ObjectiveKind::suction: return "ms";
    case ObjectiveKind::valveMass: return "kg";
    case ObjectiveKind::weightedSum: return "";
    default: return "atm";
    }
}

Trace traceOf(const RunHistory& h, const TracePlace& place) {
    checkDuct(h, place);
    Trace t;
    t.time = h.time;
    if (place.sensor == 1 || place.sensor == 2) {
        t.value = place.sensor == 1 ? h.sensor1 : h.sensor2;
        t.name = fillText(coreText("obiettivi", "sensore %1"), {std::to_string(place.sensor)});
        return t;
    }
    if (place.sensor != 0)
        throw InputError(fillText(coreText("obiettivi", "Il sensore %1 non esiste: ammessi 1 e 2, oppure una "
                                                        "posizione x in mm."),
                                  {std::to_string(place.sensor)}));
    const double length = h.nMesh > 0 ? h.right.back() : 0.0;  // [mm]
    if (!(place.xMm >= 0.0 && place.xMm <= length))
        throw InputError(fillText(coreText("obiettivi", "La posizione %1 mm è fuori dal condotto (da 0 a %2 mm)."),
                                  {number(place.xMm), number(length)}));
    if (!h.has(Quantity::pLeft) || !h.has(Quantity::pRight))
        throw InputError(coreText("obiettivi", "La storia del calcolo non ha le pressioni lungo il condotto: una "
                                               "sonda non si può leggere."));
    h.traceAt(Quantity::pLeft, place.xMm, t.value);
    t.name = fillText(coreText("obiettivi", "x = %1 mm"), {number(place.xMm)});
    return t;
}

bool needsMeshPressures(const Objective& o) {
    if (o.kind == ObjectiveKind::weightedSum) {
        for (const WeightedObjective& w : o.terms)
            for (const Objective& t : w.term)
                if (needsMeshPressures(t)) return true;
        return false;
    }
    if (o.kind == ObjectiveKind::rmsDifference || o.kind == ObjectiveKind::maxDifference) {
        for (const MeasuredMatch& m : o.measured)
            if (m.place.sensor == 0) return true;
        return false;
    }
    return o.kind != ObjectiveKind::valveMass && o.place.sensor == 0;
}

double traceValueAt(const Trace& trace, double t) {
    std::size_t hint = 0;
    const auto after = std::upper_bound(trace.time.begin(), trace.time.end(), t);
    if (after != trace.time.begin()) hint = static_cast<std::size_t>(after - trace.time.begin()) - 1;
    return at(trace, t, hint);
}

void traceResiduals(const Trace& model, const Trace& measured, double shift, std::vector<double>& out) {
    std::size_t hint = 0;
    for (std::size_t j = 0; j < measured.time.size(); ++j) {
        const double a = at(model, measured.time[j] - shift, hint);
        if (!std::isnan(a)) out.push_back(measured.value[j] - a);
    }
}

namespace {

// Mean square of the pooled residuals at shift d, and their count.
std::pair<double, int> meanSquareAt(const std::vector<Trace>& models, const std::vector<const Trace*>& measured,
                                    double d) {
    double sum2 = 0;
    int n = 0;
    for (std::size_t i = 0; i < models.size(); ++i) {
        std::size_t hint = 0;
        const Trace& b = *measured[i];
        for (std::size_t j = 0; j < b.time.size(); ++j) {
            const double a = at(models[i], b.time[j] - d, hint);
            if (std::isnan(a)) continue;
            const double r = b.value[j] - a;
            sum2 += r * r;
            ++n;
        }
    }
    return {n > 0 ? sum2 / n : none, n};
}

} // namespace

ShiftFit fitShift(const std::vector<Trace>& models, const std::vector<const Trace*>& measured, double low, double high) {
    ShiftFit best;
    if (!(high >= low)) std::swap(low, high);
    // The scan's step: the model's record step (the time step of the run).
    double h = 0;
    for (const Trace& m : models)
        if (m.time.size() >= 2) h = std::max(h, (m.time.back() - m.time.front()) / static_cast<double>(m.time.size() - 1));
    if (!(h > 0)) h = std::max(high - low, 1e-9);
    const auto consider = [&](double d) {
        const auto [ms, n] = meanSquareAt(models, measured, d);
        if (!std::isnan(ms) && (std::isnan(best.meanSquare) || ms < best.meanSquare)) best = {d, ms, n};
    };
    const int steps = static_cast<int>(std::ceil((high - low) / h));
    for (int k = 0; k <= steps; ++k) consider(std::min(low + k * h, high));
    consider(0.0 >= low && 0.0 <= high ? 0.0 : low);
    if (std::isnan(best.meanSquare)) return best;
    // Golden section on [d - h, d + h] within the range: the mean square is
    // piecewise quadratic in d between the records.
    constexpr double ratio = 0.6180339887498949;  // (sqrt(5) - 1)/2
    double a = std::max(low, best.shift - h), b = std::min(high, best.shift + h);
    double c = b - ratio * (b - a), e = a + ratio * (b - a);
    double fc = meanSquareAt(models, measured, c).first, fe = meanSquareAt(models, measured, e).first;
    for (int it = 0; it < 40 && b - a > 1e-4 * h; ++it) {
        if (!(fe <= fc)) {  // NaN at e counts as worse
            b = e;
            e = c;
            fe = fc;
            c = b - ratio * (b - a);
            fc = meanSquareAt(models, measured, c).first;
        } else {
            a = c;
            c = e;
            fc = fe;
            e = a + ratio * (b - a);
            fe = meanSquareAt(models, measured, e).first;
        }
    }
    consider(c);
    consider(e);
    return best;
}

ObjectiveResult objectiveValue(const Objective& o, const RunHistory& h, const RunSummary& s) {
    ObjectiveResult r;
    switch (o.kind) {
    case ObjectiveKind::peak:
    case ObjectiveKind::minimum:
        r.value = extreme(traceOf(h, o.place), o.from, o.to, o.kind == ObjectiveKind::peak ? 1.0 : -1.0);
        return r;
    case ObjectiveKind::value: {
        std::size_t hint = 0;
        r.value = at(traceOf(h, o.place), o.time, hint);
        return r;
    }
    case ObjectiveKind::arrival:
    case ObjectiveKind::suction: {
        const Trace t = traceOf(h, o.place);
        const auto [a, b] = window(t, o.from, o.to);
        const double arrival = a < b ? frontArrivalTime(t.time.data() + a, t.value.data() + a, static_cast<int>(b - a),
                                                        frontPressure(h, s), ambientOf(h))
                                     : none;
        if (o.kind == ObjectiveKind::arrival) {
            r.value = arrival * 1e3;
            return r;
        }
        const double threshold = std::isnan(o.threshold) ? ambientOf(h) : o.threshold;
        r.value = suctionTime(t, arrival, threshold, o.from, o.to) * 1e3;
        return r;
    }
    case ObjectiveKind::valveMass:
        r.value = s.valveMass;
        return r;
    case ObjectiveKind::rmsDifference:
    case ObjectiveKind::maxDifference:
        return differences(o, h);
    case ObjectiveKind::weightedSum: {
        double sum = 0;
        for (const WeightedObjective& w : o.terms)
            for (const Objective& t : w.term) sum += w.weight * objectiveValue(t, h, s).value;
        r.value = o.terms.empty() ? none : sum;
        return r;
    }
    }
    return r;
}
