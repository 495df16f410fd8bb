#include "analysis/csv_export.h"

#include <charconv>
#include <vector>

#include "analysis/output_file.h"
#include "numeric/errors.h"

namespace {

constexpr std::size_t numberRoom = 32;  // longest text of one number and its comma
constexpr const char* lineEnd = "\r\n";

// A double with 15 significant digits, the precision of the result file's
// scientific form, shortest of %.15g (no trailing zeros), in the dialect's
// decimal separator.
char* putDouble(char* out, double v, CsvDialect d) {
    char* const end = std::to_chars(out, out + numberRoom, v, std::chars_format::general, 15).ptr;
    toCsvDecimal(out, end, d);
    return end;
}

// A float in its shortest form that reads back as the same float.
char* putFloat(char* out, float v, CsvDialect d) {
    char* const end = std::to_chars(out, out + numberRoom, v).ptr;
    toCsvDecimal(out, end, d);
    return end;
}

std::string doubleText(double v, CsvDialect d) {
    char buf[numberRoom];
    return std::string(buf, putDouble(buf, v, d));
}

std::string columnName(const char* name, const char* unit) { return std::string(name) + " [" + unit + "]"; }

std::vector<Quantity> heldQuantities(const RunHistory& h) {
    std::vector<Quantity> held;
    for (int q = 0; q < quantityCount; ++q)
        if (h.has(static_cast<Quantity>(q))) held.push_back(static_cast<Quantity>(q));
    return held;
}

void writeHeader(OutputFile& out, const std::vector<std::string>& cells, CsvDialect d) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i) out.write(&d.separator, 1);
        out.write(csvQuoted(cells[i], d));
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

std::string csvField(const std::string& text) { return csvQuoted(text, rfcCsv); }

void writeTracesCsv(const RunHistory& h, const std::string& path, std::span<const double> probesMm, CsvDialect d) {
    const bool withTemperature = h.plenumTemperature.size() >= static_cast<std::size_t>(h.steps);
    std::vector<std::string> cells = {"t [ms]", "p plenum [atm]"};
    if (withTemperature) cells.push_back("T plenum [K]");
    cells.push_back("p sensore 1 [atm]");
    cells.push_back("p sensore 2 [atm]");
    std::vector<std::vector<double>> probes(probesMm.size());
    if (!probesMm.empty() && (h.nMesh <= 0 || !(h.has(Quantity::pLeft) || h.has(Quantity::pressure))))
        throw InputError("La storia del calcolo non contiene le pressioni lungo il condotto: sonde non disponibili.");
    for (std::size_t j = 0; j < probesMm.size(); ++j) {
        cells.push_back("p x=" + doubleText(probesMm[j], d) + " mm [atm]");
        h.traceAt(probeQuantity(h), probesMm[j], probes[j]);
    }

    OutputFile out(path);
    writeHeader(out, cells, d);
    const std::size_t room = numberRoom * (cells.size() + 1);
    for (int k = 0; k < h.steps; ++k) {
        char* const begin = out.reserve(room);
        char* p = putDouble(begin, h.time[k] * 1000.0, d);
        *p++ = d.separator;
        p = putDouble(p, h.plenumPressure[k], d);
        if (withTemperature) {
            *p++ = d.separator;
            p = putDouble(p, h.plenumTemperature[k], d);
        }
        *p++ = d.separator;
        p = putDouble(p, h.sensor1[k], d);
        *p++ = d.separator;
        p = putDouble(p, h.sensor2[k], d);
        for (const std::vector<double>& probe : probes) {
            *p++ = d.separator;
            p = putDouble(p, probe[k], d);
        }
        *p++ = '\r';
        *p++ = '\n';
        out.commitChars(static_cast<std::size_t>(p - begin));
    }
    out.commit();
}

void writeProfileCsv(const RunHistory& h, int k, const std::string& path, CsvDialect d) {
    if (k < 0 || k >= h.steps) raiseRange(k, 0, h.steps - 1);
    const std::vector<Quantity> held = heldQuantities(h);
    std::vector<std::string> cells = {"mesh", "posizione [mm]", "estremo sinistro [mm]", "estremo destro [mm]"};
    addQuantityColumns(cells, held);

    OutputFile out(path);
    writeHeader(out, cells, d);
    const std::size_t room = numberRoom * (cells.size() + 1);
    const std::size_t n = static_cast<std::size_t>(h.nMesh);
    for (int i = 0; i < h.nMesh; ++i) {
        char* const begin = out.reserve(room);
        char* p = std::to_chars(begin, begin + numberRoom, i + 1).ptr;
        *p++ = d.separator;
        p = putDouble(p, meshCentre(h, i), d);
        *p++ = d.separator;
        p = putDouble(p, h.left[i], d);
        *p++ = d.separator;
        p = putDouble(p, h.right[i], d);
        for (Quantity q : held) {
            *p++ = d.separator;
            p = putFloat(p, h.field[static_cast<int>(q)][static_cast<std::size_t>(k) * n + i], d);
        }
        *p++ = '\r';
        *p++ = '\n';
        out.commitChars(static_cast<std::size_t>(p - begin));
    }
    out.commit();
}

void writeFieldCsv(const RunHistory& h, const std::string& path, CsvDialect d) {
    const std::vector<Quantity> held = heldQuantities(h);
    std::vector<std::string> cells = {"t [ms]", "posizione [mm]"};
    addQuantityColumns(cells, held);
    std::vector<const float*> columns;
    for (Quantity q : held) columns.push_back(h.field[static_cast<int>(q)].data());

    // The texts of the positions, once, instead of once per step.
    std::vector<std::string> centres(static_cast<std::size_t>(h.nMesh));
    for (int i = 0; i < h.nMesh; ++i) centres[i] = std::string(1, d.separator) + doubleText(meshCentre(h, i), d);

    OutputFile out(path);
    writeHeader(out, cells, d);
    const std::size_t room = numberRoom * (cells.size() + 1);
    const std::size_t n = static_cast<std::size_t>(h.nMesh);
    for (int k = 0; k < h.steps; ++k) {
        char timeText[numberRoom];
        const std::size_t timeLength = static_cast<std::size_t>(putDouble(timeText, h.time[k] * 1000.0, d) - timeText);
        const std::size_t base = static_cast<std::size_t>(k) * n;
        for (std::size_t i = 0; i < n; ++i) {
            char* const begin = out.reserve(room);
            char* p = begin;
            for (std::size_t c = 0; c < timeLength; ++c) *p++ = timeText[c];
            for (char c : centres[i]) *p++ = c;
            for (const float* column : columns) {
                *p++ = d.separator;
                p = putFloat(p, column[base + i], d);
            }
            *p++ = '\r';
            *p++ = '\n';
            out.commitChars(static_cast<std::size_t>(p - begin));
        }
    }
    out.commit();
}

void writeSpectrumCsv(const Spectrum& s, const std::string& unit, const std::string& path, CsvDialect d) {
    const std::vector<std::string> cells = {"f [Hz]", "ampiezza [" + unit + "]"};
    OutputFile out(path);
    writeHeader(out, cells, d);
    const std::size_t room = numberRoom * (cells.size() + 1);
    for (std::size_t k = 0; k < s.amplitude.size(); ++k) {
        char* const begin = out.reserve(room);
        char* p = putDouble(begin, s.frequency[k], d);
        *p++ = d.separator;
        p = putDouble(p, s.amplitude[k], d);
        *p++ = '\r';
        *p++ = '\n';
        out.commitChars(static_cast<std::size_t>(p - begin));
    }
    out.commit();
}
