// Case grids and case files. A range's values are computed in whole units of
// its last decimal: with d the most decimals among first, last and step,
//   v_i = (F + i S) / 10^d,   F = first 10^d, S = step 10^d (whole numbers),
// one division of two exact doubles, which gives the double nearest to the
// decimal value, the same double as the value written out.
#include "sweep/case_grid.h"
#include "sweep/summary_csv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>

#include "numeric/errors.h"
#include "numeric/translation.h"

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

// A number written in full, in the C locale's form (from_chars).
bool readNumber(std::string_view text, double& value) {
    text = trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value);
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
        int exponent = 0;
        std::string_view ex = text.substr(e + 1);
        if (!ex.empty() && ex.front() == '+') ex.remove_prefix(1);
        std::from_chars(ex.data(), ex.data() + ex.size(), exponent);
        decimals -= exponent;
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

std::vector<RunInputs> gridCases(const RunInputs& base, const std::vector<GridAxis>& axes,
                                 const std::vector<int>& gases) {
    double total = gases.empty() ? 1.0 : static_cast<double>(gases.size());
    for (const GridAxis& a : axes) total *= static_cast<double>(a.values.size());
    if (total > static_cast<double>(maxCases))
        throw InputError(fillText(coreText("casi", "La griglia dà %1 casi, più dei %2 ammessi."),
                                  {std::to_string(static_cast<long long>(total)), std::to_string(maxCases)}));
    std::vector<RunInputs> cases;
    if (total == 0) return cases;
    cases.reserve(static_cast<std::size_t>(total));

    // An odometer over the axes (the gases as the last one): the last digit
    // turns fastest.
    const std::size_t n = axes.size();
    std::vector<std::size_t> digit(n + 1, 0);
    const std::size_t gasCount = gases.empty() ? 1 : gases.size();
    for (;;) {
        RunInputs c = base;
        for (std::size_t a = 0; a < n; ++a) setInputValue(c, *axes[a].key, axes[a].values[digit[a]]);
        if (!gases.empty()) c.gasFlag = gases[digit[n]];
        cases.push_back(std::move(c));
        std::size_t a = n + 1;
        while (a > 0) {
            --a;
            const std::size_t size = a == n ? gasCount : axes[a].values.size();
            if (++digit[a] < size) break;
            digit[a] = 0;
            if (a == 0) return cases;
        }
    }
}

namespace {

// The column of a sweep table's own output, skipped.
const InputKey ignoredColumn{};

// The fields of one CSV line (RFC 4180 quotes: "" inside a quoted field).
std::vector<std::string> csvFields(std::string_view line) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

} // namespace

std::vector<RunInputs> parseCaseCsv(std::string_view text, const RunInputs& base) {
    std::vector<RunInputs> cases;
    std::vector<const InputKey*> columns;  // nullptr: the gas
    bool header = false;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        if (lineNumber == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);  // UTF-8 mark
        if (trim(line).empty()) continue;
        const std::vector<std::string> fields = csvFields(line);
        const std::string row = std::to_string(lineNumber);
        if (!header) {
            bool gasSeen = false;
            for (const std::string& f : fields) {
                const std::string_view name = trim(f);
                const InputKey* key = findInputKey(name);
                // A sweep table read back as cases: its own columns are no inputs.
                if (!key && isSummaryOutputColumn(name)) {
                    columns.push_back(&ignoredColumn);
                    continue;
                }
                if (!key && name != "gas")
                    throw InputError(fillText(coreText("casi", "Colonna sconosciuta \"%1\" nella riga %2 del file dei "
                                                               "casi: le colonne sono le chiavi degli ingressi (volume_l, "
                                                               "length_mm, diameter_mm, pressure_atm, x1_mm, x2_mm, gas)."),
                                              {name, row}));
                const bool repeated = key ? std::find(columns.begin(), columns.end(), key) != columns.end() : gasSeen;
                if (repeated)
                    throw InputError(fillText(
                        coreText("casi", "La colonna \"%1\" è ripetuta nella riga %2 del file dei casi."), {name, row}));
                if (!key) gasSeen = true;
                columns.push_back(key);
            }
            header = true;
            continue;
        }
        if (fields.size() != columns.size())
            throw InputError(fillText(coreText("casi", "La riga %1 del file dei casi ha %2 campi invece di %3."),
                                      {row, std::to_string(fields.size()), std::to_string(columns.size())}));
        RunInputs c = base;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (columns[i] == &ignoredColumn) continue;
            const std::string_view value = trim(fields[i]);
            // An empty cell (a row that leaves the column out, as a data
            // frame with a missing value writes it) keeps the base value.
            if (value.empty()) continue;
            if (!columns[i]) {
                const std::optional<int> flag = gasByName(value);
                if (!flag)
                    throw InputError(fillText(coreText("casi", "Il gas \"%1\" della riga %2 del file dei casi non è "
                                                               "ammesso: scegliere aria o scarico."),
                                              {value, row}),
                                     "gas");
                c.gasFlag = *flag;
                continue;
            }
            double v;
            if (!readNumber(value, v))
                throw InputError(fillText(coreText("casi", "Il valore \"%1\" della colonna %2 nella riga %3 del file "
                                                           "dei casi non è un numero."),
                                          {value, columns[i]->key, row}),
                                 columns[i]->key);
            setInputValue(c, *columns[i], v);
        }
        cases.push_back(std::move(c));
    }
    return cases;
}

std::vector<RunInputs> readCaseCsv(const std::string& path, const RunInputs& base) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw IoError(fillText(coreText("casi", "Impossibile aprire il file dei casi \"%1\"."), {path}));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw IoError(fillText(coreText("casi", "Impossibile leggere il file dei casi \"%1\"."), {path}));
    return parseCaseCsv(text, base);
}
