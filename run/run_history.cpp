// The run history: recorded step by step from a run, or read from a result
// file, and the queries the views, probes and exports make of it.
//
// Velocity and Mach number of a mesh come from the wave relations at its two
// ends, with the mesh's own g5, aRef and g7 as the mesh update left them:
//   X = P^(1/g7) for each of the four wave fields
//   u_left  = g5 aRef (X(pRefLeft)  - X(pIncLeft))    rightward minus leftward wave, left end  [m/s]
//   u_right = g5 aRef (X(pIncRight) - X(pRefRight))   rightward minus leftward wave, right end [m/s]
//   u = (u_left + u_right)/2,  positive toward the open end                                    [m/s]
//   Mach = u/a,  a = sqrt(gamma R T) the local speed of sound of the mesh                       [-]
// The mesh update has already converted the same four fields with the same
// g7 (Tcondotto::amplitudes); those values are taken when they still hold,
// so recording adds no power to a step.
#include "run/run_history.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <limits>
#include <system_error>

#include "duct/condotto.h"
#include "duct/gas.h"
#include "numeric/errors.h"
#include "run/plenum.h"
#include "run/nc_file.h"
#include "run/nc_reader.h"
#include "run/result_reader.h"
#include "run/run_simulation.h"
#include "numeric/translation.h"

namespace {

constexpr double notHeld = std::numeric_limits<double>::quiet_NaN();

constexpr QuantityInfo quantityInfos[quantityCount] = {
    {"pressione all'estremo sinistro", "atm", "pL"},
    {"pressione all'estremo destro", "atm", "pR"},
    {"pressione", "atm", "p"},
    {"temperatura", "K", "T"},
    {"velocità", "m/s", "u"},
    {"numero di Mach", "-", "Ma"},
    {"purezza", "-", "x"},
    {"densità", "kg/m3", "rho"},
    {"percorso d'onda nel passo", "mm", "wave"},
};

// The warnings reserved for before a run; a run that warns more often grows
// the list as it goes.
constexpr std::size_t reservedWarnings = 4 * static_cast<std::size_t>(stepCount);

int index(Quantity q) { return static_cast<int>(q); }

// Refuses a history that would not fit in this machine's memory: steps x
// meshes x (9 quantities x 4 B) plus 5 x 8 B a step for the time line.
void refuseBeyondMemory(std::size_t steps, std::size_t meshes) {
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return;
    const double bytes = static_cast<double>(steps) * (static_cast<double>(meshes) * quantityCount * 4.0 + 40.0);
    const double memory = static_cast<double>(pages) * static_cast<double>(pageSize);
    if (bytes <= memory) return;
    throw InputError(fillText(coreText("ingressi", "La storia del calcolo di %1 passi su %2 mesh richiede %3 MB di "
                                                   "memoria, più dei %4 MB di questa macchina: ridurre i passi."),
                              {std::to_string(steps), std::to_string(meshes),
                               std::to_string(static_cast<long long>(bytes / 1e6)),
                               std::to_string(static_cast<long long>(memory / 1e6))}),
                     "steps");
}

bool interpolated(Quantity q) { return q == Quantity::pLeft || q == Quantity::pRight || q == Quantity::pressure; }

} // namespace

// s_1 = 0, s_(i+1) = s_i + dx in double, s_i 1000 and (s_i + dx) 1000 in
// extended precision [mm].
void placeMeshes(RunHistory& h) {
    double s = 0.0;  // [m]
    for (int i = 0; i < h.nMesh; ++i) {
        h.left.push_back(static_cast<double>(static_cast<long double>(s) * 1000.0L));
        h.right.push_back(static_cast<double>((static_cast<long double>(s) + h.dx) * 1000.0L));
        s += h.dx;
    }
}

namespace {

// Appends n floats to v (within its reservation during a run) and returns
// where they start.
float* grow(std::vector<float>& v, std::size_t n) {
    const std::size_t at = v.size();
    v.resize(at + n);
    return v.data() + at;
}

} // namespace

const QuantityInfo& quantityInfo(Quantity q) {
    const int i = index(q);
    if (i < 0 || i >= quantityCount) raiseRange(i, 0, quantityCount - 1);
    return quantityInfos[i];
}

// ---------------------------------------------------------------- queries

