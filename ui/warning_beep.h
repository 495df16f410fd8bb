// The window's audible warning: a run observer that sounds the platform
// beep for the solver's warnings. A run can warn thousands of times within a
// second; the beeps are limited to one per interval so the sound stays a
// signal and the run is not slowed by the platform's bell. The run calls
// the observer on its own thread; the beep itself is sounded on the window's
// thread, where QApplication::beep() may be called.
#pragma once

#include <chrono>

#include "run/run_observer.h"

class BeepLimiter {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds interval{200};

    // True when a beep is due at now: the first call, or interval after the
    // last beep that was due.
    bool due(Clock::time_point now);

private:
    bool sounded_ = false;
    Clock::time_point last_{};
};

class QObject;

// Beeps at most once per BeepLimiter::interval, delivered through the event
// loop of context's thread. No allocation on the run's thread beyond the
// queued call of a due beep.
class BeepObserver final : public RunObserver {
public:
    explicit BeepObserver(QObject* context) : context_(context) {}
    void onStep(const StepView&) override {}
    void onWarning(int step, WarningKind kind, int mesh) override;
    int beeps() const { return beeps_; }  // beeps sounded (on the window's thread)

private:
    QObject* context_;
    BeepLimiter limiter_;
    int beeps_ = 0;
};
