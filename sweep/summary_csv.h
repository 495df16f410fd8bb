// The table of a sweep as CSV (RFC 4180 with a point as decimal separator,
// or the spreadsheet dialect of run/csv_dialect.h): one row per case with
// its inputs under the input-set keys and in their units (the window's six,
// then each of the model's scalar keys that some case of the sweep sets
// apart from its default), so that the table reads back as a case file
// (--casi), then what the run gave, each column
// named in English with its unit as the keys are (times in ms, pressures as
// ratios to 101325 Pa [atm], masses in kg), the error last. Numbers are
// written in their shortest form that reads back to the same double.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "run/atomic_file.h"
#include "run/csv_dialect.h"
#include "sweep/case_grid.h"
#include "sweep/sweep_runner.h"

// The model's keys that a table shows as input columns, in the order of
// modelKeys: a key is shown once some case noted has a value other than
// its default. A sweep that varies only the window's six shows none, and
// its table is the same as before the model had inputs.
class SummaryColumns {
public:
    void note(const RunInputs& inputs);
    // Every case of a grid: base and each value of each axis (a case's
    // value of a key is base's or one of its axis's).
    void noteGrid(const RunInputs& base, std::span<const GridAxis> axes);
    std::vector<const InputKey*> modelColumns() const;
    // The dotted keys of a system's scalars that the grid varies, shown
    // after the model's keys in the order of the axes.
    const std::vector<std::string>& systemColumns() const { return systemKeys_; }
    // The columns of the sweep's objectives, after the outputs and before
    // the error: "objective1_atm", "objective2_ms", ... (objectiveColumnName).
    void noteObjectives(std::vector<std::string> names) { objectives_ = std::move(names); }
    const std::vector<std::string>& objectiveColumns() const { return objectives_; }

private:
    std::vector<std::string> objectives_;
    std::vector<bool> shown_ = std::vector<bool>(modelKeys.size());
    std::vector<std::string> systemKeys_;
};

std::string summaryCsvHeader(CsvDialect dialect = rfcCsv, const SummaryColumns& columns = {});
std::string summaryCsvRow(const SweepRow& row, CsvDialect dialect = rfcCsv, const SummaryColumns& columns = {});

// The column of the sweep's objective number n (from 1) in unit: 
// "objective1_atm"; "objective3" for a sum, which has no unit.
std::string objectiveColumnName(std::size_t n, std::string_view unit);

// Whether name is one of the table's own columns that is not an input
// ("case", the outputs, the objectives, "error"): a case file ignores it.
bool isSummaryOutputColumn(std::string_view name);

// Header and rows, written through an AtomicFile (run/atomic_file.h);
// IoError when that fails (path then as it was).
// The columns are those of the rows' inputs.
void writeSummaryCsv(const std::vector<SweepRow>& rows, const std::string& path, CsvDialect dialect = rfcCsv);

// The same a row at a time, for rows that come as the cases finish: the
// header is written on opening, each row by add, and commit puts the file
// under path. Without commit (an error, a destruction first) the temporary
// file is removed and path keeps what it held.
class SummaryCsvWriter {
public:
    explicit SummaryCsvWriter(const std::string& path, CsvDialect dialect = rfcCsv, SummaryColumns columns = {});
    void add(const SweepRow& row);
    void commit();

private:
    AtomicFile file_;
    CsvDialect dialect_;
    SummaryColumns columns_;
    std::string chunk_;
};
