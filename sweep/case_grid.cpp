// Case grids and case files. A range's values are computed in whole units of
// its last decimal: with d the most decimals among first, last and step,
//   v_i = (F + i S) / 10^d,   F = first 10^d, S = step 10^d (whole numbers),
// one division of two exact doubles, which gives the double nearest to the
// decimal value, the same double as the value written out.
#include "sweep/case_grid.h"
#include "sweep/summary_csv.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <iterator>

#include "numeric/errors.h"
#include "numeric/translation.h"
#include "run/bounded_read.h"
#include "run/csv_table.h"
#include "run/number_syntax.h"
#include "run/system_keys.h"

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::vector<std::string_view> split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = s.find(sep);
        parts.push_back(s.substr(0, at));
        if (at == std::string_view::npos) break;
        s.remove_prefix(at + 1);
    }
    return parts;
}

// A number written in full, in the syntax of every number condotto reads.
bool readNumber(std::string_view text, double& value) {
    const std::optional<double> v = parseNumber(text);
    if (v) value = *v;
    return v.has_value();
}

// The decimals a number is written with: digits after the point, less the
// exponent ("0.25" 2, "5e-3" 3, "1.5e2" 0).
int decimalsWritten(std::string_view text) {
    text = trim(text);
    int decimals = 0;
    const std::size_t e = text.find_first_of("eE");
    const std::string_view mantissa = text.substr(0, e);
    if (const std::size_t dot = mantissa.find('.'); dot != std::string_view::npos)
        decimals = static_cast<int>(mantissa.size() - dot - 1);
    if (e != std::string_view::npos) {
        // The exponent saturates far beyond the decimals a range may have
        // (the caller refuses more than 22), so that no digit count overflows.
        constexpr long long cap = 1000000;
        long long exponent = 0;
        std::string_view ex = text.substr(e + 1);
        const bool negative = !ex.empty() && ex.front() == '-';
        if (!ex.empty() && (ex.front() == '+' || ex.front() == '-')) ex.remove_prefix(1);
        for (const char c : ex)
            if (c >= '0' && c <= '9' && exponent < cap) exponent = exponent * 10 + (c - '0');
        const long long d = decimals - (negative ? -exponent : exponent);
        return d < 0 ? 0 : d > cap ? static_cast<int>(cap) : static_cast<int>(d);
    }
    return decimals < 0 ? 0 : decimals;
}

[[noreturn]] void badAxis(std::string_view text, std::string_view option, const std::string& why) {
    throw InputError(fillText(coreText("casi", "Il valore \"%1\" di %2 non è ammesso: %3. Si scrive un valore (25), un "
                                               "elenco (1000,2000,5000) o un intervallo inizio:fine:passo (1:5:0.5)."),
                              {text, option, why}));
}

void appendRange(std::string_view text, std::string_view option, std::vector<double>& out) {
    const std::vector<std::string_view> parts = split(text, ':');
    if (parts.size() != 3) badAxis(text, option, coreText("casi", "un intervallo ha tre numeri"));
    double first, last, step;
    if (!readNumber(parts[0], first) || !readNumber(parts[1], last) || !readNumber(parts[2], step))
        badAxis(text, option, coreText("casi", "non è un numero"));
    if (!(step > 0)) badAxis(text, option, coreText("casi", "il passo deve essere maggiore di zero"));
    int d = 0;
    for (std::string_view p : parts) d = std::max(d, decimalsWritten(p));
    if (d > 22) badAxis(text, option, coreText("casi", "troppi decimali"));
    const double scale = std::pow(10.0, d);  // exact for d <= 22
    constexpr double exactLimit = 9007199254740992.0;  // 2^53
    const double f = std::nearbyint(first * scale), l = std::nearbyint(last * scale), s = std::nearbyint(step * scale);
    if (!(std::fabs(f) < exactLimit && std::fabs(l) < exactLimit && s < exactLimit && s >= 1))
        badAxis(text, option, coreText("casi", "troppe cifre"));
    if (l < f) badAxis(text, option, coreText("casi", "la fine precede l'inizio"));
    const double count = std::floor((l - f) / s) + 1;  // whole numbers below 2^53: exact
    if (count + static_cast<double>(out.size()) > static_cast<double>(maxAxisValues))
        badAxis(text, option, fillText(coreText("casi", "più di %1 valori"), {std::to_string(maxAxisValues)}));
    for (long long i = 0; i < static_cast<long long>(count); ++i)
        out.push_back((f + static_cast<double>(i) * s) / scale);
}

