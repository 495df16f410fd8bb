// The full result file "condotto.nc": NetCDF-4 (HDF5 inside), written by
// NcWriter (run/nc_writer.h) and read back by readNcHistory
// (run/nc_reader.h). What it holds, all under the names below:
//   dimensions  time (unlimited: one entry a record), x (the meshes),
//               nv = 2 (the two ends of a mesh), warning (unlimited)
//   time(time)                 k dt                                    [s]    double
//   x(x)                       mesh centres, s_i + dx/2                [m]    double
//   x_bounds(x, nv)            mesh ends s_i and s_i + dx              [m]    double
//   plenum_pressure(time)      plenum pressure ratio                   [atm]  double
//   plenum_temperature(time)   plenum temperature                      [K]    double
//   sensor1_pressure(time), sensor2_pressure(time)  pLeft at the sensors' meshes [atm] double
//   p_left(time, x) ... wave_travel(time, x): the nine quantities of a
//               RunHistory per record and mesh, float, as the history holds them
//   warning_step(warning), warning_kind(warning), warning_mesh(warning)
// Each variable has the CF attributes units and long_name; the global
// attributes hold the program and its version, the inputs as one input set
// (JSON, run/input_set.h), the run's status ("completed", "stopped",
// "failed"), its error and the step of the error, the number of complete
// records and the run's summary (JSON).
// The NetCDF library is not thread-safe: every call into it is made with
// ncLibraryMutex() held, so that runs of a sweep and the window's reader can
// write and read their files from several threads.
#pragma once

#include <mutex>
#include <string>

#include "run/run_history.h"

// The variable of each Quantity in the file: "p_left", "temperature", ...
struct NcQuantity {
    const char* name;
    const char* units;  // CF (UDUNITS) spelling: "atm", "K", "m s-1", "1"
};
const NcQuantity& ncQuantity(Quantity q);

// The first bytes of a NetCDF-4 (HDF5) file and of a classic NetCDF file.
bool looksLikeNetcdf(const std::string& path);

std::mutex& ncLibraryMutex();
// Takes ncLibraryMutex(); the first time on a thread it also turns HDF5's
// printing of its error stack off there (HDF5 keeps that setting per
// thread, and the NetCDF library turns it off only on the thread where it
// starts): a file refused or an attribute looked for must print nothing.
std::unique_lock<std::mutex> ncLock();

// The message of a failed call on file path: the action in Italian and the
// library's reason.
std::string ncFailureText(const std::string& path, const char* action, int status);
