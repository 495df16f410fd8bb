#include "analysis/measured_trace.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "duct/gas.h"
#include "numeric/errors.h"
#include "numeric/system_reason.h"
#include <cerrno>
#include "numeric/translation.h"
#include "run/bounded_read.h"

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The cells of one line; a cell in double quotes may hold the separator and
// doubled quotes (RFC 4180).
std::vector<std::string> splitLine(std::string_view line, char separator) {
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                cells.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cells.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == separator) {
            cells.emplace_back();
        } else {
            cells.back() += c;
        }
    }
    for (std::string& cell : cells) cell = std::string(trim(cell));
    return cells;
}

// A header cell "name [unit]" or "name (unit)": the name and the unit text.
struct Column {
    std::string name, unit;
};
Column splitHeader(const std::string& cell) {
    const std::size_t open = cell.find_last_of("[(");
    if (open == std::string::npos || (cell.back() != ']' && cell.back() != ')')) return {cell, {}};
    return {std::string(trim(std::string_view(cell).substr(0, open))),
            std::string(trim(std::string_view(cell).substr(open + 1, cell.size() - open - 2)))};
}

std::string where(int line, const std::string& column) {
    return fillText(coreText("misure", "alla riga %1, colonna \"%2\""), {std::to_string(line), column});
}

double cellNumber(std::string cell, bool decimalComma, int line, const std::string& column) {
    if (decimalComma)
        for (char& c : cell)
            if (c == ',') c = '.';
    if (!cell.empty() && cell.front() == '+') cell.erase(0, 1);
    double v = 0;
    const auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), v);
    if (cell.empty() || ec != std::errc() || end != cell.data() + cell.size() || !std::isfinite(v))
        throw InputError(fillText(coreText("misure", "Misure: il valore \"%1\" %2 non è un numero."),
                                  {cell, where(line, column)}));
    return v;
}

} // namespace

std::optional<TimeUnit> timeUnitByName(std::string_view name) {
    if (name == "s") return TimeUnit::s;
    if (name == "ms") return TimeUnit::ms;
    return std::nullopt;
}

std::optional<PressureUnit> pressureUnitByName(std::string_view name) {
    if (name == "atm") return PressureUnit::atm;
    if (name == "bar") return PressureUnit::bar;
    if (name == "kPa") return PressureUnit::kPa;
    if (name == "Pa") return PressureUnit::Pa;
    return std::nullopt;
}

// The unit's name as a header writes it.
const char* pressureUnitName(PressureUnit u) {
    switch (u) {
    case PressureUnit::atm: return "atm";
    case PressureUnit::bar: return "bar";
    case PressureUnit::kPa: return "kPa";
    case PressureUnit::Pa: return "Pa";
    }
    return "";
}

double pressureRatioOf(double v, PressureUnit u, bool gauge) {
    const double ambient = gauge ? 1.0 : 0.0;
    switch (u) {
    case PressureUnit::atm: return v + ambient;
    case PressureUnit::bar: return v * 1e5 / p0 + ambient;
    case PressureUnit::kPa: return v * 1e3 / p0 + ambient;
    case PressureUnit::Pa: return v / p0 + ambient;
    }
    return v;
}

