// The replay: an index into the records of a run and a timer that moves it.
// At speed 1x the index advances by one record per painted frame, as the
// replay always did; 1/4x to 4x move a quarter to four records per frame;
// "tempo reale xN" moves by the clock, so the whole run lasts N times its
// simulated time. The window reports each painted frame (framePainted);
// while it paints nothing (hidden), the player advances on its own.
#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <functional>

struct ReplaySpeed {
    double recordsPerFrame = 1;  // 0.25 ... 4; unused in real time
    int realTimeFactor = 0;      // N > 0: the run lasts N times its simulated time
};

class ReplayPlayer {
public:
    ReplayPlayer();

    // A new set of records of time step dt [s]: index 0, paused.
    void setRecords(int records, double dt);
    int records() const { return records_; }
    int index() const { return index_; }

    void seek(int index);  // clamped to the records
    void step(int delta) { seek(index_ + delta); }
    void toStart() { seek(0); }
    void toEnd() { seek(records_ - 1); }

    void play();  // from the start when at the end
    void pause();
    void togglePlay() { playing_ ? pause() : play(); }
    bool playing() const { return playing_; }

    void setSpeed(ReplaySpeed speed);
    ReplaySpeed speed() const { return speed_; }

    // The frame of the current record has been painted: the next one may
    // follow.
    void framePainted();
    // True while the player waits for paints (the views are on screen).
    std::function<bool()> painting;
    // Asks for a frame when a tick moved no record (slow speeds, real time).
    std::function<void()> repaint;

    std::function<void(int index)> moved;  // after every change of index
    std::function<void(bool playing)> stateChanged;

private:
    void tick();
    void schedule();

    QTimer timer_;
    QElapsedTimer clock_;
    int records_ = 0;
    double dt_ = 1;
    int index_ = 0;
    bool playing_ = false;
    bool waitingForPaint_ = false;
    double carry_ = 0;     // fraction of a record owed to the next frame
    int clockStart_ = 0;   // index at the start of the real-time clock
    ReplaySpeed speed_;
};
