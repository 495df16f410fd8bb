// The table of a sweep as CSV (RFC 4180 with a point as decimal separator,
// or the spreadsheet dialect of run/csv_dialect.h): one row per case with
// its inputs under the input-set keys and in their units, so that the table
// reads back as a case file (--casi), then what the run gave, each column
// named in English with its unit as the keys are (times in ms, pressures as
// ratios to 101325 Pa [atm], masses in kg), the error last. Numbers are
// written in their shortest form that reads back to the same double.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "run/atomic_file.h"
#include "run/csv_dialect.h"
#include "sweep/sweep_runner.h"

std::string summaryCsvHeader(CsvDialect dialect = rfcCsv);
std::string summaryCsvRow(const SweepRow& row, CsvDialect dialect = rfcCsv);

// Whether name is one of the table's own columns that is not an input
// ("case", the outputs, "error"): a case file ignores it.
bool isSummaryOutputColumn(std::string_view name);

// Header and rows, written through an AtomicFile (run/atomic_file.h);
// IoError when that fails (path then as it was).
void writeSummaryCsv(const std::vector<SweepRow>& rows, const std::string& path, CsvDialect dialect = rfcCsv);

// The same a row at a time, for rows that come as the cases finish: the
// header is written on opening, each row by add, and commit puts the file
// under path. Without commit (an error, a destruction first) the temporary
// file is removed and path keeps what it held.
class SummaryCsvWriter {
public:
    explicit SummaryCsvWriter(const std::string& path, CsvDialect dialect = rfcCsv);
    void add(const SweepRow& row);
    void commit();

private:
    AtomicFile file_;
    CsvDialect dialect_;
    std::string chunk_;
};
