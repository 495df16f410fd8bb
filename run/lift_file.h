// A valve lift curve from a CSV file: a header row, then rows of a time in
// ms and an open fraction 0..1, comma-separated, or semicolon-separated with
// decimal points or commas (what a spreadsheet in an Italian locale writes).
// The values are not range-checked here (checkInputs does that).
#pragma once

#include <string>
#include <vector>

#include "run/run_model.h"

// The points (time [s], fraction [-]); IoError when the file cannot be read,
// InputError naming the row for a row that is not two numbers.
std::vector<TablePoint> readLiftFile(const std::string& path);
