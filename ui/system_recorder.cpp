#include "ui/system_recorder.h"

#include "run/system_run.h"

#include <cmath>
#include <limits>

namespace {

constexpr double notHeld = std::numeric_limits<double>::quiet_NaN();  // a value the duct does not have

} // namespace

RunInputs ductInputs(const RunInputs& inputs, std::size_t i) {
    const SystemInput& s = inputs.system;
    const DuctInput& duct = s.ducts.at(i);
    RunInputs in = inputs;
    in.length = duct.length;
    in.diameter = duct.shape.empty() ? duct.diameter : duct.shape.front()[1];  // at the left end
    in.model.shape = duct.shape;
    in.model.meshLength = duct.meshLength.value_or(inputs.model.meshLength);
    in.model.friction = duct.friction.value_or(inputs.model.friction);
    double x[2] = {notHeld, notHeld};
    int found = 0;
    for (const SensorInput& sensor : s.sensors)
        if (sensor.duct == duct.name && found < 2) x[found++] = sensor.x;
    in.x1 = x[0];
    in.x2 = x[1];
    return in;
}

void SystemRecorder::onStart(const RunInputs& inputs, const Tcondotto& duct) {
    inputs_ = inputs;
    singleDuct_ = &duct;
    system_ = false;
    histories_.clear();
    recorders_.clear();
    ducts_.clear();
}

void SystemRecorder::startDuct(const RunInputs& inputs, const Tcondotto& duct) {
    histories_.push_back(std::make_unique<RunHistory>());
    recorders_.emplace_back(*histories_.back());
    recorders_.back().onStart(inputs, duct);
}

void SystemRecorder::onSystemStart(const SystemStepView& view) {
    system_ = true;
    const SystemInput& s = inputs_.system;
    none_ = Plenum{notHeld, notHeld, notHeld, notHeld, notHeld, notHeld, notHeld};
    histories_.clear();
    recorders_.clear();
    recorders_.reserve(view.ducts.size());
    ducts_.assign(view.ducts.size(), Duct{});
    // Each duct's history names its own result file (condotto.cnd, condotto.d2.cnd, ...).
    const std::vector<std::string> files = s.given() ? systemResultFiles(inputs_.resultFile, s) : std::vector<std::string>{};
    for (std::size_t i = 0; i < view.ducts.size(); ++i) {
        RunInputs in = i < s.ducts.size() ? ductInputs(inputs_, i) : inputs_;
        Duct& d = ducts_[i];
        d.sensorX = {in.x1, in.x2};
        if (i < s.ducts.size()) {
            const DuctInput& duct = s.ducts[i];
            if (i < files.size()) in.resultFile = files[i];
            // The plenum behind the duct's valve end, the left one first.
            for (EndSide side : {EndSide::left, EndSide::right}) {
                const EndInput* end = findEnd(s, {duct.name, side});
                if (d.plenum >= 0 || !end || end->kind != EndKind::valve) continue;
                for (std::size_t p = 0; p < s.plenums.size(); ++p)
                    if (s.plenums[p].name == end->plenum) d.plenum = static_cast<int>(p);
            }
        }
        startDuct(in, *view.ducts[i]);
        // The sensors' meshes, Round(x / dx) as the run rounds it; 0: none.
        const RunHistory& h = *histories_.back();
        for (std::size_t k = 0; k < 2; ++k) {
            const double x = d.sensorX[k];
            const int m = std::isfinite(x) && h.dx > 0 ? sensorMesh(x, h.dx) : 0;
            d.sensorMesh[k] = m >= 1 && m <= h.nMesh ? m : 0;
        }
    }
}

void SystemRecorder::onStep(const StepView& view) {
    if (!view.system) {
        // A single duct: recorded as a system of one.
        if (histories_.empty() && singleDuct_) startDuct(inputs_, *singleDuct_);
        if (!recorders_.empty()) recorders_.front().onStep(view);
        return;
    }
    const SystemStepView& s = *view.system;
    for (std::size_t i = 0; i < recorders_.size() && i < s.ducts.size(); ++i) {
        const Duct& d = ducts_[i];
        StepView v = view;
        v.duct = s.ducts[i];
        if (d.plenum >= 0 && static_cast<std::size_t>(d.plenum) < s.plenums.size()) v.plenum = &s.plenums[static_cast<std::size_t>(d.plenum)];
        else if (!s.plenums.empty()) v.plenum = &s.plenums.front();
        else if (!v.plenum) v.plenum = &none_;
        v.sensor1 = v.sensor2 = notHeld;
        v.sensorMesh1 = d.sensorMesh[0];
        v.sensorMesh2 = d.sensorMesh[1];
        recorders_[i].onStep(v);
        // The sensors read pLeft at their meshes, from the record just made
        // (the window reads the duct only through its history).
        RunHistory& h = *histories_[i];
        const std::span<const float> pLeft = h.profile(Quantity::pLeft, h.steps - 1);
        if (d.sensorMesh[0] > 0) h.sensor1.back() = pLeft[static_cast<std::size_t>(d.sensorMesh[0] - 1)];
        if (d.sensorMesh[1] > 0) h.sensor2.back() = pLeft[static_cast<std::size_t>(d.sensorMesh[1] - 1)];
    }
}

// The warning names a mesh but not its duct: it goes on the first duct's list.
void SystemRecorder::onWarning(int step, WarningKind kind, int mesh) {
    if (!recorders_.empty()) recorders_.front().onWarning(step, kind, mesh);
}
