// The sweep's thread pool. Each worker takes the next case index from one
// atomic counter and writes only that case's slot of the results, so the
// runs share no mutable state; the progress callback is the one place they
// meet, under a mutex.
#include "sweep/sweep_runner.h"

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "numeric/errors.h"
#include "numeric/translation.h"
#include "run/atomic_file.h"
#include "run/input_set.h"
#include "run/run_simulation.h"

RunSummary runCase(const RunInputs& inputs, std::span<RunObserver* const> extra,
                   const std::atomic<bool>* stopRequest) {
    SummaryRecorder recorder;
    recorder.summary.inputs = inputs;
    std::vector<RunObserver*> observers;
    observers.reserve(1 + extra.size());
    observers.push_back(&recorder);
    observers.insert(observers.end(), extra.begin(), extra.end());
    RunOptions options;
    options.observers = observers;
    options.stopRequest = stopRequest;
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
    if (ec || !fs::is_directory(dir))
        throw IoError(fillText(coreText("casi", "Impossibile creare la cartella \"%1\"."), {dir}));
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

int defaultThreads() {
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : static_cast<int>(n);
}

std::vector<SweepRow> runSweep(const std::vector<RunInputs>& cases, const SweepOptions& options) {
    const std::size_t total = cases.size();
    std::vector<std::optional<RunSummary>> results(total);
    if (options.histories) options.histories->assign(total, RunHistory{});

    std::atomic<std::size_t> next{0};
    std::mutex progressMutex;
    SweepProgress progress;
    progress.total = total;

    auto work = [&] {
        for (;;) {
            if (options.stopRequest && options.stopRequest->load()) return;
            const std::size_t i = next.fetch_add(1);
            if (i >= total) return;
            RunInputs inputs = cases[i];
            std::string inputsError;
            if (options.saveDir.empty()) {
                inputs.resultFile.clear();
            } else {
                const std::filesystem::path stem = std::filesystem::path(options.saveDir) / caseFileStem(i);
                inputs.resultFile = stem.string() + ".cnd";
                try {
                    writeInputSet(inputs, stem.string() + ".json");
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
            RunSummary summary = runCase(inputs, extra);
            if (summary.error.empty() && !inputsError.empty()) summary.error = inputsError;
            summary.inputs = cases[i];  // the case as given, without the file the sweep chose
            const bool failed = !summary.error.empty();
            results[i] = std::move(summary);
            std::lock_guard lock(progressMutex);
            ++progress.done;
            if (failed) ++progress.failed;
            if (options.progress) options.progress(progress);
        }
    };

    const int threads = std::max(1, std::min<int>(options.threads > 0 ? options.threads : defaultThreads(),
                                                  static_cast<int>(std::max<std::size_t>(total, 1))));
    {
        std::vector<std::jthread> pool;
        pool.reserve(static_cast<std::size_t>(threads - 1));
        for (int t = 1; t < threads; ++t) pool.emplace_back(work);
        work();
    }

    std::vector<SweepRow> rows;
    rows.reserve(total);
    for (std::size_t i = 0; i < total; ++i)
        if (results[i]) rows.push_back({i, std::move(*results[i])});
    return rows;
}
