// The sweep's summary table. Numbers are written by std::to_chars in their
// shortest form that reads back to the same double (independent of the
// locale); a time or value the run does not have (NaN) is an empty field.
#include "sweep/summary_csv.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "numeric/errors.h"
#include "run/input_set.h"
#include "numeric/translation.h"
#include "run/stream_path.h"

namespace {

void number(std::string& out, double v) {
    out += ',';
    if (std::isnan(v)) return;
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    out.append(buffer, r.ptr);
}

void integer(std::string& out, long long v) {
    out += ',';
    out += std::to_string(v);
}

// A text field, quoted when it holds a comma, a quote or a line end.
void text(std::string& out, const std::string& s) {
    out += ',';
    if (s.find_first_of(",\"\r\n") == std::string::npos) {
        out += s;
        return;
    }
    out += '"';
    for (char c : s) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

constexpr const char* warningColumns[warningKindCount] = {"avvisi_passo_lungo", "avvisi_flusso_sonico",
                                                          "avvisi_afflusso_valvola", "avvisi_deflusso_valvola"};

} // namespace

std::string summaryCsvHeader() {
    std::string h = "caso,gas";
    for (const InputKey& key : inputKeys) h += std::string(",") + key.key;
    h += ",record,mesh";
    for (const char* w : warningColumns) h += std::string(",") + w;
    h += ",plenum_p_finale [atm],plenum_T_finale [K],plenum_massa_finale [kg],plenum_purezza_finale [-],"
         "massa_valvola [kg]";
    for (int s = 1; s <= 2; ++s) {
        const std::string n = std::to_string(s);
        h += ",sensore" + n + "_picco [atm],sensore" + n + "_t_picco [ms],sensore" + n + "_minimo [atm],sensore" +
             n + "_t_minimo [ms],sensore" + n + "_arrivo [ms]";
    }
    h += ",errore\r\n";
    return h;
}

std::string summaryCsvRow(const SweepRow& row) {
    const RunSummary& s = row.summary;
    std::string out = std::to_string(row.index + 1);
    text(out, gasName(s.inputs.gasFlag));
    for (const InputKey& key : inputKeys) number(out, keyValue(s.inputs, key));
    integer(out, s.records);
    integer(out, s.meshes);
    for (long long w : s.warnings) integer(out, w);
    number(out, s.plenumPressure);
    number(out, s.plenumTemperature);
    number(out, s.plenumMass);
    number(out, s.plenumPurity);
    number(out, s.valveMass);
    for (const SensorSummary& sensor : s.sensors) {
        number(out, sensor.peak);
        number(out, sensor.peakTime * 1000.0);
        number(out, sensor.minimum);
        number(out, sensor.minimumTime * 1000.0);
        number(out, sensor.arrivalTime * 1000.0);
    }
    text(out, s.error);
    out += "\r\n";
    return out;
}

void writeSummaryCsv(const std::vector<SweepRow>& rows, const std::string& path) {
    // A stream of this process (/dev/stdout), appended to, a device or a
    // pipe are written in place: a temporary file renamed over /dev/stdout
    // would replace the link itself. A symbolic link is followed, and the
    // file it leads to replaced.
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    const bool stream = isProcessStream(path);
    const bool inPlace = stream || (fs::exists(status) && !fs::is_regular_file(status) && !fs::is_directory(status));
    std::string target = path;
    if (!inPlace && fs::is_symlink(fs::symlink_status(path, ec))) {
        const fs::path resolved = fs::canonical(path, ec);
        if (!ec) target = resolved.string();
    }
    const std::string temp = inPlace ? path : target + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), stream ? "ab" : "wb");
    if (!f) throw IoError(fillText(coreText("casi", "Impossibile creare il riepilogo \"%1\"."), {path}));
    std::string chunk = summaryCsvHeader();
    bool ok = true;
    for (const SweepRow& row : rows) {
        chunk += summaryCsvRow(row);
        if (chunk.size() > (1u << 16)) {
            ok = ok && std::fwrite(chunk.data(), 1, chunk.size(), f) == chunk.size();
            chunk.clear();
        }
    }
    ok = ok && std::fwrite(chunk.data(), 1, chunk.size(), f) == chunk.size();
    ok = (std::fclose(f) == 0) && ok;
    ec.clear();
    if (ok && !inPlace) fs::rename(temp, target, ec);
    if (!ok || ec) {
        if (!inPlace) fs::remove(temp, ec);
        throw IoError(fillText(coreText("casi", "Impossibile scrivere il riepilogo \"%1\"."), {path}));
    }
}
