// The sweep's summary table. Numbers are written by std::to_chars in their
// shortest form that reads back to the same double (independent of the
// locale); a time or value the run does not have (NaN) is an empty field.
#include "sweep/summary_csv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

#include "numeric/errors.h"
#include "numeric/system_reason.h"
#include "numeric/translation.h"
#include "run/atomic_file.h"
#include "run/input_set.h"
#include "run/system_keys.h"

namespace {

// The columns after the inputs, in their order.
constexpr const char* outputColumns[] = {
    "records",
    "meshes",
    "warnings_step_too_long",
    "warnings_sonic_flow",
    "warnings_valve_inflow",
    "warnings_valve_outflow",
    "plenum_final_pressure_atm",
    "plenum_final_temperature_K",
    "plenum_final_mass_kg",
    "plenum_final_purity",
    "valve_mass_kg",
    "sensor1_peak_atm",
    "sensor1_peak_time_ms",
    "sensor1_minimum_atm",
    "sensor1_minimum_time_ms",
    "sensor1_arrival_time_ms",
    "sensor2_peak_atm",
    "sensor2_peak_time_ms",
    "sensor2_minimum_atm",
    "sensor2_minimum_time_ms",
    "sensor2_arrival_time_ms",
    "error",
};
constexpr const char* caseColumn = "case";
static_assert(warningKindCount == 4);

void integer(std::string& out, long long v, CsvDialect d) {
    out += d.separator;
    out += std::to_string(v);
}

void text(std::string& out, const std::string& s, CsvDialect d) {
    out += d.separator;
    out += csvQuoted(s, d);
}

std::string summaryFailure(const char*, const std::string& path, int error) {
    return fillText(coreText("casi", "Impossibile scrivere il riepilogo \"%1\": %2."), {path, systemReason(error)});
}

} // namespace

void SummaryColumns::note(const RunInputs& inputs) {
    static const RunInputs defaults;
    for (std::size_t i = 0; i < modelKeys.size(); ++i)
        if (!shown_[i]) {
            // By the bits of the SI value: -0 or NaN also differ from the default.
            const double v = siValue(inputs, modelKeys[i]), d = siValue(defaults, modelKeys[i]);
            shown_[i] = std::memcmp(&v, &d, sizeof v) != 0;
        }
}

void SummaryColumns::noteGrid(const RunInputs& base, std::span<const GridAxis> axes) {
    note(base);
    for (const GridAxis& axis : axes) {
        if (!axis.key) {
            if (std::find(systemKeys_.begin(), systemKeys_.end(), axis.systemKey) == systemKeys_.end())
                systemKeys_.push_back(axis.systemKey);
            continue;
        }
        for (double v : axis.values) {
            RunInputs one = base;
            setInputValue(one, *axis.key, v);
            note(one);
        }
    }
}

std::vector<const InputKey*> SummaryColumns::modelColumns() const {
    std::vector<const InputKey*> keys;
    for (std::size_t i = 0; i < modelKeys.size(); ++i)
        if (shown_[i]) keys.push_back(&modelKeys[i]);
    return keys;
}

std::string objectiveColumnName(std::size_t n, std::string_view unit) {
    std::string name = "objective" + std::to_string(n);
    if (!unit.empty()) (name += '_') += unit;
    return name;
}

bool isSummaryOutputColumn(std::string_view name) {
    // objectiveN or objectiveN_unit
    if (name.starts_with("objective") && name.size() > 9 && name[9] >= '1' && name[9] <= '9') return true;
    return name == caseColumn || std::find(std::begin(outputColumns), std::end(outputColumns), name) != std::end(outputColumns);
}

std::string summaryCsvHeader(CsvDialect d, const SummaryColumns& columns) {
    std::string h = caseColumn;
    h += d.separator;
    h += "gas";
    for (const InputKey& key : inputKeys) (h += d.separator) += key.key;
    for (const InputKey* key : columns.modelColumns()) (h += d.separator) += key->key;
    for (const std::string& key : columns.systemColumns()) (h += d.separator) += csvQuoted(key, d);
    for (const char* c : outputColumns) {
        if (std::string_view(c) == "error")
            for (const std::string& o : columns.objectiveColumns()) (h += d.separator) += o;
        (h += d.separator) += c;
    }
    h += "\r\n";
    return h;
}

std::string summaryCsvRow(const SweepRow& row, CsvDialect d, const SummaryColumns& columns) {
    const RunSummary& s = row.summary;
    std::string out = std::to_string(row.index + 1);
    text(out, gasName(s.inputs.gasFlag), d);
    // A system has none of the single duct's six inputs: empty cells (which
    // a case file reads as the base's values).
    for (const InputKey& key : inputKeys)
        if (s.inputs.system.given())
            out += d.separator;
        else
            appendCsvNumber(out, keyValue(s.inputs, key), d);
    for (const InputKey* key : columns.modelColumns()) appendCsvNumber(out, keyValue(s.inputs, *key), d);
    for (const std::string& key : columns.systemColumns())
        appendCsvNumber(out, systemKeyValue(s.inputs, key).value_or(std::numeric_limits<double>::quiet_NaN()), d);
    integer(out, s.records, d);
    integer(out, s.meshes, d);
    for (long long w : s.warnings) integer(out, w, d);
    appendCsvNumber(out, s.plenumPressure, d);
    appendCsvNumber(out, s.plenumTemperature, d);
    appendCsvNumber(out, s.plenumMass, d);
    appendCsvNumber(out, s.plenumPurity, d);
    appendCsvNumber(out, s.valveMass, d);
    for (const SensorSummary& sensor : s.sensors) {
        appendCsvNumber(out, sensor.peak, d);
        appendCsvNumber(out, sensor.peakTime * 1000.0, d);     // s -> ms
        appendCsvNumber(out, sensor.minimum, d);
        appendCsvNumber(out, sensor.minimumTime * 1000.0, d);  // s -> ms
        appendCsvNumber(out, sensor.arrivalTime * 1000.0, d);  // s -> ms
    }
    for (std::size_t k = 0; k < columns.objectiveColumns().size(); ++k)
        appendCsvNumber(out, k < row.objectives.size() ? row.objectives[k] : std::numeric_limits<double>::quiet_NaN(), d);
    text(out, s.error, d);
    out += "\r\n";
    return out;
}

SummaryCsvWriter::SummaryCsvWriter(const std::string& path, CsvDialect dialect, SummaryColumns columns)
    : file_(path, summaryFailure), dialect_(dialect), columns_(std::move(columns)),
      chunk_(summaryCsvHeader(dialect, columns_)) {}

void SummaryCsvWriter::add(const SweepRow& row) {
    chunk_ += summaryCsvRow(row, dialect_, columns_);
    if (chunk_.size() > (1u << 16)) {
        file_.write(chunk_);
        chunk_.clear();
    }
}

void SummaryCsvWriter::commit() {
    file_.write(chunk_);
    chunk_.clear();
    file_.commit();
}

void writeSummaryCsv(const std::vector<SweepRow>& rows, const std::string& path, CsvDialect d) {
    SummaryColumns columns;
    for (const SweepRow& row : rows) columns.note(row.summary.inputs);
    SummaryCsvWriter writer(path, d, std::move(columns));
    for (const SweepRow& row : rows) writer.add(row);
    writer.commit();
}

