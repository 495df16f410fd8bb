#include "run/valve_schedule.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "run/plenum.h"

ValveSchedule::ValveSchedule(const RunModel& model, double valveDiameter)
    : valve_(&model.valve),
      dt_(model.dt),
      period_(model.period),
      cycles_(model.cycles > 0 ? model.cycles : std::numeric_limits<double>::infinity()),
      peakArea_(model.valve.peakArea > 0 ? model.valve.peakArea
                                         : 0.7 * (std::numbers::pi * valveDiameter * valveDiameter / 4.0)),
      areaStep_(valveAreaStep(valveDiameter)),
      fullArea_(peakArea_) {
    if (!valve_->given()) {
        // The default schedule's largest area: the end of its opening.
        double a = 0.0;
        for (int k = 1; k < 150; ++k) a = valveAreaOfStep(k, a, areaStep_);
        fullArea_ = a;
    }
}

double ValveSchedule::openFraction(double a) const {
    if (!(fullArea_ > 0.0)) return 0.0;
    const double f = a / fullArea_;
    return f < 0.0 ? 0.0 : f > 1.0 ? 1.0 : f;
}

double ValveSchedule::areaOfStep(int k, double previousArea) const {
    const double t = k * dt_;  // [s]
    // The cycle of step k and the time within it; past the last cycle the
    // valve stays shut.
    double local = t;
    int first = 1;  // the cycle's first step
    if (period_ > 0) {
        const double cycle = std::floor((k - 1) * dt_ / period_);
        if (cycle >= cycles_) return 0.0;
        local = t - cycle * period_;
        first = static_cast<int>(std::ceil(cycle * period_ / dt_)) + 1;
    }
    if (valve_->given()) return timeArea(local);
    // The default schedule, counted in steps from the cycle's first.
    const int j = k - first + 1;
    return valveAreaOfStep(j, j == 1 ? 0.0 : previousArea, areaStep_);
}

double ValveSchedule::timeArea(double t) const {
    const ValveInput& v = *valve_;
    if (v.ramps()) {
        // Open, hold, close: linear ramps between shut and the peak area.
        if (t < v.openTime) return peakArea_ * (t / v.openTime);
        t -= v.openTime;
        if (t < v.holdTime) return peakArea_;
        t -= v.holdTime;
        if (t < v.closeTime) return peakArea_ * (1.0 - t / v.closeTime);
        return 0.0;
    }
    const std::vector<TablePoint>& lift = v.lift;
    if (t <= lift.front()[0]) return peakArea_ * lift.front()[1];
    for (std::size_t i = 1; i < lift.size(); ++i) {
        const TablePoint& a = lift[i - 1];
        const TablePoint& b = lift[i];
        if (t <= b[0]) return peakArea_ * (a[1] + (b[1] - a[1]) * ((t - a[0]) / (b[0] - a[0])));
    }
    return peakArea_ * lift.back()[1];
}
