#include "ui/replay_player.h"

#include <algorithm>
#include <cmath>

namespace {
// While waiting for a paint that does not come (the window was covered or
// hidden), the player moves on after this long [ms].
constexpr int paintTimeout = 100;
} // namespace

ReplayPlayer::ReplayPlayer() {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { tick(); });
}

void ReplayPlayer::setRecords(int records, double dt) {
    pause();
    records_ = std::max(0, records);
    dt_ = dt > 0 ? dt : 1;
    index_ = 0;
    if (moved) moved(index_);
}

void ReplayPlayer::seek(int index) {
    index = std::clamp(index, 0, std::max(0, records_ - 1));
    if (index == index_) return;
    index_ = index;
    clockStart_ = index_;
    clock_.restart();
    if (moved) moved(index_);
}

void ReplayPlayer::play() {
    if (records_ == 0 || playing_) return;
    if (index_ >= records_ - 1) seek(0);
    playing_ = true;
    carry_ = 0;
    clockStart_ = index_;
    clock_.start();
    if (stateChanged) stateChanged(true);
    schedule();
}

void ReplayPlayer::pause() {
    timer_.stop();
    waitingForPaint_ = false;
    if (!playing_) return;
    playing_ = false;
    if (stateChanged) stateChanged(false);
}

void ReplayPlayer::setSpeed(ReplaySpeed speed) {
    speed_ = speed;
    carry_ = 0;
    clockStart_ = index_;
    clock_.restart();
}

void ReplayPlayer::framePainted() {
    if (!playing_ || !waitingForPaint_) return;
    waitingForPaint_ = false;
    timer_.start(0);
}

// The next tick: after the current frame is painted when the views are on
// screen, at once otherwise.
void ReplayPlayer::schedule() {
    if (!playing_) return;
    waitingForPaint_ = painting && painting();
    timer_.start(waitingForPaint_ ? paintTimeout : 0);
}

void ReplayPlayer::tick() {
    if (!playing_) return;
    waitingForPaint_ = false;
    int target = index_;
    if (speed_.realTimeFactor > 0) {
        // index = start + elapsed / (N dt)
        const double elapsed = clock_.nsecsElapsed() * 1e-9;  // [s]
        target = clockStart_ + static_cast<int>(elapsed / (speed_.realTimeFactor * dt_));
    } else {
        carry_ += speed_.recordsPerFrame;
        const int whole = static_cast<int>(std::floor(carry_));
        carry_ -= whole;
        target = index_ + whole;
    }
    target = std::min(target, records_ - 1);
    if (target != index_) {
        index_ = target;
        if (moved) moved(index_);
    }
    else if (repaint) repaint();
    if (index_ >= records_ - 1) {
        pause();
        return;
    }
    schedule();
}