std::span<const float> RunHistory::profile(Quantity q, int k) const {
    if (!has(q)) return {};
    if (k < 0 || k >= steps) raiseRange(k, 0, steps - 1);
    const std::vector<float>& f = field[index(q)];
    const std::size_t n = static_cast<std::size_t>(nMesh);
    return {f.data() + static_cast<std::size_t>(k) * n, n};
}

namespace {

// The mesh (0-based) that holds x [mm]: the last one whose left end is at
// or before x, so a position on a boundary belongs to the mesh on its right
// (where a sensor reads); x beyond the duct's ends is taken at the end. -1
// for a duct with no mesh or a NaN x.
int meshAt(const RunHistory& h, double xMm) {
    if (h.nMesh <= 0 || std::isnan(xMm)) return -1;
    const auto it = std::upper_bound(h.left.begin(), h.left.end(), xMm);
    const auto i = static_cast<int>(it - h.left.begin()) - 1;
    return std::clamp(i, 0, h.nMesh - 1);
}

// The value at record k in mesh i for position x [mm]: for the pressures
// linear between pLeft at the left end and pRight at the right end, clamped
// to the mesh:  p = pL + w (pR - pL),  w = (x - left)/(right - left).
double valueIn(const RunHistory& h, Quantity q, std::size_t k, int i, double xMm) {
    const std::size_t at = k * static_cast<std::size_t>(h.nMesh) + static_cast<std::size_t>(i);
    if (!interpolated(q)) return h.field[index(q)][at];
    const double pl = h.field[index(Quantity::pLeft)][at];
    const double pr = h.field[index(Quantity::pRight)][at];
    const double a = h.left[static_cast<std::size_t>(i)], b = h.right[static_cast<std::size_t>(i)];
    const double w = b > a ? std::clamp((xMm - a) / (b - a), 0.0, 1.0) : 0.0;
    return pl + w * (pr - pl);
}

// Whether the history holds what valueIn reads for q.
bool holdsValue(const RunHistory& h, Quantity q) {
    return interpolated(q) ? h.has(Quantity::pLeft) && h.has(Quantity::pRight) : h.has(q);
}

} // namespace

void RunHistory::traceAt(Quantity q, double xMm, std::vector<double>& out) const {
    const int i = meshAt(*this, xMm);
    if (i < 0 || !holdsValue(*this, q)) {
        out.assign(static_cast<std::size_t>(std::max(steps, 0)), notHeld);
        return;
    }
    out.resize(static_cast<std::size_t>(steps));
    for (std::size_t k = 0; k < out.size(); ++k) out[k] = valueIn(*this, q, k, i, xMm);
}

double RunHistory::valueAt(Quantity q, int k, double xMm) const {
    if (k < 0 || k >= steps) raiseRange(k, 0, steps - 1);
    const int i = meshAt(*this, xMm);
    if (i < 0 || !holdsValue(*this, q)) return notHeld;
    return valueIn(*this, q, static_cast<std::size_t>(k), i, xMm);
}

std::pair<float, float> RunHistory::range(Quantity q) const {
    constexpr float none = std::numeric_limits<float>::quiet_NaN();
    float lo = none, hi = none;
    if (!has(q)) return {lo, hi};
    for (const float v : field[index(q)]) {
        if (std::isnan(v)) continue;
        if (!(v >= lo)) lo = v;  // also the first value, while lo is NaN
        if (!(v <= hi)) hi = v;
    }
    return {lo, hi};
}

int RunHistory::recordNearest(double t) const {
    if (steps <= 0 || time.empty()) return -1;
    if (std::isnan(t)) return 0;
    const auto it = std::lower_bound(time.begin(), time.end(), t);
    if (it == time.begin()) return 0;
    if (it == time.end()) return static_cast<int>(time.size()) - 1;
    const auto k = static_cast<int>(it - time.begin());
    // The earlier of two records equally near.
    return *it - t < t - *(it - 1) ? k : k - 1;
}

// ---------------------------------------------------------------- recording

