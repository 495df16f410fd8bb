#include "duct/reservoir_end.h"

#include "duct/crossing_gas.h"
#include "duct/gas.h"

namespace {

// The reservoir's gas entering the duct with the stagnation state (P_r, T_r):
//   X0 = P_r^(1/g7),  tRef = T_r/X0^2,  aRef = sqrt(gamma R tRef),  rhoRef = p0/(R tRef)
// and, once the end's superposition Xs is known, the static temperature there
// tRef Xs^2 [K] (so that cp T + u^2/2 = cp T_r).
struct ReservoirGas {
    GasProperties props;
    WaveConstants wave;
    double x0;    // [-]
    double tRef;  // [K]
};

ReservoirGas reservoirGas(const Reservoir& r) {
    ReservoirGas g{};
    g.props = mixtureLaw(r.purity);
    g.wave = waveConstants(g.props.gamma);
    g.x0 = amplitudeRatio(r.pressure, g.wave.g7);
    g.tRef = quot(r.temperature, g.x0 * g.x0);
    return g;
}

// The larger root Xr of (1 + g5) Xr^2 + 2 b Xr + c = 0 with b = A - g5 Xi,
// c = A^2 + g5 Xi^2 - X0^2, A = Xi - 1: the loss-free inflow (see the header).
double inflowWave(double xi, double x0, double g5) {
    const double a = xi - 1.0;
    const double b = a - g5 * xi;
    const double c = a * a + g5 * xi * xi - x0 * x0;
    return quot(-b + root(b * b - (1.0 + g5) * c), 1.0 + g5);
}

} // namespace

void reservoirEnd(Tmesh& mesh, Tboundary& boundary, double dt, const Reservoir& reservoir) {
    const ReservoirGas res = reservoirGas(reservoir);
    const double pInc = mesh.pIncRight;
    const double rest = pressureRatio((res.x0 + 1.0) / 2.0, res.wave.g7);
    if (pInc == rest) {
        storeRest(rest, mesh, boundary);
        return;
    }

    if (pInc > rest) {
        // Outflow at the reservoir's pressure: Xr = Xp + 1 - Xi with the mesh's g7.
        const CrossingGas gas = ownGas(mesh);
        const double xi = amplitudeRatio(pInc, gas.g7);
        const double xp = amplitudeRatio(reservoir.pressure, gas.g7);
        const double xr = (xp + 1.0) - xi;
        const double xs = xr + xi - 1.0;
        mesh.pRight = pressureRatio(xs, gas.g7);
        storeCrossing(gas, xi, xr, xs, mesh.area, dt, boundary);
        mesh.pRefRight = pressureRatio(xr, gas.g7);
        return;
    }

    // Inflow without loss, with the reservoir's g7; held sonic where
    // g5 (Xr - Xi) would exceed Xs (u > a).
    // The sonic end is the reservoir's alone: the arriving wave, which now
    // travels at u - a = 0, cannot reach it, and the pair of waves of the
    // sonic state, Xr - Xi = Xs/g5 and Xr + Xi - 1 = Xs, gives its transfers.
    const double g5 = res.wave.g5, g7 = res.wave.g7;
    double xi = amplitudeRatio(pInc, g7);
    double xr = inflowWave(xi, res.x0, g5);
    double xs = xi + xr - 1.0;
    if (g5 * (xr - xi) > xs) {
        xs = res.x0 * root(g5 / (g5 + 1.0));
        xr = (xs * (1.0 + 1.0 / g5) + 1.0) / 2.0;
        xi = xs + 1.0 - xr;
    }
    mesh.pRight = pressureRatio(xs, g7);
    const double aRef = soundSpeed(res.props.gamma, res.props.gasR, res.tRef);  // [m/s]
    const CrossingGas gas{res.props.cp, quot(p0, res.props.gasR * res.tRef), aRef, reservoir.purity,
                          res.tRef * xs * xs, g5, g7};
    storeCrossing(gas, xi, xr, xs, mesh.area, dt, boundary);
    mesh.pRefRight = pressureRatio(xr, g7);
}
