// What a run shows of itself once per step, and the options of a run.
//
// The run driver calls every observer's onStep after each step, with the
// step's state after the plenum balance. Observers are owned by the caller,
// so what they gathered outlives a run that failed; an observer that stores
// takes its space in onStart, before the first step (nothing is allocated
// per step on the hot path).
#pragma once

#include <atomic>
#include <span>
#include <string>

#include "duct/warning.h"

class Tcondotto;
struct Plenum;
struct RunInputs;
struct EndTransfers;
enum class EndKind;

// A system's step (system_run.h): every duct, what crossed each of its two
// ends in the step (positive into the duct), the kinds of those ends, and
// the plenums after their balance.
struct SystemStepView {
    std::span<const Tcondotto* const> ducts;
    std::span<const EndTransfers> transfers;  // by duct
    std::span<const EndKind> endKinds;        // 2 a duct: left, right
    std::span<const Plenum> plenums;          // in the order of the system's
};

struct StepView {
    int step = 0;                 // k, 1..stepCount
    double time = 0;              // k dt                          [s]
    const Plenum* plenum = nullptr;  // after the step's balance
    double sensor1 = 0;           // pLeft at the first sensor's mesh [-]
    double sensor2 = 0;           // pLeft at the second sensor's mesh [-]
    int sensorMesh1 = 0, sensorMesh2 = 0;  // the sensors' meshes
    double valveArea = 0;         // valve flow area of the step   [m2]
    double valveCdIn = 1;         // its discharge coefficients: into the duct [-]
    double valveCdOut = 1;        //   and back into the plenum   [-]
    double valveMass = 0;         // mass into the duct through the valve in the step [kg]
    double valveAirMass = 0;      // air mass of it                [kg]
    double valveEnergy = 0;       // energy of it                  [J]
    const Tcondotto* duct = nullptr;  // meshes 1..nMesh and boundaries after the step
    const SystemStepView* system = nullptr;  // a system's run: all of it; nullptr for a single duct
};

class RunObserver {
public:
    virtual ~RunObserver() = default;
    // Before the first step: the checked inputs and the duct as built.
    virtual void onStart(const RunInputs&, const Tcondotto&) {}
    // A system's run, after onStart: the system as built, before its first step.
    virtual void onSystemStart(const SystemStepView&) {}
    virtual void onStep(const StepView& view) = 0;
    // A warning of the solver during step (the step being computed) at mesh
    // (1..nMesh; 0 for the valve end's iterations).
    virtual void onWarning(int /*step*/, WarningKind, int /*mesh*/) {}
    // When the run fails after onStart: the step the error stopped (0 when
    // not in a step: before the first, or the result file's close after the
    // last) and the message the run raises, just before onEnd.
    virtual void onError(int /*step*/, const std::string& /*message*/) {}
    // After the last step written, also when the run stops or fails:
    // records is the number of complete steps.
    virtual void onEnd(int /*records*/) {}
};

struct RunOptions {
    std::span<RunObserver* const> observers;  // called in this order, after the file's record
    // Tested once per step, after the step's record: when set, the run ends
    // there like a completed one (the file holds the records so far) and
    // runSimulation returns false.
    const std::atomic<bool>* stopRequest = nullptr;
    // The result file formatted and written by a second thread from copies
    // of each step's record (for a run that has a second CPU for it: the
    // window, condotto-run, Python, a sweep of fewer cases at once than half
    // the CPUs). The same bytes and errors as without it.
    bool writerThread = false;
    // false: the result file's folder is not synced after its rename; the
    // caller syncs it once for many files (a sweep that saves its cases).
    bool syncFolder = true;
    // Not empty: the full result file (NetCDF-4, run/nc_writer.h) is written
    // there too, by an observer called before options.observers, on a
    // thread of its own with writerThread; compressNc: deflated and shuffled.
    std::string ncFile = {};
    bool compressNc = false;
    // The threads the duct's time step shares its meshes among (1 to 3,
    // the computing thread among them; the same bytes on any count), or 0:
    // chosen by the run, two or three for a duct of at least
    // stepThreadsFromMeshes meshes when it is the process's only run and
    // the machine has that many idle CPUs beside the writer thread, else one. 1 for runs that run side by side
    // (sweeps, optimisers): there the CPUs serve whole runs.
    int stepThreads = 1;
};

// From how many meshes the run shares its step among threads by itself
// (RunOptions::stepThreads = 0): below it, two threads' waiting at each of
// the step's four meeting points costs more than they save.
constexpr int stepThreadsFromMeshes = 1500;
