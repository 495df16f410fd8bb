#include "duct/junction_losses.h"

#include <cmath>

#include "duct/gas.h"

namespace {

// Newton's iterations for one port; each halves the error's digits, so a
// few suffice from the port's rest point.
constexpr int maxIterations = 60;

struct PortRelation {
    double value;  // F(Xs) = Xs^g7 phi(M) - P_J  [-]
    double slope;  // dF/dXs                       [-]
};

// F and dF/dXs for the port at Xs, c = 2 Xi - 1:
//   M = g5 (c - Xs)/Xs,  dM/dXs = -g5 c/Xs^2
//   b = 1 + (gamma - 1)/2 M^2,  phi = b^(g7/2) - s K gamma M^2/2   (s = +1 inflow, -1 outflow)
//   dphi/dM = gamma M b^(g7/2 - 1) - s K gamma M
//   dF/dXs = g7 Xs^(g7 - 1) phi + Xs^g7 dphi/dM dM/dXs
PortRelation relation(const JunctionPortGas& g, double c, double xs, double pJ) {
    const double mach = quot(g.g5 * (c - xs), xs);
    const double s = mach > 0.0 ? 1.0 : -1.0;
    const double b = 1.0 + (g.gamma - 1.0) / 2.0 * mach * mach;
    const double bPower = power(b, g.g7 / 2.0 - 1.0);  // b^(g7/2 - 1)
    const double phi = bPower * b - s * g.loss * g.gamma * mach * mach / 2.0;
    const double dPhi = g.gamma * mach * bPower - s * g.loss * g.gamma * mach;
    const double p = pressureRatio(xs, g.g7);
    const double dMach = -quot(g.g5 * c, xs * xs);
    return {checked(p * phi - pJ, "giunzione con perdite"),
            checked(g.g7 * quot(p, xs) * phi + p * dPhi * dMach, "giunzione con perdite")};
}

JunctionPortFlow flowAt(const JunctionPortGas& g, double c, double xs, bool sonic) {
    JunctionPortFlow f;
    f.xs = xs;
    f.mach = quot(g.g5 * (c - xs), xs);
    f.sonic = sonic;
    return f;
}

} // namespace

JunctionPortFlow pressureLossPort(const JunctionPortGas& g, double pJ) {
    const double c = 2.0 * g.xi - 1.0;
    const double xsInflow = quot(g.g5 * c, g.g5 + 1.0);  // M = 1
    const double xsOutflow = quot(g.g5 * c, g.g4);       // M = -1

    // Newton from the rest point Xs = c, where F = c^g7 - P_J, kept within
    // the bracket [lo, hi] of the root; a step that leaves it first checks
    // whether the root lies beyond the sonic limit there, then bisects.
    double lo = xsInflow, hi = xsOutflow, xs = c;
    bool loChecked = false, hiChecked = false;
    for (int k = 0; k < maxIterations; ++k) {
        const PortRelation r = relation(g, c, xs, pJ);
        if (r.value == 0.0) break;
        if (r.value > 0.0)
            hi = xs;
        else
            lo = xs;
        double next = r.slope > 0.0 ? xs - r.value / r.slope : lo + (hi - lo) / 2.0;
        if (!(next > lo && next < hi)) {
            if (next <= lo && lo == xsInflow && !loChecked) {
                loChecked = true;
                if (relation(g, c, xsInflow, pJ).value >= 0.0) return flowAt(g, c, xsInflow, true);
            } else if (next >= hi && hi == xsOutflow && !hiChecked) {
                hiChecked = true;
                if (relation(g, c, xsOutflow, pJ).value <= 0.0) return flowAt(g, c, xsOutflow, true);
            }
            next = lo + (hi - lo) / 2.0;
        }
        const bool done = std::fabs(next - xs) <= 1e-15 * xs;
        xs = next;
        if (done) break;
    }
    return flowAt(g, c, xs, false);
}
