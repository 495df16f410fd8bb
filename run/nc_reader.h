// Reading the full result file (NetCDF-4, run/nc_file.h) into a RunHistory:
// every quantity, the time line, plenum and sensor traces, the mesh
// positions, the warnings and the inputs (parsed back from the file's input
// set), as the run that wrote it had recorded them.
#pragma once

#include <string>

#include "run/run_history.h"

// What the file says of its run besides the history.
struct NcRunStatus {
    std::string status;   // "completed", "stopped" or "failed"
    std::string error;    // the error of a failed run
    int errorStep = 0;    // the step it stopped
    std::string program, version;
    std::string summaryJson;  // the run's summary as the writer gave it
};

// Reads the file at path. The records are those the file declares
// complete; a file that holds fewer than it declares (cut short) gives
// those it holds, with truncated set. IoError naming the file for one that
// cannot be read, is no NetCDF file, is damaged, is not a result of this
// program or is inconsistent (a variable missing or of another shape, a
// mesh count beyond the model's, no record). status, when given, is
// filled too.
RunHistory readNcHistory(const std::string& path, NcRunStatus* status = nullptr);
