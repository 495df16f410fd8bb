// A light recorder of a run for the objectives: the time line, the plenum
// and the two sensors, and the end pressures of every mesh (pLeft, pRight)
// only when asked for (a probe reads them). A run of the default duct then
// records 2500 x 5 doubles instead of the whole history's 2500 x 166 x 9
// floats. Space is taken in onStart, nothing is allocated per step.
#pragma once

#include "run/run_history.h"
#include "run/run_observer.h"

class TraceRecorder final : public RunObserver {
public:
    TraceRecorder(RunHistory& history, bool meshPressures) : history_(history), meshPressures_(meshPressures) {}
    void onStart(const RunInputs& inputs, const Tcondotto& duct) override;
    void onStep(const StepView& view) override;

private:
    RunHistory& history_;
    bool meshPressures_;
};
