#include "duct/open_end.h"

#include "duct/gas.h"

namespace {

// The gas that crosses the open end, with its wave constants.
struct CrossingGas {
    double cp;           // [J/(kg K)]
    double rhoRef;       // [kg/m3]
    double aRef;         // [m/s]
    double purity;       // [-]
    double temperature;  // [K]
    double g5;           // [-]
    double g7;           // [-]
};

// Ambient air drawn in from the atmosphere. Its aRef is the literal
// 343.11426 m/s (sqrt(1.4 287 293) would give 343.11426668 m/s).
constexpr CrossingGas ambientAir{1004.5, ambientRhoRef, 343.11426, 1.0, ambientTemperature, 5.0, 7.0};

} // namespace

void openEnd(Tmesh& mesh, Tboundary& boundary, double dt) {
    const double pInc = mesh.pIncRight;
    if (pInc == 1.0) {
        mesh.pRefRight = 1.0;
        boundary.dMass = 0.0;
        boundary.dEnergy = 0.0;
        boundary.dAirMass = 0.0;
        boundary.kinEnergy = 0.0;
        return;
    }

    // An expansion wave (pInc < 1) draws ambient air in; otherwise the mesh's
    // own gas flows out. The chosen g7 also converts the arriving wave.
    const CrossingGas gas = pInc < 1.0 ? ambientAir
                                       : CrossingGas{mesh.cp, mesh.rhoRef, mesh.aRef, mesh.purity,
                                                     mesh.temperature, mesh.g5, mesh.g7};

    // Xi = Pi^(1/g7),  Xr = 2 - Xi,  Xs = Xr + Xi - 1 (= 1)
    const double xi = amplitudeRatio(pInc, gas.g7);
    const double xr = 2.0 - xi;
    const double xs = xr + xi - 1.0;
    mesh.pRight = pressureRatio(xs, gas.g7);

    // u = g5 aRef (Xi - Xr) [m/s], positive out of the duct;  rho = rhoRef Xs^g5 [kg/m3]
    const double u = gas.g5 * gas.aRef * (xi - xr);
    const double rho = gas.rhoRef * power(xs, gas.g5);

    // e = u^2/2 [J/kg],  dm = rho area u dt [kg],  dE = (cp T + e) dm [J],  dmAir = x dm [kg]
    const double kin = checked(u * u / 2.0, "energia cinetica all'uscita");
    const double dMass = checked(rho * mesh.area * u * dt, "massa all'uscita");
    boundary.kinEnergy = kin;
    boundary.dMass = dMass;
    boundary.dEnergy = checked((gas.cp * gas.temperature + kin) * dMass, "energia all'uscita");
    boundary.dAirMass = checked(gas.purity * dMass, "massa d'aria all'uscita");

    mesh.pRefRight = pressureRatio(xr, gas.g7);
}
