#include "ui/run_worker.h"

#include "run/result_file_name.h"

#include <QCoreApplication>

#include <QMetaObject>
#include <QObject>

#include <exception>

RunWorker::RunWorker(QObject* context) : context_(context) {}

RunWorker::~RunWorker() {
    stop_ = true;
    join();
}

void RunWorker::join() {
    if (thread_.joinable()) thread_.join();
}

void RunWorker::start(RunFunction run, RunInputs inputs, std::vector<RunObserver*> observers, Done done) {
    join();  // a previous run that has already delivered its outcome
    stop_ = false;
    progress_.steps = 0;
    observers_ = std::move(observers);
    observers_.push_back(&progress_);
    running_ = true;
    thread_ = std::thread([this, run = std::move(run), inputs = std::move(inputs), done = std::move(done)] {
        RunOutcome outcome;
        RunOptions options;
        options.observers = observers_;
        options.stopRequest = &stop_;
        // The window's run has the cores to itself: the result file is
        // written on a second thread while the computation goes on.
        options.writerThread = true;
        // The full result file beside the text file: r.nc for r.cnd.
        options.ncFile = ncFileFor(inputs.resultFile, ResultFormat::both);
        // A long duct's step may share its meshes among threads, where the
        // machine has idle CPUs for them (the same results).
        options.stepThreads = 0;
        try {
            outcome.completed = run(inputs, options);
            outcome.stopped = !outcome.completed;
        } catch (const std::exception& error) {
            outcome.error = QString::fromUtf8(error.what());
        } catch (...) {
            outcome.error = QCoreApplication::translate("TDulvaneMainW", "Errore sconosciuto.");
        }
        outcome.records = progress_.steps.load();
        // Delivered through the context's event loop. The context outlives
        // this thread (the worker, its member, joins it on destruction), and
        // an event still queued when it is destroyed is dropped with it.
        QMetaObject::invokeMethod(
                context_,
                [this, done, outcome] {
                    join();
                    running_ = false;
                    done(outcome);
                },
                Qt::QueuedConnection);
    });
}
