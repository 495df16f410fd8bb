// Reading the full result file (NetCDF-4, run/nc_file.h) into a RunHistory:
// every quantity, the time line, plenum and sensor traces, the mesh
// positions, the warnings and the inputs (parsed back from the file's input
// set), as the run that wrote it had recorded them.
#pragma once

#include <string>
#include <vector>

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
// duct: the name of a duct of a system's file, read from its group
// "ducts/NAME" (the inputs then those of that duct: length, diameter,
// shape, mesh length, friction, sensors); "": the root (a single duct's
// file, or a system's first duct). InputError (key "condotto") naming the
// ducts there are for a name that the file has not.
RunHistory readNcHistory(const std::string& path, NcRunStatus* status = nullptr, const std::string& duct = {});

// The names of the ducts of a system's file, in order; none for a single
// duct's file. IoError as readNcHistory for a file that cannot be opened.
std::vector<std::string> readNcDuctNames(const std::string& path);
