// The table of a sweep as CSV (RFC 4180, point as decimal separator): one row
// per case with its inputs in the units of the input-set keys, then what the
// run gave (times in ms, pressures as ratios to 101325 Pa), the error last.
#pragma once

#include <string>
#include <vector>

#include "sweep/sweep_runner.h"

std::string summaryCsvHeader();
std::string summaryCsvRow(const SweepRow& row);

// Header and rows, written to a temporary file beside path and renamed onto
// it; IoError when that fails (nothing is left under path then).
void writeSummaryCsv(const std::vector<SweepRow>& rows, const std::string& path);
