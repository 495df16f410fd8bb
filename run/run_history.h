// The whole run in memory: the time line, plenum and sensor traces in
// double, and per step and mesh, in float, the quantities a user reads.
// Filled by a HistoryRecorder during a run, or by readHistory from a result
// file (then only what the file holds: has() tells).
#pragma once

#include <array>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "duct/warning.h"
#include "run/run_inputs.h"
#include "run/run_observer.h"

enum class Quantity {
    pLeft,        // superposition pressure ratio at the mesh's left end  [-] (atm)
    pRight,       // superposition pressure ratio at the mesh's right end [-] (atm)
    pressure,     // mean pressure ratio of the mesh                       [-] (atm)
    temperature,  // gas temperature                                       [K]
    velocity,     // particle velocity, positive toward the open end       [m/s]
    mach,         // Mach number u/a                                       [-]
    purity,       // air mass fraction                                     [-]
    density,      // mean density                                          [kg/m3]
    waveTravel,   // distance of the faster characteristic in dt           [mm]
};
constexpr int quantityCount = 9;

// Name, unit and key of a quantity as the views and the exports show them:
// {"pressione", "atm", "p"}, {"temperatura", "K", "T"}, ...
struct QuantityInfo {
    const char* name;  // Italian
    const char* unit;
    const char* key;   // short column name for the exports
};
const QuantityInfo& quantityInfo(Quantity q);

struct RecordedWarning {
    int step;
    WarningKind kind;
    int mesh = 0;  // the mesh that warned, 1..nMesh; 0 at the valve end
};

struct RunHistory {
    RunInputs inputs;           // the run's inputs; from a file only what its records give: the
                                //   length (right end of the last mesh) and the file's path, the
                                //   rest NaN and gasFlag -1 (not in the file)
    int nMesh = 0;
    double dx = 0;              // mesh length [m]
    int steps = 0;              // records held (complete ones)
    bool truncated = false;     // a file that ended inside a record
    std::vector<double> time;   // [s], steps entries
    std::vector<double> plenumPressure, plenumTemperature;  // [-], [K]
    std::vector<double> sensor1, sensor2;                   // [-]
    int sensorMesh1 = 0, sensorMesh2 = 0;  // the meshes whose pLeft the sensors read; 0 from a file
    std::vector<double> left, right;   // mesh end positions [mm], nMesh entries
    std::array<std::vector<float>, quantityCount> field;    // steps x nMesh, step-major; empty: not held
    std::vector<RecordedWarning> warnings;

    bool has(Quantity q) const { return !field[static_cast<int>(q)].empty(); }
    // The quantity along the duct at record index k (0-based): nMesh values;
    // empty when not held. RangeError for k outside 0..steps-1.
    std::span<const float> profile(Quantity q, int k) const;
    // The quantity at position x [mm] for every record: linear between the
    // two ends of the mesh that holds x for pLeft/pRight/pressure (pLeft at
    // its left end, pRight at its right end), the mesh's value otherwise.
    // A position on a mesh boundary belongs to the mesh on its right; one
    // beyond the duct's ends is taken at that end. NaN where the history
    // does not hold the quantity (pressure needs pLeft and pRight).
    void traceAt(Quantity q, double xMm, std::vector<double>& out) const;
    double valueAt(Quantity q, int k, double xMm) const;  // RangeError for k outside 0..steps-1
    // Smallest and largest value over the whole run, NaN values left out;
    // NaN, NaN when not held.
    std::pair<float, float> range(Quantity q) const;
    // Record index nearest to time t [s], the earlier one at a tie; -1 for
    // a history with no record.
    int recordNearest(double t) const;
};

// Records the run into history; reserves all its space in onStart.
// Velocity and Mach number come from the wave relations at each mesh end,
// averaged over the mesh.
class HistoryRecorder final : public RunObserver {
public:
    explicit HistoryRecorder(RunHistory& history) : history_(history) {}
    void onStart(const RunInputs& inputs, const Tcondotto& duct) override;
    void onStep(const StepView& view) override;
    void onWarning(int step, WarningKind kind, int mesh) override;

private:
    RunHistory& history_;
};

// The nine quantities of the duct's meshes after a step, as the history
// records them: out[q][i - 1] for mesh i = 1..nMesh, float.
void stepQuantities(const Tcondotto& duct, const std::array<float*, quantityCount>& out);

// The step's time line appended to history: its time, the plenum's pressure
// and temperature, the two sensors (and their meshes).
void appendTimeLine(RunHistory& history, const StepView& view);

// Fills h.left and h.right [mm] from h.nMesh and h.dx as a run places its
// meshes: the mesh end positions as the result file evaluates them.
void placeMeshes(RunHistory& h);

// Reads a result file, the text file or the NetCDF one (told apart by their
// first bytes; see readNcHistory, run/nc_reader.h, for the NetCDF one).
// The text file: the complete records (truncated set when it ends
// inside one): time line, plenum pressure and temperature, sensors, pLeft,
// pRight and waveTravel, the mesh positions from the first record. IoError
// for a file that cannot be read or is not a result file: a token that does
// not convert, a mesh count that changes between records, no complete record.
RunHistory readHistory(const std::string& path);
