#include "duct/junction_constant_pressure.h"

#include "duct/gas.h"

JunctionPortFlow constantPressurePort(const JunctionPortGas& g, double pJ) {
    // c = 2 Xi - 1: the superposition at which the port is at rest.
    const double c = 2.0 * g.xi - 1.0;
    // M = g5 (c - Xs)/Xs = 1 at Xs = g5 c/(g5 + 1) = g5 c/g6, and -1 at
    // Xs = g5 c/(g5 - 1) = g5 c/g4.
    const double xsInflow = quot(g.g5 * c, g.g5 + 1.0);
    const double xsOutflow = quot(g.g5 * c, g.g4);
    JunctionPortFlow f;
    f.xs = amplitudeRatio(pJ, g.g7);
    if (f.xs < xsInflow) {
        f.xs = xsInflow;
        f.sonic = true;
    } else if (f.xs > xsOutflow) {
        f.xs = xsOutflow;
        f.sonic = true;
    }
    f.mach = quot(g.g5 * (c - f.xs), f.xs);
    return f;
}
