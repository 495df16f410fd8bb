// The sweep's thread pool. Each worker takes the next case index under one
// mutex, makes the case and runs it alone, so the runs share no mutable
// state; the progress callback and the hand-over of the rows in case order
// are where they meet, under that mutex.
#include "sweep/sweep_runner.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "numeric/cpu_count.h"
#include "numeric/errors.h"
#include "numeric/system_reason.h"
#include "numeric/translation.h"
#include "analysis/trace_recorder.h"
#include "run/atomic_file.h"
#include "run/input_set.h"
#include "run/run_simulation.h"

RunSummary runCase(const RunInputs& inputs, std::span<RunObserver* const> extra,
                   const std::atomic<bool>* stopRequest, CaseWriting writing) {
    SummaryRecorder recorder;
    recorder.summary.inputs = inputs;
    std::vector<RunObserver*> observers;
    observers.reserve(1 + extra.size());
    observers.push_back(&recorder);
    observers.insert(observers.end(), extra.begin(), extra.end());
    RunOptions options;
    options.observers = observers;
    options.stopRequest = stopRequest;
    options.writerThread = writing.writerThread && !inputs.resultFile.empty();
    options.syncFolder = writing.syncFolder;
    try {
        recorder.summary.stopped = !runSimulation(inputs, options);
    } catch (const std::exception& e) {
        recorder.summary.error = e.what();
    } catch (...) {
        recorder.summary.error = "Errore sconosciuto durante il calcolo.";
    }
    recorder.summary.inputs = inputs;
    return std::move(recorder.summary);
}

std::string caseFileStem(std::size_t index) {
    char name[32];
    std::snprintf(name, sizeof name, "caso_%05zu", index + 1);
    return name;
}

void checkSaveDir(const std::string& dir, bool overwrite) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::error_code probe;  // kept apart: ec holds the reason of a failed creation
    if (ec || !fs::is_directory(dir, probe))  // a file of that name is named as such
        throw IoError(fillText(coreText("casi", "Impossibile creare la cartella \"%1\": %2."),
                               {dir, systemReason(fs::exists(dir, probe) && !fs::is_directory(dir, probe)
                                                      ? EEXIST
                                                      : ec.value())}));
    if (!overwrite) {
        for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
            const std::string name = e.path().filename().string();
            if (name.starts_with("caso_") && (name.ends_with(".cnd") || name.ends_with(".json")))
                throw IoError(fillText(coreText("casi", "La cartella \"%1\" contiene già i risultati di un calcolo "
                                                        "(%2): usare --sovrascrivi per sostituirli o scegliere "
                                                        "un'altra cartella."),
                                       {dir, name}));
        }
    }
    checkWritable((fs::path(dir) / (caseFileStem(0) + ".cnd")).string());
}

int defaultThreads() { return availableCpus(); }

bool sweepWriterThread(int threads, int cpus) { return threads >= 1 && 2 * threads <= cpus; }

namespace {

// The pool: threads - 1 workers besides the calling thread, fewer when the
// system refuses to create them; the note tells how many run.
std::vector<std::jthread> startWorkers(int threads, const std::function<void()>& work, const SweepOptions& options) {
    std::vector<std::jthread> pool;
    pool.reserve(static_cast<std::size_t>(threads - 1));
    std::string reason;
    for (int t = 1; t < threads; ++t) {
        try {
            pool.push_back(options.startThread ? options.startThread(work) : std::jthread(work));
        } catch (const std::system_error& e) {
            reason = systemReason(e.code().value());
            break;
        }
    }
    const int running = static_cast<int>(pool.size()) + 1;
    if (running < threads && options.note)
        options.note(fillText(coreText("casi", "Il sistema non concede altri thread (%1): i casi si calcolano con %2 "
                                               "thread invece di %3."),
                              {reason, std::to_string(running), std::to_string(threads)}));
    return pool;
}

} // namespace

