#include "duct/mesh_update.h"

void meshUpdate(Tmesh& m, const Tboundary& bl, const Tboundary& br) {
    WaveAmplitudes unused;
    meshUpdate(m, bl, br, unused);
}

void meshUpdate(Tmesh& m, const Tboundary& bl, const Tboundary& br, WaveAmplitudes& amplitudes) {
    MeshUpdateState s = meshBalance(m, bl, br);

    // Superposition at each end, X+ + X- - 1, with the new g7.
    const double inv = quot(1.0, s.wave.g7);
    const double xRin = power(m.pRefLeft, inv), xRout = power(m.pIncRight, inv);
    const double xLout = power(m.pIncLeft, inv), xLin = power(m.pRefRight, inv);
    meshReference(s, xRin, xRout, xLout, xLin);

    double xMeanG7 = 0.0, xMeanG5 = 0.0;
    power2(s.xMean, s.wave.g7, s.wave.g5, xMeanG7, xMeanG5);
    storeMeshUpdate(m, s, xRin, xRout, xLout, xLin, xMeanG7, meshDensity(s, xMeanG5), amplitudes);
}

void massConsistentUpdate(Tmesh& m, const Tboundary& bl, const Tboundary& br, WaveAmplitudes& amplitudes) {
    MeshUpdateState s = meshBalance(m, bl, br);
    const double g7 = s.wave.g7;
    const double inv = quot(1.0, g7);
    double xRin = power(m.pRefLeft, inv), xRout = power(m.pIncRight, inv);
    double xLout = power(m.pIncLeft, inv), xLin = power(m.pRefRight, inv);
    const double xMean = ((xRin + xLout - 1.0) + (xRout + xLin - 1.0)) / 2.0;

    // pc = m R T/(V p0): the pressure ratio of the mesh's mass and temperature.
    const double pc = checked(quot(s.mass * s.gas.gasR * s.temperature, m.volume * p0), "pressione della mesh");
    const double half = (power(pc, inv) - xMean) / 2.0;  // delta/2
    xRin += half;
    xRout += half;
    xLout += half;
    xLin += half;
    // Everything that may raise before anything is stored.
    const double pRefLeft = pressureRatio(xRin, g7), pIncRight = pressureRatio(xRout, g7);
    const double pIncLeft = pressureRatio(xLout, g7), pRefRight = pressureRatio(xLin, g7);
    const double pLeft = pressureRatio(power(m.pLeft, inv) + 2.0 * half, g7);
    const double pRight = pressureRatio(power(m.pRight, inv) + 2.0 * half, g7);
    meshReference(s, xRin, xRout, xLout, xLin);
    double xMeanG7 = 0.0, xMeanG5 = 0.0;
    power2(s.xMean, g7, s.wave.g5, xMeanG7, xMeanG5);
    const double density = meshDensity(s, xMeanG5);

    m.pRefLeft = pRefLeft;
    m.pIncRight = pIncRight;
    m.pIncLeft = pIncLeft;
    m.pRefRight = pRefRight;
    m.pLeft = pLeft;
    m.pRight = pRight;
    storeMeshUpdate(m, s, xRin, xRout, xLout, xLin, xMeanG7, density, amplitudes);
}
