// Mass, energy and air balances of one mesh over one step:
//   m  = m0 + dM_L - dM_R                                   [kg]
//   k  = (k_L + k_R)/2                                      [J/kg]
//   E  = frictionHeat + dE_L - dE_R                         [J]
//   T  = (E - (m k - m0 k0) + cv m0 T0)/(cv m)              [K]   (old cv for both energies)
//   x  = (m0 x0 + dMa_L - dMa_R)/m                          [-]
// then the gas of purity x by the mixture law, the mean superposition
// amplitude ratio of the two ends with the new g7, and the reference state.
#include "duct/mesh_update.h"

#include "duct/gas.h"

void meshUpdate(Tmesh& m, const Tboundary& bl, const Tboundary& br) {
    WaveAmplitudes unused;
    meshUpdate(m, bl, br, unused);
}

void meshUpdate(Tmesh& m, const Tboundary& bl, const Tboundary& br, WaveAmplitudes& amplitudes) {
    const double m0 = m.mass, k0 = m.kinEnergy, t0 = m.temperature, x0 = m.purity, cv = m.cv;

    m.mass = checked(m0 + bl.dMass - br.dMass);
    m.kinEnergy = checked((bl.kinEnergy + br.kinEnergy) / 2.0);
    m.extraEnergy1 = 0.0;
    m.extraEnergy2 = 0.0;
    const double e = m.frictionHeat + m.extraEnergy1 + m.extraEnergy2 + bl.dEnergy - br.dEnergy;  // [J]
    m.temperature = quot(e - (m.mass * m.kinEnergy - m0 * k0) + cv * m0 * t0, cv * m.mass);
    m.purity = quot(m0 * x0 + bl.dAirMass - br.dAirMass, m.mass);

    setGasOfPurity(m, m.purity);

    // Superposition at each end, X+ + X- - 1, with the new g7.
    const double inv = quot(1.0, m.g7);
    const double xRin = power(m.pRefLeft, inv), xRout = power(m.pIncRight, inv);
    const double xLout = power(m.pIncLeft, inv), xLin = power(m.pRefRight, inv);
    m.xMean = checked(((xRin + xLout - 1.0) + (xRout + xLin - 1.0)) / 2.0);
    amplitudes = WaveAmplitudes{m.g7, m.pRefLeft, m.pIncRight, m.pIncLeft, m.pRefRight, xRin, xRout, xLout, xLin};

    m.tRef = quot(m.temperature, m.xMean * m.xMean);
    m.aRef = soundSpeed(m.gamma, m.gasR, m.tRef);
    m.rhoRef = quot(p0, m.gasR * m.tRef);
    double xMeanG7 = 0.0, xMeanG5 = 0.0;
    power2(m.xMean, m.g7, m.g5, xMeanG7, xMeanG5);
    m.pressure = xMeanG7;
    m.density = checked(m.rhoRef * xMeanG5);
}
