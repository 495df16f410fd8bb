// The sweep's table: the one CSV reader (run/csv_table) gives the cells;
// the input columns are read as the case files read them (parseCaseCsv, on
// those columns alone, so a table with columns of its own, as a saved data
// frame has, still opens); every other column is an output.
#include "sweep/sweep_table.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "numeric/errors.h"
#include "numeric/translation.h"
#include "run/bounded_read.h"
#include "run/csv_table.h"
#include "sweep/case_grid.h"

int SweepTable::column(std::string_view name) const {
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name == name) return static_cast<int>(i);
    return -1;
}

SweepTable parseSweepTable(std::string_view text) {
    const CsvTable csv = parseCsvTable(text, coreText("esplora", "il riepilogo"));
    SweepTable t;
    int caseColumn = -1, errorColumn = -1;
    std::vector<std::size_t> inputs;
    for (std::size_t i = 0; i < csv.header.cells.size(); ++i) {
        const std::string& name = csv.header.cells[i];
        if (name == "case") caseColumn = static_cast<int>(i);
        if (name == "error") errorColumn = static_cast<int>(i);
        const bool input = name == "gas" || findInputKey(name) != nullptr;
        if (input) inputs.push_back(i);
        t.columns.push_back({name, input, false});
    }
    if (inputs.empty())
        throw InputError(coreText("esplora", "Il riepilogo non ha colonne di ingressi (length_mm, pressure_atm, ...): "
                                             "non è la tabella di una variazione."));
    // The input columns alone, as a case file.
    std::string cases;
    for (std::size_t j = 0; j < inputs.size(); ++j) (cases += j ? "," : "") += csv.header.cells[inputs[j]];
    cases += '\n';
    for (const CsvRow& row : csv.rows) {
        if (row.cells.size() != csv.header.cells.size())
            throw InputError(fillText(coreText("esplora", "La riga %1 del riepilogo ha %2 campi invece di %3."),
                                      {std::to_string(row.line), std::to_string(row.cells.size()),
                                       std::to_string(csv.header.cells.size())}));
        std::vector<double> values(row.cells.size(), std::nan(""));
        for (std::size_t i = 0; i < row.cells.size(); ++i) {
            if (const std::optional<double> v = csvNumber(row.cells[i], csv.dialect)) values[i] = *v;
            if (t.columns[i].name == "gas" && (row.cells[i] == "aria" || row.cells[i] == "scarico"))
                values[i] = row.cells[i] == "aria" ? 1.0 : 0.0;
        }
        for (std::size_t j = 0; j < inputs.size(); ++j) {
            std::string cell = row.cells[inputs[j]];
            // Numbers go over in the table's own dialect's form, with a point.
            if (std::isfinite(values[inputs[j]]) && t.columns[inputs[j]].name != "gas") {
                char number[32];
                cell.assign(number, std::to_chars(number, number + sizeof number, values[inputs[j]]).ptr);
            }
            (cases += j ? "," : "") += cell;
        }
        cases += '\n';
        const int number = caseColumn >= 0 && std::isfinite(values[caseColumn]) ? static_cast<int>(values[caseColumn])
                                                                                 : static_cast<int>(t.values.size()) + 1;
        t.caseNumbers.push_back(number);
        t.errors.push_back(errorColumn >= 0 ? row.cells[errorColumn] : std::string());
        t.values.push_back(std::move(values));
    }
    t.cases = parseCaseCsv(cases, RunInputs{});
    for (std::size_t i = 0; i < t.columns.size(); ++i)
        for (const std::vector<double>& r : t.values)
            if (!(r[i] == t.values.front()[i]) && !(std::isnan(r[i]) && std::isnan(t.values.front()[i]))) {
                t.columns[i].varies = true;
                break;
            }
    return t;
}

SweepTable readSweepTable(const std::string& path) { return parseSweepTable(readBoundedFile(path, caseFileLimit)); }

std::string savedCaseResult(const std::string& folder, int caseNumber) {
    char name[32];
    std::snprintf(name, sizeof name, "caso_%05d.cnd", caseNumber);
    const std::filesystem::path p = std::filesystem::path(folder) / name;
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec) ? p.string() : std::string();
}
