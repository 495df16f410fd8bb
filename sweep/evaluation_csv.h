// The table of an optimisation's evaluations as CSV (the dialects of
// run/csv_dialect.h), one row per evaluation in the order they finished:
//   evaluation   1, 2, ... in that order
//   start        the multistart's search (0 the first sample; else 1..);
//                0 for the other methods
//   <keys>       each variable under its input key, in its unit
//   objective    the objective in its unit (column named with it)
//   shift_ms     the fitted time shift of measured traces [ms] (when fitted)
//   best         the best objective so far
//   status       ok, errore (the error follows), interrotto
//   error        the message of a failed evaluation
// The rows are written as they come into a temporary file that commit puts
// under its name; the tool commits on every end, a stop or an error as well,
// so that no evaluation done is lost.
#pragma once

#include <string>
#include <vector>

#include "run/atomic_file.h"
#include "run/csv_dialect.h"
#include "sweep/optimiser.h"

class EvaluationCsvWriter {
public:
    // IoError when the file cannot be created.
    EvaluationCsvWriter(const std::string& path, const std::vector<std::string>& keys, const std::string& objectiveUnit,
                        bool shift, CsvDialect dialect = rfcCsv);
    void add(const OptimiseEvaluation& e, const OptimiseEvaluation& best);
    void commit();

private:
    AtomicFile file_;
    bool shift_;
    CsvDialect dialect_;
};

std::string evaluationCsvHeader(const std::vector<std::string>& keys, const std::string& objectiveUnit, bool shift,
                                CsvDialect dialect = rfcCsv);
std::string evaluationCsvRow(const OptimiseEvaluation& e, const OptimiseEvaluation& best, bool shift,
                             CsvDialect dialect = rfcCsv);
