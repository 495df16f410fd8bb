#include "duct/condotto.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "duct/gas.h"
#include "duct/step_work.h"
#include "numeric/translation.h"

int meshCount(double l, double targetDx) {
    const long double q = std::trunc(static_cast<long double>(l) / static_cast<long double>(targetDx));
    if (!(q >= std::numeric_limits<int>::min() && q <= std::numeric_limits<int>::max()))
        throw RangeError(fillText(
            coreText("condotto", "Il numero di mesh del condotto (lunghezza %1 m) non rientra in un intero a 32 bit."),
            {std::to_string(l)}));
    return static_cast<int>(q);
}

void setGasOfPurity(Tmesh& m, double purity) {
    const GasProperties gas = mixtureLaw(purity);
    m.gasR = gas.gasR;
    m.cp = gas.cp;
    m.cv = gas.cv;
    m.gamma = gas.gamma;
    const WaveConstants w = waveConstants(m.gamma);
    m.g4 = w.g4;
    m.g7 = w.g7;
    m.g5 = w.g5;
    m.g6 = w.g6;
}

Tmesh ambientMesh(double diameter, double dx) {
    Tmesh m{};
    m.diameter = diameter;
    m.area = std::numbers::pi * diameter * diameter / 4.0;  // [m2]
    m.volume = m.area * dx;                                 // [m3]
    m.pIncLeft = m.pRefLeft = m.pIncRight = m.pRefRight = 1.0;
    m.pLeft = m.pRight = m.pressure = m.purity = m.xMean = 1.0;
    m.temperature = m.tRef = ambientTemperature;
    m.gasR = 287.0;
    m.cp = 1004.5;
    m.cv = 717.5;
    m.gamma = 1.4;
    m.g4 = 4.0;
    m.g5 = 5.0;
    m.g6 = 6.0;
    m.g7 = 7.0;
    m.kinEnergy = 0.0;
    m.aRef = soundSpeed(m.gamma, m.gasR, m.temperature);       // 343.1142666809411 m/s
    m.rhoRef = quot(p0, m.gasR * m.tRef);                      // 1.2049446433030884 kg/m3
    m.mass = checked(p0 * m.volume / (m.gasR * m.temperature));  // [kg]
    m.density = m.rhoRef;
    return m;
}

Tcondotto::~Tcondotto() = default;

Tcondotto::Tcondotto(GeometryTable diameters, GeometryTable positions, int n, double friction_, double targetDx) {
    if (n < 1 || n > maxTablePoints) raiseRange(n, 1, maxTablePoints);
    const double length = positions[n];  // [m]
    friction = friction_;
    nMesh = meshCount(length, targetDx);
    if (nMesh > maxMeshes) raiseRange(nMesh, 1, maxMeshes);
    dx = quot(length, nMesh);
    // All storage of the run, once: meshes 1..N, boundaries 0..N (boundary
    // 0 alone for a count below 1), the working space of the passes.
    mesh = RangeVector<Tmesh, 1>(nMesh);
    bound = RangeVector<Tboundary, 0>(nMesh < 0 ? 0 : nMesh);
    amplitudes = RangeVector<WaveAmplitudes, 1>(nMesh);
    work = std::make_unique<StepWork>(nMesh);

    // Mesh centres by repeated addition of dx; the segment cursor j and its
    // end xHi persist from mesh to mesh.
    int j = 0;
    double xHi = 0.0, xLo = 0.0, dLo = 0.0, dHi = 0.0;
    double xc = 0.0;
    for (int i = 1; i <= nMesh; ++i) {
        xc = i == 1 ? dx / 2.0 : xc + dx;
        if (xc > xHi) {
            do {
                ++j;
                dLo = diameters[j];
                dHi = diameters[j + 1];
                xLo = positions[j];
                xHi = positions[j + 1];
            } while (!(xHi >= xc));
        }
        // Linear interpolation of the diameter along the segment [m].
        const double d = checked(dLo + quot((xc - xLo) * (dHi - dLo), xHi - xLo));
        mesh[i] = ambientMesh(d, dx);
    }

    Tboundary& valve = bound[0];
    valve.endARef = 340.0;
    valve.throatVelocity = 0.0;
    valve.endXRef = 1.0;
    valve.throatX = 1.0;
    valve.throatMach = 0.0;
}
