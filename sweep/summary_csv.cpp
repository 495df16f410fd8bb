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

SummaryCsvWriter::SummaryCsvWriter(const std::string& path) : path_(path), target_(path) {
    // A stream of this process (/dev/stdout), appended to, a device or a
    // pipe are written in place: a temporary file renamed over /dev/stdout
    // would replace the link itself. A symbolic link is followed, and the
    // file it leads to replaced.
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    const bool stream = isProcessStream(path);
    inPlace_ = stream || (fs::exists(status) && !fs::is_regular_file(status) && !fs::is_directory(status));
    if (!inPlace_ && fs::is_symlink(fs::symlink_status(path, ec))) {
        const fs::path resolved = fs::canonical(path, ec);
        if (!ec) target_ = resolved.string();
    }
    temp_ = inPlace_ ? path : target_ + ".tmp";
    file_ = std::fopen(temp_.c_str(), stream ? "ab" : "wb");
    if (!file_) throw IoError(fillText(coreText("casi", "Impossibile creare il riepilogo \"%1\"."), {path}));
    chunk_ = summaryCsvHeader();
}

SummaryCsvWriter::~SummaryCsvWriter() {
    if (file_ == nullptr) return;
    std::fclose(file_);
    std::error_code ec;
    if (!inPlace_) std::filesystem::remove(temp_, ec);
}

void SummaryCsvWriter::flush() {
    ok_ = ok_ && std::fwrite(chunk_.data(), 1, chunk_.size(), file_) == chunk_.size();
    chunk_.clear();
}

void SummaryCsvWriter::add(const SweepRow& row) {
    chunk_ += summaryCsvRow(row);
    if (chunk_.size() > (1u << 16)) flush();
}

void SummaryCsvWriter::commit() {
    flush();
    ok_ = (std::fclose(file_) == 0) && ok_;
    file_ = nullptr;
    std::error_code ec;
    if (ok_ && !inPlace_) std::filesystem::rename(temp_, target_, ec);
    if (!ok_ || ec) {
        if (!inPlace_) std::filesystem::remove(temp_, ec);
        throw IoError(fillText(coreText("casi", "Impossibile scrivere il riepilogo \"%1\"."), {path_}));
    }
}

void writeSummaryCsv(const std::vector<SweepRow>& rows, const std::string& path) {
    SummaryCsvWriter writer(path);
    for (const SweepRow& row : rows) writer.add(row);
    writer.commit();
}
