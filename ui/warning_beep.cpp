#include "ui/warning_beep.h"

#include <QApplication>
#include <QMetaObject>

bool BeepLimiter::due(Clock::time_point now) {
    if (sounded_ && now - last_ < interval) return false;
    sounded_ = true;
    last_ = now;
    return true;
}

void BeepObserver::onWarning(int, WarningKind, int) {
    if (!limiter_.due(BeepLimiter::Clock::now())) return;
    QMetaObject::invokeMethod(
        context_,
        [this] {
            ++beeps_;
            QApplication::beep();
        },
        Qt::QueuedConnection);
}
