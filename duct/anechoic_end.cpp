#include "duct/anechoic_end.h"

#include "duct/crossing_gas.h"
#include "duct/gas.h"

void anechoicEnd(Tmesh& mesh, Tboundary& boundary, double dt, const Anechoic& outer) {
    const double pInc = mesh.pIncRight;
    // The wave of the outer air at rest; 1 at P_o = 1.
    const bool standard = outer.pressure == 1.0;
    const double rest = standard ? 1.0 : restWaveRatio(outer.pressure, 7.0);
    if (pInc == rest) {
        storeRest(rest, mesh, boundary);
        return;
    }

    // An expansion wave draws outer air in, otherwise the mesh's gas flows
    // out; the chosen g7 converts the waves.
    const CrossingGas gas = pInc < rest ? outerAir(outer.pressure, outer.temperature) : ownGas(mesh);

    // Xi = Pi^(1/g7),  Xr = (Xo + 1)/2,  Xs = Xi + Xr - 1
    const double xi = amplitudeRatio(pInc, gas.g7);
    const double xo = standard ? 1.0 : amplitudeRatio(outer.pressure, gas.g7);
    const double xr = (xo + 1.0) / 2.0;
    const double xs = xi + xr - 1.0;
    mesh.pRight = pressureRatio(xs, gas.g7);
    storeCrossing(gas, xi, xr, xs, mesh.area, dt, boundary);
    mesh.pRefRight = pressureRatio(xr, gas.g7);
}
