// A sweep's table read back for exploring it: the summary CSV that
// condotto-sweep --riepilogo writes (or a DataFrame of condotto.sweep saved
// as CSV), its columns split into the cases' inputs and what the runs gave,
// every cell as a number where it is one, each row's inputs as a case, and
// the row's error.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "run/run_inputs.h"

struct SweepTableColumn {
    std::string name;   // the header's name: an input key ("length_mm") or an output ("sensor1_peak_atm")
    bool input = false;  // a key of the inputs (or "gas": 1 air, 0 exhaust gas)
    bool varies = false; // not the same value in every row
};

struct SweepTable {
    std::vector<SweepTableColumn> columns;
    std::vector<std::vector<double>> values;  // [row][column]; NaN where the cell is no number
    std::vector<int> caseNumbers;             // the "case" column (1...), or the row's number
    std::vector<std::string> errors;          // the "error" column; empty: the case ran
    std::vector<RunInputs> cases;             // each row's inputs over the default inputs

    // Index of the column of that name, -1 when there is none.
    int column(std::string_view name) const;
};

// The table of text (what names it in messages). InputError when the text
// is no table of cases: a header without an input key, an unknown key among
// the inputs, a row of another length (the messages of the case files).
SweepTable parseSweepTable(std::string_view text);
// The same from a file (IoError when it cannot be read or is too large).
SweepTable readSweepTable(const std::string& path);

// The saved result of case n in folder as condotto-sweep --salva names it
// ("caso_00012.cnd"), "" when there is none.
std::string savedCaseResult(const std::string& folder, int caseNumber);