// The keys a case file may have as columns: "volume_l, ..., valve.open_ms, ..., gas".
std::string caseColumnNames() {
    std::string names;
    for (const InputKey& key : allInputKeys) (names += key.key) += ", ";
    return names + "gas";
}

// The column of a sweep table's own output, skipped.
const InputKey ignoredColumn{};
// The entry of a column that names a scalar of the base's system.
const InputKey systemColumn{};

} // namespace

std::vector<double> parseAxisValues(std::string_view text, std::string_view option) {
    std::vector<double> values;
    for (std::string_view item : split(text, ',')) {
        if (item.find(':') != std::string_view::npos) {
            appendRange(item, option, values);
            continue;
        }
        double v;
        if (!readNumber(item, v)) badAxis(text, option, fillText(coreText("casi", "\"%1\" non è un numero"), {trim(item)}));
        if (values.size() >= maxAxisValues) badAxis(text, option, coreText("casi", "troppi valori"));
        values.push_back(v);
    }
    return values;
}

std::vector<int> parseGasValues(std::string_view text, std::string_view option) {
    std::vector<int> gases;
    for (std::string_view item : split(text, ',')) {
        const std::optional<int> flag = gasByName(trim(item));
        if (!flag)
            throw InputError(fillText(coreText("casi", "Il gas \"%1\" di %2 non è ammesso: scegliere aria, scarico o "
                                                       "aria,scarico."),
                                      {trim(item), option}),
                             "gas");
        gases.push_back(*flag);
    }
    return gases;
}

GridAxis parseSystemAxis(std::string_view text, std::string_view option, const RunInputs& base) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos)
        throw InputError(fillText(coreText("casi", "%1: \"%2\" non è CHIAVE=VALORI, per esempio "
                                                   "ducts.d2.length_mm=500:1500:250."),
                                  {option, text}));
    const std::string key(text.substr(0, equals));
    if (!base.system.given())
        throw InputError(fillText(coreText("casi", "%1: la chiave %2 è di un sistema di condotti, e gli ingressi non "
                                                   "ne descrivono uno (--ingressi con \"ducts\")."),
                                  {option, key}),
                         key);
    if (!systemKeyValue(base, key))
        throw InputError(fillText(coreText("casi", "%1: la chiave %2 non indica un valore del sistema (per esempio "
                                                   "ducts.d1.length_mm, plenums.P1.pressure_atm, "
                                                   "ends.d1.left.valve.open_ms)."),
                                  {option, key}),
                         key);
    return GridAxis{nullptr, parseAxisValues(text.substr(equals + 1), option), key};
}

void setAxisValue(RunInputs& inputs, const GridAxis& axis, double value) {
    if (axis.key)
        setInputValue(inputs, *axis.key, value);
    else
        setSystemKeyValue(inputs, axis.systemKey, value);
}

std::size_t gridCaseCount(const std::vector<GridAxis>& axes, const std::vector<int>& gases) {
    double total = gases.empty() ? 1.0 : static_cast<double>(gases.size());
    for (const GridAxis& a : axes) total *= static_cast<double>(a.values.size());
    if (total > static_cast<double>(maxCases))
        throw InputError(fillText(coreText("casi", "La griglia dà %1 casi, più dei %2 ammessi."),
                                  {std::to_string(static_cast<long long>(std::min(total, 9e18))),
                                   std::to_string(maxCases)}));
    return static_cast<std::size_t>(total);
}

RunInputs gridCase(const RunInputs& base, const std::vector<GridAxis>& axes, const std::vector<int>& gases,
                   std::size_t index) {
    // The index in mixed radix, the gases as the last digit: the last
    // digit turns fastest.
    RunInputs c = base;
    if (!gases.empty()) {
        c.gasFlag = gases[index % gases.size()];
        index /= gases.size();
    }
    for (std::size_t a = axes.size(); a-- > 0;) {
        const std::size_t size = axes[a].values.size();
        setAxisValue(c, axes[a], axes[a].values[index % size]);
        index /= size;
    }
    return c;
}

std::vector<RunInputs> gridCases(const RunInputs& base, const std::vector<GridAxis>& axes,
                                 const std::vector<int>& gases) {
    const std::size_t total = gridCaseCount(axes, gases);
    std::vector<RunInputs> cases;
    cases.reserve(total);
    for (std::size_t i = 0; i < total; ++i) cases.push_back(gridCase(base, axes, gases, i));
    return cases;
}

