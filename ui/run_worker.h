// One run at a time on a thread of its own, so the window stays responsive.
// The worker passes the run its observers, a progress counter and a stop
// request; when the run ends, however it ends, the outcome is delivered on
// the window's thread through its event loop. Destroying the worker during
// a run asks the run to stop and waits for it: closing the window never
// leaves a run behind.
#pragma once

#include "run/run_inputs.h"
#include "run/run_observer.h"

#include <QString>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

class QObject;

// What the window needs to know of a finished run.
struct RunOutcome {
    bool completed = false;  // all steps ran
    bool stopped = false;    // a stop request ended it
    QString error;           // the run's error; empty when there was none
    int records = 0;         // complete steps
};

class RunWorker {
public:
    using RunFunction = std::function<bool(const RunInputs&, const RunOptions&)>;
    using Done = std::function<void(const RunOutcome&)>;

    // done is called on context's thread; never after context is destroyed.
    explicit RunWorker(QObject* context);
    ~RunWorker();
    RunWorker(const RunWorker&) = delete;
    RunWorker& operator=(const RunWorker&) = delete;

    // Starts run(inputs, {observers + the progress counter, stop request}).
    // The observers must live until done has been called.
    void start(RunFunction run, RunInputs inputs, std::vector<RunObserver*> observers, Done done);
    bool running() const { return running_; }
    void requestStop() { stop_ = true; }
    // Steps completed so far by the current (or last) run.
    int stepsDone() const { return progress_.steps.load(std::memory_order_relaxed); }

private:
    struct Progress final : RunObserver {
        std::atomic<int> steps{0};
        void onStep(const StepView& view) override { steps.store(view.step, std::memory_order_relaxed); }
    };
    void join();

    QObject* context_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    Progress progress_;
    std::vector<RunObserver*> observers_;
    bool running_ = false;
};