std::vector<Trace> parseMeasuredTraces(std::string_view text, const MeasuredOptions& options) {
    // Lines, with their numbers; blank lines are skipped.
    std::vector<std::pair<int, std::string_view>> lines;
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trim(text.substr(0, end));
        ++number;
        if (!line.empty()) lines.emplace_back(number, line);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    if (lines.empty()) throw InputError(coreText("misure", "Misure: il file è vuoto."));

    std::string_view header = lines.front().second;
    if (header.size() >= 3 && header.substr(0, 3) == "\xEF\xBB\xBF") header.remove_prefix(3);  // UTF-8 mark
    const char separator = header.find(';') != std::string_view::npos ? ';' : ',';
    const bool decimalComma = separator == ';';
    // Bounded before any cell is taken apart: a line of a million
    // separators would be a million cells, and every column a trace.
    if (static_cast<std::size_t>(std::count(header.begin(), header.end(), separator)) >= maxMeasuredColumns)
        throw InputError(fillText(coreText("misure", "Misure: l'intestazione ha più di %1 colonne, il massimo che si "
                                                     "legge (il tempo e le pressioni)."),
                                  {std::to_string(maxMeasuredColumns)}));
    const std::vector<std::string> cells = splitLine(header, separator);
    if (cells.size() < 2)
        throw InputError(
            coreText("misure", "Misure: l'intestazione deve avere una colonna del tempo e almeno una di pressione."));
    std::vector<Column> columns;
    for (const std::string& cell : cells) columns.push_back(splitHeader(cell));

    // A unit given by the caller serves a column whose header names none (or
    // one not known); where the header names a known unit the two must
    // agree, since values read in the wrong unit would compare silently wrong.
    const auto contradicts = [](const std::string& headerUnit, const std::string& given, const Column& column) {
        return InputError(fillText(coreText("misure", "Misure: la colonna \"%1\" è in %2 secondo l'intestazione, "
                                                      "ma l'opzione indica %3."),
                                   {column.name, headerUnit, given}));
    };
    const std::optional<TimeUnit> headerTime = timeUnitByName(columns[0].unit);
    if (options.timeUnit && headerTime && *options.timeUnit != *headerTime)
        throw contradicts(columns[0].unit, *options.timeUnit == TimeUnit::ms ? "ms" : "s", columns[0]);
    const std::optional<TimeUnit> timeUnit = options.timeUnit ? options.timeUnit : headerTime;
    if (!timeUnit)
        throw InputError(fillText(coreText("misure", "Misure: unità del tempo \"%1\" della colonna \"%2\" sconosciuta: "
                                                     "ammesse s e ms (opzione --unita-tempo)."),
                                  {columns[0].unit, columns[0].name}));
    const double toSeconds = *timeUnit == TimeUnit::ms ? 1e-3 : 1.0;

    // The pressure columns to read, with their units.
    std::vector<std::size_t> chosen;
    std::vector<PressureUnit> units;
    for (std::size_t c = 1; c < columns.size(); ++c) {
        if (!options.column.empty() && options.column != columns[c].name && options.column != cells[c]) continue;
        const std::optional<PressureUnit> headerUnit = pressureUnitByName(columns[c].unit);
        if (options.pressureUnit && headerUnit && *options.pressureUnit != *headerUnit)
            throw contradicts(columns[c].unit, pressureUnitName(*options.pressureUnit), columns[c]);
        const std::optional<PressureUnit> u = options.pressureUnit ? options.pressureUnit : headerUnit;
        if (!u)
            throw InputError(fillText(coreText("misure", "Misure: unità di pressione \"%1\" della colonna \"%2\" "
                                                         "sconosciuta: ammesse atm, bar, kPa e Pa (opzione "
                                                         "--unita-pressione)."),
                                      {columns[c].unit, columns[c].name}));
        chosen.push_back(c);
        units.push_back(*u);
    }
    if (chosen.empty())
        throw InputError(fillText(coreText("misure", "Misure: la colonna \"%1\" non c'è nel file."), {options.column}));

    std::vector<Trace> traces(chosen.size());
    for (std::size_t j = 0; j < chosen.size(); ++j) {
        traces[j].name = columns[chosen[j]].name;
        traces[j].time.reserve(lines.size());
        traces[j].value.reserve(lines.size());
    }
    for (std::size_t r = 1; r < lines.size(); ++r) {
        const int line = lines[r].first;
        if (static_cast<std::size_t>(std::count(lines[r].second.begin(), lines[r].second.end(), separator)) >=
            2 * maxMeasuredColumns)
            throw InputError(fillText(coreText("misure", "Misure: la riga %1 ha più di %2 campi invece di %3."),
                                      {std::to_string(line), std::to_string(2 * maxMeasuredColumns),
                                       std::to_string(cells.size())}));
        const std::vector<std::string> row = splitLine(lines[r].second, separator);
        if (row.size() != cells.size())
            throw InputError(fillText(coreText("misure", "Misure: la riga %1 ha %2 campi invece di %3."),
                                      {std::to_string(line), std::to_string(row.size()), std::to_string(cells.size())}));
        const double t = cellNumber(row[0], decimalComma, line, columns[0].name) * toSeconds;
        if (!traces[0].time.empty() && !(t > traces[0].time.back()))
            throw InputError(fillText(coreText("misure", "Misure: il tempo %1 non cresce rispetto alla riga precedente."),
                                      {where(line, columns[0].name)}));
        for (std::size_t j = 0; j < chosen.size(); ++j) {
            const std::size_t c = chosen[j];
            traces[j].time.push_back(t);
            traces[j].value.push_back(
                pressureRatioOf(cellNumber(row[c], decimalComma, line, columns[c].name), units[j], options.gauge));
        }
    }
    if (traces[0].time.empty())
        throw InputError(coreText("misure", "Misure: il file non contiene campioni dopo l'intestazione."));
    return traces;
}

std::vector<Trace> readMeasuredTraces(const std::string& path, const MeasuredOptions& options) {
    return parseMeasuredTraces(readBoundedFile(path, measuredFileLimit), options);
}
