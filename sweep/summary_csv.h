// The table of a sweep as CSV (RFC 4180, point as decimal separator): one row
// per case with its inputs in the units of the input-set keys, then what the
// run gave (times in ms, pressures as ratios to 101325 Pa), the error last.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "sweep/sweep_runner.h"

std::string summaryCsvHeader();
std::string summaryCsvRow(const SweepRow& row);

// Header and rows, written to a temporary file beside path and renamed onto
// it; IoError when that fails (nothing is left under path then).
void writeSummaryCsv(const std::vector<SweepRow>& rows, const std::string& path);

// The same a row at a time, for rows that come as the cases finish: the
// header is written on opening, each row by add, and commit puts the file
// under path. Without commit (an error, a destruction first) the temporary
// file is removed and path keeps what it held.
class SummaryCsvWriter {
public:
    explicit SummaryCsvWriter(const std::string& path);
    ~SummaryCsvWriter();
    SummaryCsvWriter(const SummaryCsvWriter&) = delete;
    SummaryCsvWriter& operator=(const SummaryCsvWriter&) = delete;
    void add(const SweepRow& row);
    void commit();

private:
    void flush();
    std::string path_, target_, temp_;
    bool inPlace_ = false;
    std::FILE* file_ = nullptr;
    std::string chunk_;
    bool ok_ = true;
};
