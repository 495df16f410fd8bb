// The mesh update: turns the fluxes of a mesh's two boundaries into its new
// mass, energy, purity and gas properties, at the end of every time step.
//
// Mass, energy and air balances of one mesh over one step:
//   m  = m0 + dM_L - dM_R                                   [kg]
//   k  = (k_L + k_R)/2                                      [J/kg]
//   E  = frictionHeat + wallHeat + dE_L - dE_R              [J]
//   T  = (E - (m k - m0 k0) + cv m0 T0)/(cv m)              [K]   (old cv for both energies)
//   x  = (m0 x0 + dMa_L - dMa_R)/m                          [-]
// then the gas of purity x by the mixture law, the mean superposition
// amplitude ratio of the two ends with the new g7,
//   xMean = ((XRin + XLout - 1) + (XRout + XLin - 1))/2,   X = P^(1/g7),
// the reference state tRef = T/xMean^2, aRef = sqrt(gamma R tRef),
// rhoRef = p0/(R tRef), and pressure = xMean^g7, density = rhoRef xMean^g5.
//
// The update is written once, as the pieces between its powers below;
// meshUpdate runs them for one mesh with power() between them, the time
// step's batched pass runs each piece for every mesh and evaluates the powers
// between them in batches (power_batch.h), so both give the same bits.
#pragma once

#include "duct/condotto.h"
#include "duct/gas.h"

// mesh between its left boundary bl and its right boundary br (fluxes
// positive to the right).
void meshUpdate(Tmesh& mesh, const Tboundary& bl, const Tboundary& br);

// The same, keeping the four amplitude ratios it forms for the next step's
// wave transport.
void meshUpdate(Tmesh& mesh, const Tboundary& bl, const Tboundary& br, WaveAmplitudes& amplitudes);

// ------------------------------------------- the pieces between the powers --

// The new state of a mesh before it is stored.
struct MeshUpdateState {
    double mass;         // [kg]
    double kinEnergy;    // [J/kg]
    double temperature;  // [K]
    double purity;       // [-]
    GasProperties gas;   // of the new purity
    WaveConstants wave;  // of the new gamma
    double xMean;        // [-]
    ReferenceState ref;
};

// The balances and the gas of the new purity; the four wave fields are then
// the bases of X = P^(1/g7) with the new g7 (state.wave.g7).
inline MeshUpdateState meshBalance(const Tmesh& m, const Tboundary& bl, const Tboundary& br) {
    const double m0 = m.mass, k0 = m.kinEnergy, t0 = m.temperature, x0 = m.purity, cv = m.cv;
    MeshUpdateState s;
    s.mass = checked(m0 + bl.dMass - br.dMass);
    s.kinEnergy = checked((bl.kinEnergy + br.kinEnergy) / 2.0);
    // The further energy sources extraEnergy1 and extraEnergy2 are cleared
    // before use: they add nothing. The wall's heat is 0 without a wall
    // exchange, and adding it then leaves every bit as it was.
    const double extra1 = 0.0, extra2 = 0.0;
    const double e = m.frictionHeat + m.wallHeat + extra1 + extra2 + bl.dEnergy - br.dEnergy;  // [J]
    s.temperature = quot(e - (s.mass * s.kinEnergy - m0 * k0) + cv * m0 * t0, cv * s.mass);
    s.purity = quot(m0 * x0 + bl.dAirMass - br.dAirMass, s.mass);
    s.gas = mixtureLaw(s.purity);
    s.wave = waveConstants(s.gas.gamma);
    return s;
}

// From the four amplitude ratios: xMean and the reference state; xMean is
// then the base of xMean^g7 and xMean^g5.
inline void meshReference(MeshUpdateState& s, double xRin, double xRout, double xLout, double xLin) {
    s.xMean = checked(((xRin + xLout - 1.0) + (xRout + xLin - 1.0)) / 2.0);
    s.ref = referenceState(s.temperature, s.xMean, s.gas.gamma, s.gas.gasR);
}

// density = rhoRef xMean^g5  [kg/m3]
inline double meshDensity(const MeshUpdateState& s, double xMeanG5) { return checked(s.ref.rhoRef * xMeanG5); }

// Stores the new state, with the pressure ratio xMeanG7 = xMean^g7 and the
// density, and keeps the amplitude ratios for the next wave transport.
inline void storeMeshUpdate(Tmesh& m, const MeshUpdateState& s, double xRin, double xRout, double xLout, double xLin,
                            double xMeanG7, double density, WaveAmplitudes& amplitudes) {
    m.mass = s.mass;
    m.kinEnergy = s.kinEnergy;
    m.extraEnergy1 = 0.0;
    m.extraEnergy2 = 0.0;
    m.temperature = s.temperature;
    m.purity = s.purity;
    m.gasR = s.gas.gasR;
    m.cp = s.gas.cp;
    m.cv = s.gas.cv;
    m.gamma = s.gas.gamma;
    m.g4 = s.wave.g4;
    m.g5 = s.wave.g5;
    m.g6 = s.wave.g6;
    m.g7 = s.wave.g7;
    m.xMean = s.xMean;
    amplitudes = WaveAmplitudes{m.g7, m.pRefLeft, m.pIncRight, m.pIncLeft, m.pRefRight, xRin, xRout, xLout, xLin};
    m.tRef = s.ref.tRef;
    m.aRef = s.ref.aRef;
    m.rhoRef = s.ref.rhoRef;
    m.pressure = xMeanG7;
    m.density = density;
}
