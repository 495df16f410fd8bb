// The time traces growing with the replay: while the automatic replay after
// "calcola" plays, the time chart's own traces (plenum, sensors, plenum
// temperature) hold the records up to the cursor, every record in turn, as
// the computation once drew them; once the replay ends, or the user moves
// the cursor, they show the whole run again.
#pragma once

#include "run/run_history.h"

#include <vector>

class TFastLineSeries;

class GrowingTraces {
public:
    struct Line {
        TFastLineSeries* series;
        const std::vector<double>* values;  // of the history, one per record
    };

    // Empties the lines, to grow from record 0 of history.
    void start(const RunHistory& history, std::vector<Line> lines);
    // The lines up to record k (0-based), adding the records after the last
    // one shown; a cursor before it ends the growing (finish).
    void growTo(int k);
    // Every line whole again; growing ends.
    void finish();
    bool active() const { return history_ != nullptr; }
    // Records shown while growing.
    int shown() const { return shown_; }

private:
    const RunHistory* history_ = nullptr;
    std::vector<Line> lines_;
    int shown_ = 0;
};
