// The parallel runner of a sweep: a pool of threads, each taking the next
// case not yet started and running it on its own (single-threaded, with its
// own observers; the cases share nothing mutable but the counter of the next
// case). A case that fails keeps its row with the error; a stop request ends
// the sweep after the cases already running.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "run/run_history.h"
#include "run/run_inputs.h"
#include "run/run_summary.h"

// One case alone: the run of inputs (with its result file, if any) and its
// summary, the error of a failed case in summary.error (the run's message,
// also for inputs that checkInputs refuses). extra observers are called after
// the summary's. Never throws for a failure of the case itself.
RunSummary runCase(const RunInputs& inputs, std::span<RunObserver* const> extra = {},
                   const std::atomic<bool>* stopRequest = nullptr);

struct SweepProgress {
    std::size_t done = 0;    // cases finished, failed ones included
    std::size_t failed = 0;  // of them, those with an error
    std::size_t total = 0;
};

struct SweepOptions {
    int threads = 0;  // 0: one per core
    // Checked before each case starts: once set, no further case starts.
    const std::atomic<bool>* stopRequest = nullptr;
    // After each case, from the thread that ran it, one call at a time.
    std::function<void(const SweepProgress&)> progress;
    // Not empty: each case writes caso_NNNNN.cnd and its inputs
    // caso_NNNNN.json into this folder (numbered from 1 in case order);
    // empty: no file is written.
    std::string saveDir;
    // Not null: sized to the cases, each case records its whole run into
    // its entry.
    std::vector<RunHistory>* histories = nullptr;
};

struct SweepRow {
    std::size_t index = 0;  // 0-based position of the case
    RunSummary summary;
};

// The name of case index's files in saveDir without extension: "caso_00001".
std::string caseFileStem(std::size_t index);

// Checked before the first case of a sweep that saves into dir: dir is
// created when missing and must take new files; IoError when it cannot, and
// when it holds results of an earlier sweep (caso_*.cnd, caso_*.json) unless
// overwrite.
void checkSaveDir(const std::string& dir, bool overwrite);

// Runs the cases; the rows of the cases that ran, in case order (all of
// them unless a stop request came).
std::vector<SweepRow> runSweep(const std::vector<RunInputs>& cases, const SweepOptions& options = {});

// The threads a sweep uses for threads = 0: the cores (at least 1).
int defaultThreads();
