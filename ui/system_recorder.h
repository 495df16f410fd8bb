// Records a system's run into one RunHistory per duct, so the window's
// views can show any duct: for each duct its meshes, the plenum behind its
// valve end (the system's first plenum when it has none; in a system
// without plenums the run's time line, the first duct's mesh 1) and the
// first two sensors on it (pLeft of their meshes as recorded, in float; NaN
// for a sensor it does not have), from the system's step (SystemStepView).
// Each history's inputs are ductInputs with the duct's result file. The
// solver's warnings name a mesh but not its duct: they are kept in the
// first duct's history. A run that reports no system step is recorded as
// one duct.
#pragma once

#include "run/run_history.h"
#include "run/plenum.h"

#include <memory>
#include <vector>

// The inputs of duct i (0-based) of inputs.system as its history holds them:
// the run's with the duct's length, left-end diameter, shape, mesh length,
// friction and its first two sensors (NaN for one it does not have).
RunInputs ductInputs(const RunInputs& inputs, std::size_t i);

class SystemRecorder final : public RunObserver {
public:
    void onStart(const RunInputs& inputs, const Tcondotto& duct) override;
    void onSystemStart(const SystemStepView& view) override;
    void onStep(const StepView& view) override;
    void onWarning(int step, WarningKind kind, int mesh) override;

    // The histories, in the order of the system's ducts; taken out.
    std::vector<std::unique_ptr<RunHistory>> take() { return std::move(histories_); }
    std::size_t ductCount() const { return histories_.size(); }

private:
    struct Duct {
        int plenum = -1;                 // index in the step's plenums; -1: the first or none
        std::array<double, 2> sensorX{};  // [m]; NaN: none
        std::array<int, 2> sensorMesh{};  // 1..nMesh; 0: none
    };
    void startDuct(const RunInputs& inputs, const Tcondotto& duct);

    RunInputs inputs_;
    const Tcondotto* singleDuct_ = nullptr;  // onStart's, until a system step comes
    bool system_ = false;
    std::vector<std::unique_ptr<RunHistory>> histories_;
    std::vector<HistoryRecorder> recorders_;
    std::vector<Duct> ducts_;
    Plenum none_{};  // a plenum of NaN for a duct of a system without plenums
};
