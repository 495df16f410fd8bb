// The gas that crosses an end open to a still outer state (the open end, the
// anechoic end): its constants and reference state, and the transfers of one
// step from the wave relations at the end.
#pragma once

#include "duct/condotto.h"
#include "duct/gas.h"

// The gas that crosses the end, with its wave constants.
struct CrossingGas {
    double cp;           // [J/(kg K)]
    double rhoRef;       // [kg/m3]
    double aRef;         // [m/s]
    double purity;       // [-]
    double temperature;  // [K]
    double g5;           // [-]
    double g7;           // [-]
};

// The ambient air's sound speed at 293 K: the literal 343.11426 m/s
// (sqrt(1.4 287 293) would give 343.11426668 m/s).
constexpr double ambientSoundSpeed293 = 343.11426;

// Still air outside drawn in at the pressure ratio P_a and the temperature
// T_a [K], with the reference state of the wave relations (the state after
// an isentropic change to p0), Xa = P_a^(1/7):
//   tRef = T_a/Xa^2,  aRef = 343.11426 sqrt(tRef/293),  rhoRef = p0/(287 tRef)
// so that aRef Xa is the ambient sound speed and rhoRef Xa^5 the ambient
// density p0 P_a/(287 T_a). At P_a = 1 and 293 K: 343.11426 m/s and
// 101325/(287 293) kg/m3 exactly (293/293 is 1, and so is its root).
inline CrossingGas outerAir(double pressure, double temperature) {
    const double xa = amplitudeRatio(pressure, 7.0);
    const double tRef = quot(temperature, xa * xa);
    return CrossingGas{1004.5,
                       quot(p0, 287.0 * tRef),
                       ambientSoundSpeed293 * root(tRef / ambientTemperature),
                       1.0,
                       temperature,
                       5.0,
                       7.0};
}

// The mesh's own gas, leaving the duct.
inline CrossingGas ownGas(const Tmesh& m) {
    return CrossingGas{m.cp, m.rhoRef, m.aRef, m.purity, m.temperature, m.g5, m.g7};
}

// The transfers of boundary over dt [s] at an end of area [m2] where the
// arriving amplitude ratio xi meets the reflected xr and the superposition
// is xs, positive out of the duct (the end at the right of the mesh):
//   u = g5 aRef (Xi - Xr) [m/s],  rho = rhoRef Xs^g5 [kg/m3],  e = u^2/2 [J/kg],
//   dm = rho area u dt [kg],  dE = (cp T + e) dm [J],  dmAir = x dm [kg]
inline void storeCrossing(const CrossingGas& gas, double xi, double xr, double xs, double area, double dt,
                          Tboundary& boundary) {
    const double u = gas.g5 * gas.aRef * (xi - xr);
    const double rho = gas.rhoRef * power(xs, gas.g5);
    const double kin = checked(u * u / 2.0, "energia cinetica all'uscita");
    const double dMass = checked(rho * area * u * dt, "massa all'uscita");
    boundary.kinEnergy = kin;
    boundary.dMass = dMass;
    boundary.dEnergy = checked((gas.cp * gas.temperature + kin) * dMass, "energia all'uscita");
    boundary.dAirMass = checked(gas.purity * dMass, "massa d'aria all'uscita");
}

// No flow at the end: the arriving wave is the still gas's, rest, and goes
// back as it came; nothing crosses.
inline void storeRest(double rest, Tmesh& mesh, Tboundary& boundary) {
    mesh.pRefRight = rest;
    boundary.dMass = 0.0;
    boundary.dEnergy = 0.0;
    boundary.dAirMass = 0.0;
    boundary.kinEnergy = 0.0;
}
