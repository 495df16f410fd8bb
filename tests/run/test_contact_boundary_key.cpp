// The key contact_boundary: read from an input set and handed to the run's
// duct, whose boundaries between meshes it switches to the matched form.
#include <gtest/gtest.h>

#include <cmath>

#include "run/input_set.h"
#include "run/run_history.h"
#include "run/run_simulation.h"

namespace {

RunHistory historyOf(const RunInputs& in) {
    RunHistory h;
    HistoryRecorder recorder(h);
    RunObserver* const observers[] = {&recorder};
    runSimulation(in, RunOptions{.observers = observers});
    return h;
}

} // namespace

TEST(ContactBoundaryKey, AnInputSetTurnsItOnInTheRun) {
    RunInputs in = parseInputSet(R"({"contact_boundary": 1, "steps": 150})", RunInputs{.resultFile = ""});
    EXPECT_EQ(in.model.contactBoundary, 1.0);
    const RunHistory matched = historyOf(in);
    in.model.contactBoundary = 0.0;
    const RunHistory upstream = historyOf(in);
    // The exhaust gas from the plenum (773 K) meets the duct's air within the
    // first 0.2 m: a contact, from which the matched boundary sends a
    // compression back towards the valve.
    const int last = upstream.steps - 1;
    EXPECT_GT(matched.valueAt(Quantity::pressure, last, 100.0),
              upstream.valueAt(Quantity::pressure, last, 100.0) + 1e-3);
}