std::vector<RunInputs> parseCaseCsv(std::string_view text, const RunInputs& base) {
    const CsvTable table = parseCsvTable(text, coreText("casi", "file dei casi"));
    std::vector<RunInputs> cases;
    if (table.header.cells.empty()) return cases;
    std::vector<const InputKey*> columns;  // nullptr: the gas
    std::vector<std::string> systemColumns;  // a system's dotted key where columns holds &systemColumn
    const std::string headerLine = std::to_string(table.header.line);
    bool gasSeen = false;
    for (const std::string& name : table.header.cells) {
        const InputKey* key = findInputKey(name);
        // A sweep table read back as cases: its own columns are no inputs.
        if (!key && isSummaryOutputColumn(name)) {
            columns.push_back(&ignoredColumn);
            systemColumns.emplace_back();
            continue;
        }
        // A scalar of the base's system by its dotted key.
        if (!key && base.system.given() && systemKeyValue(base, name)) {
            if (std::find(systemColumns.begin(), systemColumns.end(), name) != systemColumns.end())
                throw InputError(fillText(coreText("casi", "La colonna \"%1\" è ripetuta nella riga %2 del file dei casi."),
                                          {visibleCellText(name), headerLine}));
            columns.push_back(&systemColumn);
            systemColumns.push_back(name);
            continue;
        }
        if (!key && name != "gas")
            throw InputError(fillText(coreText("casi", "Colonna sconosciuta \"%1\" nella riga %2 del file dei "
                                                       "casi: le colonne sono le chiavi degli ingressi (%3)."),
                                      {visibleCellText(name), headerLine, caseColumnNames()}));
        const bool repeated = key ? std::find(columns.begin(), columns.end(), key) != columns.end() : gasSeen;
        if (repeated)
            throw InputError(fillText(coreText("casi", "La colonna \"%1\" è ripetuta nella riga %2 del file dei casi."),
                                      {visibleCellText(name), headerLine}));
        if (!key) gasSeen = true;
        columns.push_back(key);
        systemColumns.emplace_back();
    }
    for (const CsvRow& r : table.rows) {
        const std::string row = std::to_string(r.line);
        if (r.cells.size() != columns.size())
            throw InputError(fillText(r.cells.size() == 1
                                          ? coreText("casi", "La riga %1 del file dei casi ha %2 campo invece di %3.")
                                          : coreText("casi", "La riga %1 del file dei casi ha %2 campi invece di %3."),
                                      {row, std::to_string(r.cells.size()), std::to_string(columns.size())}));
        if (cases.size() == maxCases)
            throw InputError(fillText(coreText("casi", "Il file dei casi ha più dei %1 casi ammessi (riga %2)."),
                                      {std::to_string(maxCases), row}));
        RunInputs c = base;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (columns[i] == &ignoredColumn) continue;
            const std::string& value = r.cells[i];
            // An empty cell (a row that leaves the column out, as a data
            // frame with a missing value writes it) keeps the base value.
            if (value.empty()) continue;
            if (!columns[i]) {
                const std::optional<int> flag = gasByName(value);
                if (!flag)
                    throw InputError(fillText(coreText("casi", "Il gas \"%1\" della riga %2 del file dei casi non è "
                                                               "ammesso: scegliere aria o scarico."),
                                              {visibleCellText(value), row}),
                                     "gas");
                c.gasFlag = *flag;
                continue;
            }
            const std::optional<double> v = csvNumber(value, table.dialect);
            if (!v || !std::isfinite(*v))
                throw InputError(fillText(coreText("casi", "Il valore \"%1\" della colonna %2 nella riga %3 del file "
                                                           "dei casi non è un numero."),
                                          {visibleCellText(value), columns[i] == &systemColumn ? systemColumns[i] : columns[i]->key, row}),
                                 columns[i] == &systemColumn ? systemColumns[i] : std::string(columns[i]->key));
            if (columns[i] == &systemColumn)
                setSystemKeyValue(c, systemColumns[i], *v);
            else
                setInputValue(c, *columns[i], *v);
        }
        cases.push_back(std::move(c));
    }
    return cases;
}

std::vector<RunInputs> readCaseCsv(const std::string& path, const RunInputs& base) {
    return parseCaseCsv(readBoundedFile(path, caseFileLimit), base);
}
