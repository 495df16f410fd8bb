#include "ui/warning_beep.h"

#include <QApplication>

bool BeepLimiter::due(Clock::time_point now) {
    if (sounded_ && now - last_ < interval) return false;
    sounded_ = true;
    last_ = now;
    return true;
}

void WindowBeep::warn(WarningKind) {
    if (limiter_.due(BeepLimiter::Clock::now())) QApplication::beep();
}