std::size_t runSweepStreaming(const CaseSource& source, const SweepOptions& options,
                              const std::function<void(SweepRow&&)>& rowSink) {
    const std::size_t total = source.count;
    const int threads = std::max(1, std::min<int>(options.threads > 0 ? options.threads : defaultThreads(),
                                                  static_cast<int>(std::min<std::size_t>(std::max<std::size_t>(total, 1),
                                                                                         1 << 20))));
    // Rows done wait here for the rows before them; a case starts only while
    // fewer than the window wait, so that what is held stays bounded.
    const std::size_t window = sweepRowWindow * static_cast<std::size_t>(threads);
    // The saved files formatted and written beside each case's computation
    // when every case has a second CPU for it; otherwise on the case's own
    // thread, a CPU each.
    // Each saved file synced before its rename, the folder once at the end
    // (a sync of the folder after each file waited as long as the file's own).
    const CaseWriting writing{.writerThread = !options.saveDir.empty() && sweepWriterThread(threads, availableCpus()),
                              .syncFolder = options.saveDir.empty()};

    // Under the mutex: the next case to start, the rows done but waiting for
    // an earlier one, the next row to hand on, the progress, the first error.
    std::mutex mutex;
    std::condition_variable rowHandedOn;
    std::size_t nextStart = 0, nextRow = 0;
    std::map<std::size_t, SweepRow> waiting;
    SweepProgress progress;
    progress.total = total;
    std::exception_ptr failure;

    auto work = [&] {
        for (;;) {
            std::size_t i;
            {
                std::unique_lock lock(mutex);
                rowHandedOn.wait(lock, [&] { return failure || nextStart >= total || nextStart < nextRow + window; });
                if (failure || nextStart >= total) return;
                if (options.stopRequest && options.stopRequest->load()) return;
                i = nextStart++;
            }
            try {
                const RunInputs given = source.caseAt(i);
                RunInputs inputs = given;
                std::string inputsError;
                if (options.saveDir.empty()) {
                    inputs.resultFile.clear();
                } else {
                    const std::filesystem::path stem = std::filesystem::path(options.saveDir) / caseFileStem(i);
                    inputs.resultFile = stem.string() + ".cnd";
                    try {
                        writeInputSet(inputs, stem.string() + ".json", writing.syncFolder);
                    } catch (const std::exception& e) {
                        inputsError = e.what();
                    }
                }
                std::optional<HistoryRecorder> history;
                std::vector<RunObserver*> extra;
                if (options.histories) {
                    history.emplace((*options.histories)[i]);
                    extra.push_back(&*history);
                }
                // The objectives read a light record of the run's traces.
                RunHistory traces;
                std::optional<TraceRecorder> traceRecorder;
                if (!options.objectives.empty()) {
                    bool probes = false;
                    for (const Objective& o : options.objectives) probes = probes || needsMeshPressures(o);
                    traceRecorder.emplace(traces, probes);
                    extra.push_back(&*traceRecorder);
                }
                RunSummary summary = runCase(inputs, extra, nullptr, writing);
                std::vector<double> objectives;
                for (const Objective& o : options.objectives) {
                    double v = std::numeric_limits<double>::quiet_NaN();
                    if (summary.error.empty()) {
                        try {
                            v = objectiveValue(o, traces, summary).value;
                        } catch (const CondottoError&) {
                            // A place this case's duct does not have: no value.
                        }
                    }
                    objectives.push_back(v);
                }
                if (summary.error.empty() && !inputsError.empty()) summary.error = inputsError;
                summary.inputs = given;  // the case as given, without the file the sweep chose
                const bool failed = !summary.error.empty();

                std::lock_guard lock(mutex);
                waiting.emplace(i, SweepRow{i, std::move(summary), std::move(objectives)});
                ++progress.done;
                if (failed) ++progress.failed;
                if (options.progress) options.progress(progress);
                for (auto next = waiting.begin(); next != waiting.end() && next->first == nextRow;
                     next = waiting.erase(next), ++nextRow)
                    rowSink(std::move(next->second));
            } catch (...) {
                std::lock_guard lock(mutex);
                if (!failure) failure = std::current_exception();
            }
            rowHandedOn.notify_all();
        }
    };

    {
        std::vector<std::jthread> pool = startWorkers(threads, work, options);
        work();
    }
    // The renames of every case saved on disk, also when the sweep stops or fails.
    if (!options.saveDir.empty()) syncDirectory(options.saveDir);
    if (failure) std::rethrow_exception(failure);
    return nextRow;
}

std::vector<SweepRow> runSweep(const std::vector<RunInputs>& cases, const SweepOptions& options) {
    if (options.histories) options.histories->assign(cases.size(), RunHistory{});
    std::vector<SweepRow> rows;
    rows.reserve(cases.size());
    runSweepStreaming({cases.size(), [&](std::size_t i) { return cases[i]; }}, options,
                      [&](SweepRow&& row) { rows.push_back(std::move(row)); });
    return rows;
}
