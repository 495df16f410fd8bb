// The window's audible warning: the solver's warning hook sounds the
// platform beep. A run can warn thousands of times within a second; the
// beeps are limited to one per interval so the sound stays a signal and the
// run is not slowed by the platform's bell.
#pragma once

#include <chrono>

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

#include "duct/warning.h"

// The warning sink of the window: QApplication::beep(), at most once per
// BeepLimiter::interval. No allocation.
class WindowBeep final : public WarningSink {
public:
    void warn(WarningKind kind) override;

private:
    BeepLimiter limiter_;
};
