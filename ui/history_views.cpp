/*
 * Turns a RunHistory into what a chart can draw: names with units, point lists, value ranges and
 * the mesh a sensor follows. The functions keep no state between calls. Pressure is the special
 * case, put together from the fields pLeft and pRight. holdsQuantity decides whether a quantity
 * can be drawn, and profilePoints and profileRange both ask it before they touch the data.
 * Positions stay as the history holds them, while times are turned from seconds into milliseconds.
 */
#include "ui/history_views.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

QString quantityName(Quantity q) {
    switch (q) {
    case Quantity::pLeft:
    case Quantity::pRight:
    case Quantity::pressure: return QCoreApplication::translate("grandezze", "pressione");
    case Quantity::temperature: return QCoreApplication::translate("grandezze", "temperatura");
    case Quantity::velocity: return QCoreApplication::translate("grandezze", "velocità");
    case Quantity::mach: return QCoreApplication::translate("grandezze", "numero di Mach");
    case Quantity::purity: return QCoreApplication::translate("grandezze", "purezza");
    case Quantity::density: return QCoreApplication::translate("grandezze", "densità");
    case Quantity::waveTravel: return QCoreApplication::translate("grandezze", "percorso dell'onda");
    }
    // Reached only by a value without a case above. The switch has no default, so a compiler can
    // warn when a new quantity is left out.
    return {};
}

QString quantityUnit(Quantity q) {
    switch (q) {
    case Quantity::pLeft:
    case Quantity::pRight:
    case Quantity::pressure: return "atm";
    case Quantity::temperature: return "K";
    case Quantity::velocity: return "m/s";
    case Quantity::density: return "kg/m3";
    case Quantity::waveTravel: return "mm";
    case Quantity::mach:
    case Quantity::purity: return "-";
    }
    return {};
}

QString quantityTitle(Quantity q) { return quantityName(q) + " [" + quantityUnit(q) + "]"; }

bool holdsQuantity(const RunHistory& history, Quantity q) {
    if (q == Quantity::pressure) return history.has(Quantity::pLeft) && history.has(Quantity::pRight);
    return history.has(q);
}

void profilePoints(const RunHistory& history, Quantity q, int k, QList<QPointF>& out) {
    out.clear();
    // The list is already cleared here, so a record out of range or a quantity not held leaves it
    // empty instead of showing the previous profile.
    if (k < 0 || k >= history.steps || !holdsQuantity(history, q)) return;
    const int n = history.nMesh;
    out.reserve(2 * n);
    if (q == Quantity::pressure) {
        const std::span<const float> pl = history.profile(Quantity::pLeft, k);
        const std::span<const float> pr = history.profile(Quantity::pRight, k);
        for (int i = 0; i < n; ++i) {
            out.append(QPointF(history.left[i], pl[i]));
            out.append(QPointF(history.right[i], pr[i]));
        }
        return;
    }
    const std::span<const float> v = history.profile(q, k);
    for (int i = 0; i < n; ++i) {
        // The value is repeated at both ends, which draws steps: meshes 0 to 1 and 1 to 2 with
        // values 10 and 12 give (0,10), (1,10), (1,12), (2,12).
        out.append(QPointF(history.left[i], v[i]));
        out.append(QPointF(history.right[i], v[i]));
    }
}

std::pair<double, double> profileRange(const RunHistory& history, Quantity q) {
    // Without data the range is 0 to 1, so an axis built on it still has a width.
    if (!holdsQuantity(history, q) || history.steps == 0) return {0.0, 1.0};
    if (q == Quantity::pressure) {
        const auto l = history.range(Quantity::pLeft);
        const auto r = history.range(Quantity::pRight);
        return {std::min(l.first, r.first), std::max(l.second, r.second)};
    }
    const auto r = history.range(q);
    return {r.first, r.second};
}

// Compares each mesh's pLeft with the trace and keeps the mesh whose largest difference over the
// records is smallest; on a tie the lower mesh stays. Trace values beyond the last record are
// ignored.
int sensorMesh(const RunHistory& history, const std::vector<double>& sensor) {
    if (!history.has(Quantity::pLeft) || history.steps == 0 || static_cast<int>(sensor.size()) < history.steps) return 0;
    const int n = history.nMesh;
    const float* pl = history.field[static_cast<int>(Quantity::pLeft)].data();
    int best = 0;
    double bestError = 0;
    for (int i = 0; i < n; ++i) {
        double error = 0;
        // Stops as soon as this mesh is no better than the best so far. The error is then
        // incomplete, but already too large to win. The first mesh has no rival and runs through
        // all records.
        for (int k = 0; k < history.steps && (best == 0 || error < bestError); ++k)
            error = std::max(error, std::abs(pl[static_cast<std::size_t>(k) * n + i] - sensor[k]));
        if (best == 0 || error < bestError) best = i + 1, bestError = error;
    }
    // The file's values carry four to six significant digits.
    return bestError <= 1e-3 ? best : 0;
}

int sensorMesh(const RunHistory& history, double x, const std::vector<double>& sensor) {
    if (std::isfinite(x) && x > 0 && history.dx > 0) {
        // With a usable position the trace is not consulted: a mesh outside 1 to nMesh gives 0,
        // not a search.
        const int mesh = ::sensorMesh(x, history.dx);
        return mesh >= 1 && mesh <= history.nMesh ? mesh : 0;
    }
    return sensorMesh(history, sensor);
}

QList<QPointF> tracePoints(const RunHistory& history, const std::vector<double>& values) {
    QList<QPointF> points;
    // The shortest of the three lengths counts, so an incomplete trace gives fewer points and no
    // read past its end.
    const int n = std::min<int>(history.steps, static_cast<int>(std::min(values.size(), history.time.size())));
    points.reserve(n);
    for (int k = 0; k < n; ++k) points.append(QPointF(history.time[k] * 1000.0, values[k]));
    return points;
}

double recordTimeMs(const RunHistory& history, int k) {
    if (k < 0 || k >= static_cast<int>(history.time.size())) return 0;
    return history.time[k] * 1000.0;
}

double runEndMs(const RunHistory& history) {
    return history.time.empty() ? 0.0 : history.time.back() * 1000.0;
}
