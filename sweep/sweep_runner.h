// The parallel runner of a sweep: a pool of threads, each taking the next
// case not yet started and running it on its own (on its thread, with its
// own observers, and a writer thread for its saved file when the CPUs
// allow; the cases share nothing mutable but the counter of the next case).
// A case that fails keeps its row with the error; a stop request ends the
// sweep after the cases already running. The cases may be streamed: each
// made from its index when it starts and its row handed on in case order as
// soon as the rows before it are done, so that a sweep of millions of cases
// holds only the rows that wait for an earlier case.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <thread>
#include <span>
#include <string>
#include <vector>

#include "analysis/objectives.h"
#include "run/run_history.h"
#include "run/run_inputs.h"
#include "run/run_summary.h"

// One case alone: the run of inputs (with its result file, if any) and its
// summary, the error of a failed case in summary.error (the run's message,
// also for inputs that checkInputs refuses). extra observers are called after
// the summary's. Never throws for a failure of the case itself.
// How the case's result file is written (RunOptions): writerThread, on
// threads of its own (the same bytes); without syncFolder, its folder is
// synced by the caller, once for many cases.
struct CaseWriting {
    bool writerThread = false;
    bool syncFolder = true;
};
RunSummary runCase(const RunInputs& inputs, std::span<RunObserver* const> extra = {},
                   const std::atomic<bool>* stopRequest = nullptr, CaseWriting writing = {});

struct SweepProgress {
    std::size_t done = 0;    // cases finished, failed ones included
    std::size_t failed = 0;  // of them, those with an error
    std::size_t total = 0;
};

struct SweepOptions {
    int threads = 0;  // 0: one per CPU this process may use
    // Checked before each case starts: once set, no further case starts.
    const std::atomic<bool>* stopRequest = nullptr;
    // After each case, from the thread that ran it, one call at a time.
    std::function<void(const SweepProgress&)> progress;
    // Not empty: each case writes caso_NNNNN.cnd and its inputs
    // caso_NNNNN.json into this folder (numbered from 1 in case order);
    // empty: no file is written. Each file is complete under its name
    // (AtomicFile); the folder is synced once, when the sweep ends, not
    // after each file.
    std::string saveDir;
    // Not null: sized to the cases, each case records its whole run into
    // its entry.
    std::vector<RunHistory>* histories = nullptr;
    // Called once, before the first case, when fewer threads could be
    // started than asked for (the system refused to create more): the
    // message says how many run. The sweep goes on with those, down to the
    // calling thread alone.
    std::function<void(const std::string&)> note;
    // Not empty: each case's value of each objective (analysis/objectives.h)
    // in its row, from the traces recorded as it runs; NaN where the run
    // has none or failed.
    std::vector<Objective> objectives;
    // Starts a worker thread; std::system_error when the system refuses.
    // Empty: std::jthread. Tests put a refusing one here.
    std::function<std::jthread(std::function<void()>)> startThread;
};

// The cases of a sweep by index: count of them, and the case at an index
// 0..count-1, made when it starts (called from the worker threads, several
// at once).
struct CaseSource {
    std::size_t count = 0;
    std::function<RunInputs(std::size_t)> caseAt;
};

// Rows that wait for an earlier case before they are handed on, at most,
// per thread: a case does not start while that many wait.
constexpr std::size_t sweepRowWindow = 64;

struct SweepRow {
    std::size_t index = 0;  // 0-based position of the case
    RunSummary summary;
    std::vector<double> objectives;  // one value per SweepOptions::objectives, in its unit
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

// Runs the cases of source and hands each row to rowSink, in case order, one
// call at a time, as soon as the rows before it are done (the cases that
// ran: all of them unless a stop request came). options.histories, when
// set, must be sized to source.count. An exception out of caseAt or rowSink
// stops the sweep after the cases running and is raised again. Returns the
// number of rows handed on.
std::size_t runSweepStreaming(const CaseSource& source, const SweepOptions& options,
                              const std::function<void(SweepRow&&)>& rowSink);

// Whether a sweep of threads cases at once on cpus CPUs writes each saved
// result file on a writer thread: when every case has a second CPU for it
// (2 threads <= cpus); else each case writes on its own thread.
bool sweepWriterThread(int threads, int cpus);

// The threads a sweep uses for threads = 0: the CPUs this process may use
// (availableCpus: its affinity mask and cgroup quota, at least 1).
int defaultThreads();
