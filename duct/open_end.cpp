#include "duct/open_end.h"

#include "duct/crossing_gas.h"
#include "duct/gas.h"

namespace {

// The reflected amplitude ratio Xr of inflow of gas through an end whose
// pressure lies K rho u^2/2 below the ambient P_a (open_end.h), from the
// arriving Xi and the loss-free Xr = xr0:
//   F(Xr) = Xs^g7 - P_a + c Xs^g5 (Xr - Xi)^2,  c = K rhoRef (g5 aRef)^2/(2 p0)  [-]
//   F'(Xr) = g7 Xs^(g7-1) + c (g5 Xs^(g5-1) (Xr - Xi)^2 + 2 Xs^g5 (Xr - Xi))
// Newton steps kept inside the bracket [lo, hi] of the root (a step that
// leaves it is replaced by the bracket's midpoint), until the step falls
// below 1e-15 or after 60 steps.
double lossyInflowWave(double xi, double xr0, double pa, double k, const CrossingGas& gas) {
    const double c = k * gas.rhoRef * (gas.g5 * gas.aRef) * (gas.g5 * gas.aRef) / (2.0 * p0);
    // At Xr = Xi nothing flows and the end holds (2 Xi - 1)^g7 < P_a; where
    // 2 Xi - 1 is not positive the bracket starts at Xs = 0 (F = -P_a).
    double lo = xi > 0.5 ? xi : 1.0 - xi;
    double hi = xr0;
    double xr = xr0;
    for (int it = 0; it < 60; ++it) {
        const double xs = xi + xr - 1.0;
        const double w = xr - xi;
        const double xsG5 = power(xs, gas.g5);
        const double f = power(xs, gas.g7) - pa + c * xsG5 * w * w;
        if (f > 0.0)
            hi = xr;
        else
            lo = xr;
        const double df = gas.g7 * power(xs, gas.g7 - 1.0) + c * (gas.g5 * quot(xsG5, xs) * w * w + 2.0 * xsG5 * w);
        double next = xr - quot(f, df);
        if (!(next > lo && next < hi)) next = (lo + hi) / 2.0;
        const double step = next - xr;
        xr = next;
        if (step < 1e-15 && step > -1e-15) break;
    }
    return xr;
}

} // namespace

void openEnd(Tmesh& mesh, Tboundary& boundary, double dt, const OpenEnd& ambient) {
    const double pInc = mesh.pIncRight;
    // The wave of ambient air at rest; 1 at P_a = 1 (taken so, without its
    // two powers of 1).
    const bool standard = ambient.pressure == 1.0;
    const double rest = standard ? 1.0 : restWaveRatio(ambient.pressure, 7.0);
    if (pInc == rest) {
        storeRest(rest, mesh, boundary);
        return;
    }

    // An expansion wave (pInc below the wave at rest) draws ambient air in;
    // otherwise the mesh's own gas flows out. The chosen g7 also converts
    // the arriving wave and the ambient pressure.
    const CrossingGas gas = pInc < rest ? outerAir(ambient.pressure, ambient.temperature) : ownGas(mesh);

    // Xi = Pi^(1/g7),  Xr = Xa + 1 - Xi,  Xs = Xr + Xi - 1 (= Xa = P_a^(1/g7));
    // with an inflow loss Xr from F(Xr) = 0 (lossyInflowWave) and Xs below Xa.
    const double xi = amplitudeRatio(pInc, gas.g7);
    const double xa = standard ? 1.0 : amplitudeRatio(ambient.pressure, gas.g7);
    const bool lossyInflow = ambient.inflowLoss != 0.0 && pInc < rest;
    const double xr = lossyInflow ? lossyInflowWave(xi, (xa + 1.0) - xi, ambient.pressure, ambient.inflowLoss, gas)
                                  : (xa + 1.0) - xi;
    const double xs = xr + xi - 1.0;
    mesh.pRight = pressureRatio(xs, gas.g7);

    storeCrossing(gas, xi, xr, xs, mesh.area, dt, boundary);
    mesh.pRefRight = pressureRatio(xr, gas.g7);
}
