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

// The ambient air's sound speed at 293 K: the literal 343.11426 m/s
// (sqrt(1.4 287 293) would give 343.11426668 m/s).
constexpr double ambientSoundSpeed293 = 343.11426;

// Ambient air drawn in from the atmosphere at the pressure ratio P_a and the
// temperature T_a [K], with the reference state of the wave relations (the
// state after an isentropic change to p0), Xa = P_a^(1/7):
//   tRef = T_a/Xa^2,  aRef = 343.11426 sqrt(tRef/293),  rhoRef = p0/(287 tRef)
// so that aRef Xa is the ambient sound speed and rhoRef Xa^5 the ambient
// density p0 P_a/(287 T_a). At P_a = 1 and 293 K: 343.11426 m/s and
// 101325/(287 293) kg/m3 exactly (293/293 is 1, and so is its root).
CrossingGas ambientAir(const OpenEnd& ambient) {
    const double xa = amplitudeRatio(ambient.pressure, 7.0);
    const double tRef = quot(ambient.temperature, xa * xa);
    return CrossingGas{1004.5,
                       quot(p0, 287.0 * tRef),
                       ambientSoundSpeed293 * root(tRef / ambientTemperature),
                       1.0,
                       ambient.temperature,
                       5.0,
                       7.0};
}

} // namespace

void openEnd(Tmesh& mesh, Tboundary& boundary, double dt, const OpenEnd& ambient) {
    const double pInc = mesh.pIncRight;
    // The wave of ambient air at rest; 1 at P_a = 1 (taken so, without its
    // two powers of 1).
    const bool standard = ambient.pressure == 1.0;
    const double rest = standard ? 1.0 : restWaveRatio(ambient.pressure, 7.0);
    if (pInc == rest) {
        mesh.pRefRight = rest;
        boundary.dMass = 0.0;
        boundary.dEnergy = 0.0;
        boundary.dAirMass = 0.0;
        boundary.kinEnergy = 0.0;
        return;
    }

    // An expansion wave (pInc below the wave at rest) draws ambient air in;
    // otherwise the mesh's own gas flows out. The chosen g7 also converts
    // the arriving wave and the ambient pressure.
    const CrossingGas gas = pInc < rest ? ambientAir(ambient)
                                        : CrossingGas{mesh.cp, mesh.rhoRef, mesh.aRef, mesh.purity,
                                                      mesh.temperature, mesh.g5, mesh.g7};

    // Xi = Pi^(1/g7),  Xr = Xa + 1 - Xi,  Xs = Xr + Xi - 1 (= Xa = P_a^(1/g7))
    const double xi = amplitudeRatio(pInc, gas.g7);
    const double xa = standard ? 1.0 : amplitudeRatio(ambient.pressure, gas.g7);
    const double xr = (xa + 1.0) - xi;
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
