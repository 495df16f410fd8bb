#include "analysis/measured_trace.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <fstream>
#include <sstream>

#include "duct/gas.h"
#include "numeric/errors.h"
#include "numeric/system_reason.h"
#include "numeric/translation.h"
#include "run/bounded_read.h"
#include "run/csv_table.h"
#include "run/number_syntax.h"

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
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
    return fillText(coreText("misure", "alla riga %1, colonna \"%2\""), {std::to_string(line), visibleCellText(column)});
}

double cellNumber(const std::string& cell, const CsvDialect& dialect, int line, const std::string& column) {
    const std::optional<double> v = csvNumber(cell, dialect);
    if (!v || !std::isfinite(*v))
        throw InputError(fillText(coreText("misure", "Misure: il valore \"%1\" %2 non è un numero."),
                                  {visibleCellText(cell), where(line, column)}));
    return *v;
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

double pressureRatioOf(double v, PressureUnit u, bool gauge, double referencePa) {
    const double reference = gauge ? referencePa / p0 : 0.0;
    switch (u) {
    case PressureUnit::atm: return v + reference;
    case PressureUnit::bar: return v * 1e5 / p0 + reference;
    case PressureUnit::kPa: return v * 1e3 / p0 + reference;
    case PressureUnit::Pa: return v / p0 + reference;
    }
    return v;
}

std::optional<double> pressureTextInPa(std::string_view text) {
    text = trim(text);
    std::size_t unitStart = text.size();
    while (unitStart > 0 && std::isalpha(static_cast<unsigned char>(text[unitStart - 1]))) --unitStart;
    const std::optional<PressureUnit> unit = pressureUnitByName(text.substr(unitStart));
    const std::optional<double> v = parseNumber(text.substr(0, unitStart));
    if (!unit || !v) return std::nullopt;
    const double pa = pressureRatioOf(*v, *unit, false) * p0;
    if (!std::isfinite(pa)) return std::nullopt;
    return pa;
}

std::optional<int> sensorNamedBy(std::string_view name) {
    // Words of letters and digits, in lower case; a word is a letter part
    // followed by a digit part, either of them empty ("p2", "sensore", "2").
    struct Word {
        std::string letters, digits;
        bool glued = false;  // letters right after the digits ("p2a"): no sensor's name
    };
    std::vector<Word> words;
    bool inWord = false;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        const bool letter = u < 0x80 && std::isalpha(u), digit = u < 0x80 && std::isdigit(u);
        if (!letter && !digit) {
            inWord = false;
            continue;
        }
        if (inWord && letter && !words.back().digits.empty()) words.back().glued = true;
        if (!inWord || (letter && !words.back().digits.empty())) words.emplace_back();
        inWord = true;
        if (letter) words.back().letters += static_cast<char>(std::tolower(u));
        else words.back().digits += c;
    }
    const auto isPrefix = [](const std::string& w) { return w == "p" || w == "s" || w == "sensore" || w == "sensor"; };
    // A number beside a prefix, in one word ("p2", "sensore2") or the next
    // ("S 1", "sensor_2"), names a sensor; every one named must be the same
    // sensor, 1 or 2 ("p1-p2" and "p3" name none).
    int named = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i].digits.empty() || words[i].glued) continue;
        const bool prefixed = words[i].letters.empty() ? i > 0 && words[i - 1].digits.empty() && isPrefix(words[i - 1].letters)
                                                       : isPrefix(words[i].letters);
        if (!prefixed) continue;
        const int n = words[i].digits == "1" ? 1 : words[i].digits == "2" ? 2 : -1;
        if (n < 0 || (named != 0 && named != n)) return std::nullopt;
        named = n;
    }
    if (named == 0) return std::nullopt;
    return named;
}