void HistoryRecorder::onStart(const RunInputs& inputs, const Tcondotto& duct) {
    RunHistory& h = history_;
    // Refused before the history changes: it never holds meshes without
    // their positions.
    const auto steps = static_cast<std::size_t>(stepCountOf(inputs));
    refuseBeyondMemory(steps, static_cast<std::size_t>(std::max(duct.nMesh, 0)));
    h.inputs = inputs;
    h.nMesh = std::max(duct.nMesh, 0);
    h.dx = duct.dx;
    h.steps = 0;
    h.truncated = false;
    h.sensorMesh1 = h.sensorMesh2 = 0;
    for (std::vector<double>* v : {&h.time, &h.plenumPressure, &h.plenumTemperature, &h.sensor1, &h.sensor2}) {
        v->clear();
        v->reserve(steps);
    }
    h.left.clear();
    h.right.clear();
    h.left.reserve(static_cast<std::size_t>(h.nMesh));
    h.right.reserve(static_cast<std::size_t>(h.nMesh));
    placeMeshes(h);
    for (std::vector<float>& f : h.field) {
        f.clear();
        f.reserve(steps * static_cast<std::size_t>(h.nMesh));
    }
    h.warnings.clear();
    h.warnings.reserve(reservedWarnings);
}

void stepQuantities(const Tcondotto& duct, const std::array<float*, quantityCount>& out) {
    const std::size_t n = static_cast<std::size_t>(std::max(duct.nMesh, 0));
    // The nine outputs held in locals: stores through a float* could
    // otherwise be taken to change out's pointers, reloaded for every value.
    const auto at = [&out](Quantity q) { return out[static_cast<std::size_t>(index(q))]; };
    float* const pLeft = at(Quantity::pLeft);
    float* const pRight = at(Quantity::pRight);
    float* const pressure = at(Quantity::pressure);
    float* const temperature = at(Quantity::temperature);
    float* const velocity = at(Quantity::velocity);
    float* const mach = at(Quantity::mach);
    float* const purity = at(Quantity::purity);
    float* const density = at(Quantity::density);
    float* const waveTravel = at(Quantity::waveTravel);
    if (n == 0) return;
    // Meshes 1..n, checked once: mesh[n] and amplitudes[n] exist.
    (void)duct.mesh[static_cast<int>(n)];
    (void)duct.amplitudes[static_cast<int>(n)];
    const Tmesh* const meshes = &duct.mesh[1];
    const WaveAmplitudes* const amplitudes = &duct.amplitudes[1];

    for (std::size_t j = 0; j < n; ++j) {
        const Tmesh& m = meshes[j];
        const WaveAmplitudes& w = amplitudes[j];
        double xRin, xLout, xRout, xLin;  // amplitude ratios of pRefLeft, pIncLeft, pIncRight, pRefRight
        if (w.holds(m)) {
            xRin = w.xRin;
            xLout = w.xLout;
            xRout = w.xRout;
            xLin = w.xLin;
        } else {
            xRin = amplitudeRatio(m.pRefLeft, m.g7);
            xLout = amplitudeRatio(m.pIncLeft, m.g7);
            xRout = amplitudeRatio(m.pIncRight, m.g7);
            xLin = amplitudeRatio(m.pRefRight, m.g7);
        }
        // u = g5 aRef ((X+ - X-) at the left end + (X+ - X-) at the right end)/2   [m/s]
        const double u = m.g5 * m.aRef * ((xRin - xLout) + (xRout - xLin)) / 2.0;
        const double a = std::sqrt(m.gamma * m.gasR * m.temperature);  // [m/s]

        pLeft[j] = static_cast<float>(m.pLeft);
        pRight[j] = static_cast<float>(m.pRight);
        pressure[j] = static_cast<float>(m.pressure);
        temperature[j] = static_cast<float>(m.temperature);
        velocity[j] = static_cast<float>(u);
        mach[j] = static_cast<float>(u / a);
        purity[j] = static_cast<float>(m.purity);
        density[j] = static_cast<float>(m.density);
        waveTravel[j] = static_cast<float>(m.waveTravel * 1000.0);
    }
}

void appendTimeLine(RunHistory& h, const StepView& view) {
    h.time.push_back(view.time);
    h.plenumPressure.push_back(view.plenum->pressure);
    h.plenumTemperature.push_back(view.plenum->temperature);
    h.sensor1.push_back(view.sensor1);
    h.sensor2.push_back(view.sensor2);
    h.sensorMesh1 = view.sensorMesh1;
    h.sensorMesh2 = view.sensorMesh2;
}

