// The valve's flow area at each step of a run.
//
// The default schedule counts steps: from shut, the area grows by
//   dA = 0.7 (pi D^2/4) / 150   [m2]
// at each step k < 150, is held up to step 200 and shrinks by dA after it,
// held within 0 .. pi 0.025^2/4 m2 (that cap belongs to this schedule only).
// A schedule in time gives the area at t = k dt: linear ramps to the peak
// area (open, hold, close), or a lift curve of open fractions of it, linear
// between its points. With a period, the schedule starts again at every
// multiple of it, for the given number of cycles.
#pragma once

#include "run/run_model.h"

struct RunInputs;

class ValveSchedule {
public:
    // The schedule of a run whose duct has diameter valveDiameter [m] at
    // the valve end.
    ValveSchedule(const RunModel& model, double valveDiameter);

    // The area [m2] of step k, given that of step k - 1 (the default
    // schedule steps from it).
    double areaOfStep(int k, double previousArea) const;

    // The fully open area [m2]: the peak area of a schedule in time; of the
    // default schedule the largest it reaches (149 dA, or its cap).
    double fullArea() const { return fullArea_; }
    // The open fraction of the area a [m2]: a / fullArea(), within 0..1.
    double openFraction(double a) const;

private:
    double timeArea(double t) const;  // a schedule in time, t within one cycle [s]

    const ValveInput* valve_;
    double dt_, period_, cycles_, peakArea_, areaStep_, fullArea_;
};
