// A run function for the window tests: the real run driver, on the window's
// worker thread, recording the inputs it was given and calling the test's
// own observers after the window's.
#pragma once

#include "run/run_simulation.h"
#include "ui/SorrinMain.h"

#include <mutex>
#include <vector>

struct RunSpy {
    std::mutex mutex;
    std::vector<RunInputs> calls;
    std::vector<RunObserver*> extra;

    TDulvaneMainW::RunFunction function() {
        return [this](const RunInputs& inputs, const RunOptions& options) {
            {
                std::lock_guard lock(mutex);
                calls.push_back(inputs);
            }
            std::vector<RunObserver*> all(options.observers.begin(), options.observers.end());
            all.insert(all.end(), extra.begin(), extra.end());
            RunOptions withExtra = options;
            withExtra.observers = all;
            return runSimulation(inputs, withExtra);
        };
    }
    std::size_t count() {
        std::lock_guard lock(mutex);
        return calls.size();
    }
};

// Chooses "interrompi calcolo" at step k, from the run's thread through the
// window's event loop, and waits until the window has handled it: the run
// then ends right after step k.
struct StopAtStep final : RunObserver {
    TDulvaneMainW* window;
    int k;
    StopAtStep(TDulvaneMainW* w, int step) : window(w), k(step) {}
    void onStep(const StepView& view) override {
        if (view.step != k) return;
        TDulvaneMainW* w = window;
        QMetaObject::invokeMethod(w, [w] { w->esci1->trigger(); }, Qt::BlockingQueuedConnection);
    }
};
