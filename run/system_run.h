// The run of a system of ducts (inputs.system): the ducts built with their
// sections and walls, their ends, the plenums behind the valve ends and the
// junctions, all stepped together with one time step (duct/network.h).
//
// Records: one result file per duct, each in the single duct's format
// (result_file.h), so that every reader of result files reads each of them
// as it is. The first duct's file is inputs.resultFile itself, the file of
// duct k its name with the duct's before the extension:
//   condotto.cnd (d1), condotto.d2.cnd, condotto.d3.cnd, ...
// A system of one duct writes today's one file. Every file holds the same
// time line a step: the time, the step, the first plenum's pressure ratio
// and temperature (with no plenum: the mean pressure ratio and temperature
// of the first duct's mesh 1, the gas at its left end) and the pressure
// ratio pLeft of the first two sensors' meshes (a sensor not given: mesh 1
// of the first duct).
//
// Observers see the first duct as the single duct of a run (onStart gets the
// inputs with the six fields of the first duct, plenum and sensors; onStep
// the first duct, the plenum of the time line, the transfers of the first
// duct's left end) and, through StepView::system, every duct, the
// transfers of every end and the plenums; onSystemStart before the first
// step. The records are written in the computing thread (the writer thread
// of a single duct's run is not used).
#pragma once

#include <string>
#include <vector>

#include "run/run_inputs.h"
#include "run/run_observer.h"

// Checks nothing (runSimulation checks and then calls it for a system); as
// runSimulation otherwise: the files replaced when the run ends, normally,
// by a stop request (returns false) or by an error of the computation
// (named with its step), the previous files kept when no record is
// complete or a file fails.
bool runSystem(const RunInputs& inputs, const RunOptions& options);

// The result file of every duct of system, in the order of its ducts (see
// above): resultFile for the first, "<stem>.<name><extension>" for the
// others. A resultFile that is not a file of its own (a stream of the
// process, a device) takes the first duct's records alone: the other ducts
// get "" and write nothing.
std::vector<std::string> systemResultFiles(const std::string& resultFile, const SystemInput& system);

// The result files of the run whose first file is resultFile: those of the
// system in the input set beside it (result_file_name.h) when that set
// describes a system, else resultFile alone. A set that cannot be read
// counts as none.
std::vector<std::string> resultFilesOf(const std::string& resultFile);
