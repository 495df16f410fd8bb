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
