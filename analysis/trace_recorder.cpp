#include "analysis/trace_recorder.h"

#include <algorithm>

#include "duct/condotto.h"
#include "run/plenum.h"

void TraceRecorder::onStart(const RunInputs& inputs, const Tcondotto& duct) {
    RunHistory& h = history_;
    const auto steps = static_cast<std::size_t>(stepCountOf(inputs));
    h.inputs = inputs;
    h.nMesh = std::max(duct.nMesh, 0);
    h.dx = duct.dx;
    h.steps = 0;
    h.truncated = false;
    for (std::vector<double>* v : {&h.time, &h.plenumPressure, &h.plenumTemperature, &h.sensor1, &h.sensor2}) {
        v->clear();
        v->reserve(steps);
    }
    // Mesh ends [mm] as the full history places them: s_(i+1) = s_i + dx.
    h.left.clear();
    h.right.clear();
    double s = 0.0;  // [m]
    for (int i = 0; i < h.nMesh; ++i) {
        h.left.push_back(static_cast<double>(static_cast<long double>(s) * 1000.0L));
        h.right.push_back(static_cast<double>((static_cast<long double>(s) + h.dx) * 1000.0L));
        s += h.dx;
    }
    for (std::vector<float>& f : h.field) f.clear();
    if (meshPressures_)
        for (Quantity q : {Quantity::pLeft, Quantity::pRight})
            h.field[static_cast<std::size_t>(q)].reserve(steps * static_cast<std::size_t>(h.nMesh));
    h.warnings.clear();
}

void TraceRecorder::onStep(const StepView& view) {
    RunHistory& h = history_;
    appendTimeLine(h, view);
    if (meshPressures_) {
        std::vector<float>& pl = h.field[static_cast<std::size_t>(Quantity::pLeft)];
        std::vector<float>& pr = h.field[static_cast<std::size_t>(Quantity::pRight)];
        for (int i = 1; i <= h.nMesh; ++i) {
            pl.push_back(static_cast<float>(view.duct->mesh[i].pLeft));
            pr.push_back(static_cast<float>(view.duct->mesh[i].pRight));
        }
    }
    ++h.steps;
}
