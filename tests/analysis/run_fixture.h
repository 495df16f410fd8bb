// The default run, computed once per test program: its result file in a
// temporary directory, its own history (every quantity) and the history
// read back from the file.
#pragma once

#include <memory>

#include "run/run_history.h"
#include "run/run_simulation.h"
#include "tests/support/fixtures.h"

struct DefaultRun {
    fixtures::TempDir dir;
    std::string file;
    RunHistory recorded, read;

    DefaultRun() : file(dir.file("condotto.cnd")) {
        RunInputs inputs;
        inputs.resultFile = file;
        HistoryRecorder recorder(recorded);
        RunObserver* const observers[] = {&recorder};
        runSimulation(inputs, RunOptions{.observers = observers});
        read = readHistory(file);
    }
};

inline const DefaultRun& defaultRun() {
    static const std::unique_ptr<DefaultRun> run = std::make_unique<DefaultRun>();
    return *run;
}
