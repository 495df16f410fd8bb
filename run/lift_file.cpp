#include "run/lift_file.h"

#include <optional>

#include "numeric/errors.h"
#include "numeric/translation.h"
#include "run/bounded_read.h"
#include "run/csv_table.h"

namespace {

constexpr std::size_t largestLiftFile = std::size_t{16} << 20;  // a lift curve of a million rows fits [B]

} // namespace

std::vector<TablePoint> readLiftFile(const std::string& path) {
    // A folder or a device is refused at once; the size is bounded.
    const std::string text = readBoundedFile(path, largestLiftFile);

    CsvTable table = parseCsvTable(text, coreText("ingressi", "la curva di alzata"));
    // A first row of two numbers is the curve's first point, not a header:
    // a file written without one keeps its first time.
    const CsvRow& first = table.header;
    if (first.cells.size() == 2 && csvNumber(first.cells[0], table.dialect) && csvNumber(first.cells[1], table.dialect))
        table.rows.insert(table.rows.begin(), first);
    std::vector<TablePoint> points;
    for (const CsvRow& row : table.rows) {
        const std::optional<double> t =
            row.cells.size() == 2 ? csvNumber(row.cells[0], table.dialect) : std::nullopt;
        const std::optional<double> f =
            row.cells.size() == 2 ? csvNumber(row.cells[1], table.dialect) : std::nullopt;
        if (!t || !f)
            throw InputError(fillText(coreText("ingressi", "Curva di alzata \"%1\", riga %2: servono due numeri, il "
                                                           "tempo in ms e l'apertura da 0 a 1."),
                                      {path, std::to_string(row.line)}),
                             "valve.lift_file");
        points.push_back({*t / 1000.0, *f});
    }
    if (points.empty())
        throw InputError(fillText(coreText("ingressi", "La curva di alzata \"%1\" non ha righe di valori."), {path}),
                         "valve.lift_file");
    return points;
}