void HistoryRecorder::onStep(const StepView& view) {
    RunHistory& h = history_;
    const Tcondotto& duct = *view.duct;
    appendTimeLine(h, view);

    const std::size_t n = static_cast<std::size_t>(h.nMesh);
    std::array<float*, quantityCount> out;
    for (int q = 0; q < quantityCount; ++q) out[static_cast<std::size_t>(q)] = grow(h.field[static_cast<std::size_t>(q)], n);
    stepQuantities(duct, out);
    ++h.steps;
}

void HistoryRecorder::onWarning(int step, WarningKind kind, int mesh) {
    history_.warnings.push_back({step, kind, mesh});
}

// ---------------------------------------------------------------- reading

RunHistory readHistory(const std::string& path) {
    if (looksLikeNetcdf(path)) return readNcHistory(path);
    ResultReader reader(path, true);
    RunHistory h;
    h.inputs.resultFile = path;
    h.inputs.gasFlag = -1;
    h.inputs.volume = h.inputs.diameter = h.inputs.pressure = h.inputs.x1 = h.inputs.x2 = notHeld;

    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(path, error);

    ResultRecord record;
    bool anyWaveTravel = false;
    while (true) {
        const ReadStatus status = reader.next(record);
        if (status == ReadStatus::end) break;
        if (status == ReadStatus::truncated) {
            h.truncated = true;
            break;
        }
        const std::size_t n = static_cast<std::size_t>(record.nMesh);
        if (h.steps == 0) {
            h.nMesh = record.nMesh;
            for (const MeshSample& m : record.meshes) {
                h.left.push_back(m.left);
                h.right.push_back(m.right);
            }
            if (n > 0) h.dx = (h.right.back() - h.left.front()) / static_cast<double>(n) / 1000.0;
            h.inputs.length = n > 0 ? h.right.back() / 1000.0 : notHeld;
            // Room for as many records as the file's size suggests: a mesh
            // line takes about 41 characters, the rest of a record about 170.
            if (!error) {
                const auto expected = static_cast<std::size_t>(bytes / (41 * n + 170) + 1);
                for (std::vector<double>* v : {&h.time, &h.plenumPressure, &h.plenumTemperature, &h.sensor1, &h.sensor2})
                    v->reserve(expected);
                for (Quantity q : {Quantity::pLeft, Quantity::pRight, Quantity::waveTravel})
                    h.field[static_cast<std::size_t>(index(q))].reserve(expected * n);
            }
        } else if (record.nMesh != h.nMesh) {
            throw IoError(fillText(coreText("file dei risultati",
                                            "Il record %1 del file \"%2\" ha %3 mesh invece di %4: non è un file dei "
                                            "risultati."),
                                   {std::to_string(h.steps + 1), path, std::to_string(record.nMesh),
                                    std::to_string(h.nMesh)}));
        }
        h.time.push_back(record.time);
        h.plenumPressure.push_back(record.plenumPressure);
        h.plenumTemperature.push_back(record.plenumTemperature);
        h.sensor1.push_back(record.sensor1);
        h.sensor2.push_back(record.sensor2);
        float* const pl = grow(h.field[static_cast<std::size_t>(index(Quantity::pLeft))], n);
        float* const pr = grow(h.field[static_cast<std::size_t>(index(Quantity::pRight))], n);
        float* const wt = grow(h.field[static_cast<std::size_t>(index(Quantity::waveTravel))], n);
        for (std::size_t i = 0; i < n; ++i) {
            const MeshSample& m = record.meshes[i];
            pl[i] = static_cast<float>(m.pLeft);
            pr[i] = static_cast<float>(m.pRight);
            wt[i] = static_cast<float>(m.waveTravel);
            anyWaveTravel = anyWaveTravel || !std::isnan(m.waveTravel);
        }
        ++h.steps;
    }
    if (h.steps == 0)
        throw IoError(fillText(h.truncated ? coreText("file dei risultati", "Il file \"%1\" non contiene alcun record "
                                                                          "completo: finisce a metà del primo.")
                                           : coreText("file dei risultati", "Il file \"%1\" non contiene alcun record completo."),
                               {path}));
    // A file whose mesh lines end after pRight does not hold waveTravel.
    if (!anyWaveTravel) h.field[static_cast<std::size_t>(index(Quantity::waveTravel))].clear();
    return h;
}
