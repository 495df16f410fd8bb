// One complete simulation: a plenum of volume V discharging through the
// valve schedule into a duct of diameter D (or of the model's shape) and
// length L, by default 2500 steps of 1/36000 s (the model's steps and dt),
// the whole history written to the result file and shown to the run's
// observers step by step.
#pragma once

#include <string>

#include "run/run_inputs.h"
#include "run/run_observer.h"
#include "run/run_summary.h"

// The default model's run: its steps and dt [s].
constexpr int stepCount = defaultStepCount;
constexpr double stepLength = 1.0 / 36000.0;

// Checks the inputs (checkInputs: an InputError, and nothing is touched),
// then runs. The records go to a temporary file beside inputs.resultFile,
// which replaces the result file when the run ends, normally, by a stop
// request or by an error of the computation (the file then holds the
// complete records written before it); a failure of the file itself, or an
// error before the first record is complete, leaves the previous result file
// as it was. An empty resultFile writes nothing.
// An error of the computation names the step and the time [ms] at which it
// happened, as the same error class. The solver's warnings go to the
// observers' onWarning with their step, and to the warning sink the caller
// installed on its thread, if any. Every observer gets onStart, onStep once
// per step after the step's record, and onEnd on every path after onStart.
// With options.writerThread the record is handed to the writer thread
// before onStep and written there; an error of its writing ends the run at
// a later step, as the same error (at the record's step) with the same
// records in the file, and onEnd then counts the steps before that record.
// Returns true when all steps ran, false when a stop request ended the run.
// A system of ducts (inputs.system) runs as runSystem runs it (system_run.h).
bool runSimulation(const RunInputs& inputs, const RunOptions& options = {});

// The same run from positional inputs: gasFlag 1 air, 0 exhaust gas; V [m3],
// D [m], L [m], p plenum pressure ratio to 101325 Pa, x1 and x2 the sensor
// positions from the valve end [m].
void runSimulation(const std::string& fileName, int gasFlag, double V, double D, double L, double p, double x1,
                   double x2);

// The same run, filling summary (see SummaryRecorder) when it completes.
void runSimulation(const std::string& fileName, int gasFlag, double V, double D, double L, double p, double x1,
                   double x2, RunSummary& summary);
