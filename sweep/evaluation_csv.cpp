#include "sweep/evaluation_csv.h"

#include "numeric/system_reason.h"
#include "numeric/translation.h"

namespace {

std::string failure(const char*, const std::string& path, int error) {
    return fillText(coreText("ottimizza", "Impossibile scrivere il riepilogo delle valutazioni \"%1\": %2."),
                    {path, systemReason(error)});
}

} // namespace

std::string evaluationCsvHeader(const std::vector<std::string>& keys, const std::string& objectiveUnit, bool shift,
                                CsvDialect d) {
    std::string out = "evaluation";
    out += d.separator;
    out += "start";
    for (const std::string& k : keys) {
        out += d.separator;
        out += csvQuoted(k, d);
    }
    const std::string unit = objectiveUnit.empty() ? std::string() : "_" + objectiveUnit;
    out += d.separator + ("objective" + unit);
    if (shift) out += d.separator + std::string("shift_ms");
    out += d.separator + ("best" + unit);
    out += d.separator + std::string("status");
    out += d.separator + std::string("error");
    return out + "\r\n";
}

std::string evaluationCsvRow(const OptimiseEvaluation& e, const OptimiseEvaluation& best, bool shift, CsvDialect d) {
    std::string out = std::to_string(e.index + 1);
    out += d.separator;
    out += std::to_string(e.start < 0 ? 0 : e.start);
    for (const double v : e.values) appendCsvNumber(out, v, d);
    appendCsvNumber(out, e.objective, d);
    if (shift) appendCsvNumber(out, e.shift * 1e3, d);
    appendCsvNumber(out, best.objective, d);
    out += d.separator;
    out += e.stopped ? "interrotto" : e.error.empty() ? "ok" : "errore";
    out += d.separator;
    out += csvQuoted(e.stopped ? std::string() : e.error, d);
    return out + "\r\n";
}

EvaluationCsvWriter::EvaluationCsvWriter(const std::string& path, const std::vector<std::string>& keys,
                                         const std::string& objectiveUnit, bool shift, CsvDialect dialect)
    : file_(path, failure), shift_(shift), dialect_(dialect) {
    file_.write(evaluationCsvHeader(keys, objectiveUnit, shift, dialect));
}

void EvaluationCsvWriter::add(const OptimiseEvaluation& e, const OptimiseEvaluation& best) {
    file_.write(evaluationCsvRow(e, best, shift_, dialect_));
}

void EvaluationCsvWriter::commit() { file_.commit(); }
