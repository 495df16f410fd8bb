#include "analysis/csv_export.h"

#include <charconv>
#include <vector>

#include "analysis/output_file.h"
#include "numeric/errors.h"

namespace {

constexpr std::size_t numberRoom = 32;  // longest text of one number and its comma
constexpr const char* lineEnd = "\r\n";

// A double with 15 significant digits, the precision of the result file's
// scientific form, shortest of %.15g (no trailing zeros).
char* putDouble(char* out, double v) {
    return std::to_chars(out, out + numberRoom, v, std::chars_format::general, 15).ptr;
}

// A float in its shortest form that reads back as the same float.
char* putFloat(char* out, float v) { return std::to_chars(out, out + numberRoom, v).ptr; }

std::string doubleText(double v) {
    char buf[numberRoom];
    return std::string(buf, putDouble(buf, v));
}

std::string columnName(const char* name, const char* unit) { return std::string(name) + " [" + unit + "]"; }

std::vector<Quantity> heldQuantities(const RunHistory& h) {
    std::vector<Quantity> held;
    for (int q = 0; q < quantityCount; ++q)
        if (h.has(static_cast<Quantity>(q))) held.push_back(static_cast<Quantity>(q));
    return held;
}

void writeHeader(OutputFile& out, const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i) out.write(",", 1);
        out.write(csvField(cells[i]));
    }
    out.write(lineEnd, 2);
}

void addQuantityColumns(std::vector<std::string>& cells, const std::vector<Quantity>& held) {
    for (Quantity q : held) {
        const QuantityInfo& info = quantityInfo(q);
        cells.push_back(columnName(info.key, info.unit));
    }
}

// Centre of mesh i (0-based) [mm], from its two end positions.
double meshCentre(const RunHistory& h, int i) { return (h.left[i] + h.right[i]) / 2.0; }

// The quantity the probes and the pressure columns read: the superposition
// pressure at the mesh ends, which every history holds, else the mean one.
Quantity probeQuantity(const RunHistory& h) { return h.has(Quantity::pLeft) ? Quantity::pLeft : Quantity::pressure; }

} // namespace

std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

void writeTracesCsv(const RunHistory& h, const std::string& path, std::span<const double> probesMm) {
    const bool withTemperature = h.plenumTemperature.size() >= static_cast<std::size_t>(h.steps);
    std::vector<std::string> cells = {"t [ms]", "p plenum [atm]"};
    if (withTemperature) cells.push_back("T plenum [K]");
    cells.push_back("p sensore 1 [atm]");
    cells.push_back("p sensore 2 [atm]");
    std::vector<std::vector<double>> probes(probesMm.size());
    if (!probesMm.empty() && (h.nMesh <= 0 || !(h.has(Quantity::pLeft) || h.has(Quantity::pressure))))
        throw InputError("La storia del calcolo non contiene le pressioni lungo il condotto: sonde non disponibili.");
    for (std::size_t j = 0; j < probesMm.size(); ++j) {
        cells.push_back("p x=" + doubleText(probesMm[j]) + " mm [atm]");
        h.traceAt(probeQuantity(h), probesMm[j], probes[j]);
    }

    OutputFile out(path);
    writeHeader(out, cells);
    const std::size_t room = numberRoom * (cells.size() + 1);
    for (int k = 0; k < h.steps; ++k) {
        char* const begin = out.reserve(room);
        char* p = putDouble(begin, h.time[k] * 1000.0);
        *p++ = ',';
        p = putDouble(p, h.plenumPressure[k]);
        if (withTemperature) {
            *p++ = ',';
            p = putDouble(p, h.plenumTemperature[k]);
        }
        *p++ = ',';
        p = putDouble(p, h.sensor1[k]);
        *p++ = ',';
        p = putDouble(p, h.sensor2[k]);
        for (const std::vector<double>& probe : probes) {
            *p++ = ',';
            p = putDouble(p, probe[k]);
        }
        *p++ = '\r';
        *p++ = '\n';
        out.commitChars(static_cast<std::size_t>(p - begin));
    }
    out.commit();
}

void writeProfileCsv(const RunHistory& h, int k, const std::string& path) {
    if (k < 0 || k >= h.steps) raiseRange(k, 0, h.steps - 1);
    const std::vector<Quantity> held = heldQuantities(h);
    std::vector<std::string> cells = {"mesh", "posizione [mm]", "estremo sinistro [mm]", "estremo destro [mm]"};
    addQuantityColumns(cells, held);

    OutputFile out(path);
    writeHeader(out, cells);
    const std::size_t room = numberRoom * (cells.size() + 1);
    const std::size_t n = static_cast<std::size_t>(h.nMesh);
    for (int i = 0; i < h.nMesh; ++i) {
        char* const begin = out.reserve(room);
        char* p = std::to_chars(begin, begin + numberRoom, i + 1).ptr;
        *p++ = ',';
        p = putDouble(p, meshCentre(h, i));
        *p++ = ',';
        p = putDouble(p, h.left[i]);
        *p++ = ',';
        p = putDouble(p, h.right[i]);
        for (Quantity q : held) {
            *p++ = ',';
            p = putFloat(p, h.field[static_cast<int>(q)][static_cast<std::size_t>(k) * n + i]);
        }
        *p++ = '\r';
        *p++ = '\n';
        out.commitChars(static_cast<std::size_t>(p - begin));
    }
    out.commit();
}

void writeFieldCsv(const RunHistory& h, const std::string& path) {
    const std::vector<Quantity> held = heldQuantities(h);
    std::vector<std::string> cells = {"t [ms]", "posizione [mm]"};
    addQuantityColumns(cells, held);
    std::vector<const float*> columns;
    for (Quantity q : held) columns.push_back(h.field[static_cast<int>(q)].data());

    // The texts of the positions, once, instead of once per step.
    std::vector<std::string> centres(static_cast<std::size_t>(h.nMesh));
    for (int i = 0; i < h.nMesh; ++i) centres[i] = "," + doubleText(meshCentre(h, i));

    OutputFile out(path);
    writeHeader(out, cells);
    const std::size_t room = numberRoom * (cells.size() + 1);
    const std::size_t n = static_cast<std::size_t>(h.nMesh);
    for (int k = 0; k < h.steps; ++k) {
        char timeText[numberRoom];
        const std::size_t timeLength = static_cast<std::size_t>(putDouble(timeText, h.time[k] * 1000.0) - timeText);
        const std::size_t base = static_cast<std::size_t>(k) * n;
        for (std::size_t i = 0; i < n; ++i) {
            char* const begin = out.reserve(room);
            char* p = begin;
            for (std::size_t c = 0; c < timeLength; ++c) *p++ = timeText[c];
            for (char c : centres[i]) *p++ = c;
            for (const float* column : columns) {
                *p++ = ',';
                p = putFloat(p, column[base + i]);
            }
            *p++ = '\r';
            *p++ = '\n';
            out.commitChars(static_cast<std::size_t>(p - begin));
        }
    }
    out.commit();
}