std::vector<Trace> parseMeasuredTraces(std::string_view text, const MeasuredOptions& options,
                                       std::vector<std::string>* notes) {
    const CsvTable table = parseCsvTable(text, coreText("misure", "file delle misure"));
    if (table.header.cells.empty()) throw InputError(coreText("misure", "Misure: il file è vuoto."));
    const std::vector<std::string>& cells = table.header.cells;
    if (cells.size() < 2)
        throw InputError(
            coreText("misure", "Misure: l'intestazione deve avere una colonna del tempo e almeno una di pressione."));
    std::vector<Column> columns;
    for (const std::string& cell : cells) columns.push_back(splitHeader(cell));
    if (options.gauge && !(std::isfinite(options.referencePa) && options.referencePa > 0))
        throw InputError(coreText("misure", "Misure: la pressione di riferimento delle pressioni relative deve essere "
                                            "maggiore di zero."));

    // A unit given by the caller serves a column whose header names none (or
    // one not known); where the header names a known unit the two must
    // agree, since values read in the wrong unit would compare silently wrong.
    const auto contradicts = [](const std::string& headerUnit, const std::string& given, const Column& column) {
        return InputError(fillText(coreText("misure", "Misure: la colonna \"%1\" è in %2 secondo l'intestazione, "
                                                      "ma l'opzione indica %3."),
                                   {visibleCellText(column.name), headerUnit, given}));
    };
    const std::optional<TimeUnit> headerTime = timeUnitByName(columns[0].unit);
    if (options.timeUnit && headerTime && *options.timeUnit != *headerTime)
        throw contradicts(columns[0].unit, *options.timeUnit == TimeUnit::ms ? "ms" : "s", columns[0]);
    const std::optional<TimeUnit> timeUnit = options.timeUnit ? options.timeUnit : headerTime;
    if (!timeUnit)
        throw InputError(fillText(coreText("misure", "Misure: unità del tempo \"%1\" della colonna \"%2\" sconosciuta: "
                                                     "ammesse s e ms (opzione --unita-tempo)."),
                                  {visibleCellText(columns[0].unit), visibleCellText(columns[0].name)}));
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
                                      {visibleCellText(columns[c].unit), visibleCellText(columns[c].name)}));
        chosen.push_back(c);
        units.push_back(*u);
    }
    if (chosen.empty())
        throw InputError(fillText(coreText("misure", "Misure: la colonna \"%1\" non c'è nel file."),
                                  {visibleCellText(options.column)}));
    if (table.rows.empty())
        throw InputError(coreText("misure", "Misure: il file non contiene campioni dopo l'intestazione."));

    // Every row's time and values, in the file's order.
    const std::size_t n = table.rows.size(), m = chosen.size();
    std::vector<double> times(n), values(n * m);
    for (std::size_t r = 0; r < n; ++r) {
        const CsvRow& row = table.rows[r];
        if (row.cells.size() != cells.size())
            throw InputError(fillText(row.cells.size() == 1
                                          ? coreText("misure", "Misure: la riga %1 ha %2 campo invece di %3.")
                                          : coreText("misure", "Misure: la riga %1 ha %2 campi invece di %3."),
                                      {std::to_string(row.line), std::to_string(row.cells.size()),
                                       std::to_string(cells.size())}));
        times[r] = cellNumber(row.cells[0], table.dialect, row.line, columns[0].name) * toSeconds;
        for (std::size_t j = 0; j < m; ++j) {
            const std::size_t c = chosen[j];
            const double v = cellNumber(row.cells[c], table.dialect, row.line, columns[c].name);
            const double ratio = pressureRatioOf(v, units[j], options.gauge, options.referencePa);
            if (!std::isfinite(ratio))
                throw InputError(fillText(coreText("misure", "Misure: il valore \"%1\" %2 in %3 supera ogni pressione "
                                                             "rappresentabile."),
                                          {visibleCellText(row.cells[c]), where(row.line, columns[c].name),
                                           pressureUnitName(units[j])}));
            values[r * m + j] = ratio;
        }
    }

    // Digitised curves often list their points out of time order: the rows
    // are sorted by time, stably, and the report says so. Rows of the same
    // time must agree in every value read: one of them is kept.
    std::vector<std::size_t> order(n);
    for (std::size_t r = 0; r < n; ++r) order[r] = r;
    const bool sorted = std::is_sorted(times.begin(), times.end());
    if (!sorted)
        std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) { return times[x] < times[y]; });
    std::vector<std::size_t> kept;
    kept.reserve(n);
    std::size_t repeated = 0;
    int firstRepeat = 0;
    for (const std::size_t r : order) {
        if (!kept.empty() && times[kept.back()] == times[r]) {
            const std::size_t k = kept.back();
            for (std::size_t j = 0; j < m; ++j)
                if (values[k * m + j] != values[r * m + j])
                    throw InputError(fillText(
                        coreText("misure", "Misure: le righe %1 e %2 hanno lo stesso tempo %3 ma valori diversi nella "
                                           "colonna \"%4\" (%5 e %6)."),
                        {std::to_string(std::min(table.rows[k].line, table.rows[r].line)),
                         std::to_string(std::max(table.rows[k].line, table.rows[r].line)),
                         visibleCellText(table.rows[r].cells[0]), visibleCellText(columns[chosen[j]].name),
                         visibleCellText(table.rows[std::min(k, r)].cells[chosen[j]]),
                         visibleCellText(table.rows[std::max(k, r)].cells[chosen[j]])}));
            if (repeated++ == 0) firstRepeat = table.rows[r].line;
            continue;
        }
        kept.push_back(r);
    }
    if (notes && !sorted)
        notes->push_back(coreText("misure", "Misure: le righe non erano in ordine di tempo e sono state ordinate."));
    if (notes && repeated > 0)
        notes->push_back(fillText(coreText("misure", "Misure: tolte le righe ripetute con lo stesso tempo e gli "
                                                     "stessi valori di un'altra: %1, la prima alla riga %2."),
                                  {std::to_string(repeated), std::to_string(firstRepeat)}));

    std::vector<Trace> traces(m);
    for (std::size_t j = 0; j < m; ++j) {
        traces[j].name = columns[chosen[j]].name;
        traces[j].time.reserve(kept.size());
        traces[j].value.reserve(kept.size());
        for (const std::size_t r : kept) {
            traces[j].time.push_back(times[r]);
            traces[j].value.push_back(values[r * m + j]);
        }
    }
    return traces;
}

std::vector<Trace> readMeasuredTraces(const std::string& path, const MeasuredOptions& options,
                                      std::vector<std::string>* notes) {
    return parseMeasuredTraces(readBoundedFile(path, measuredFileLimit), options, notes);
}
