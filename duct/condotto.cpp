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

Tmesh ambientMesh(double diameter, double dx, double pressure, double temperature) {
    Tmesh m{};
    m.diameter = diameter;
    m.area = std::numbers::pi * diameter * diameter / 4.0;  // [m2]
    m.volume = m.area * dx;                                 // [m3]
    // At rest at the pressure ratio P: xMean = P^(1/7) and each of the four
    // waves ((xMean + 1)/2)^7; all 1 at P = 1.
    m.xMean = amplitudeRatio(pressure, 7.0);
    m.pIncLeft = m.pRefLeft = m.pIncRight = m.pRefRight = restWaveRatio(pressure, 7.0);
    m.pLeft = m.pRight = m.pressure = pressure;
    m.purity = 1.0;
    m.temperature = temperature;
    m.tRef = quot(temperature, m.xMean * m.xMean);  // T/xMean^2 [K]
    m.gasR = 287.0;
    m.cp = 1004.5;
    m.cv = 717.5;
    m.gamma = 1.4;
    m.g4 = 4.0;
    m.g5 = 5.0;
    m.g6 = 6.0;
    m.g7 = 7.0;
    m.kinEnergy = 0.0;
    m.aRef = soundSpeed(m.gamma, m.gasR, m.tRef);                          // 343.1142666809411 m/s at 293 K
    m.rhoRef = quot(p0, m.gasR * m.tRef);                                  // 1.2049446433030884 kg/m3 at 293 K
    m.mass = checked(p0 * pressure * m.volume / (m.gasR * m.temperature));  // [kg]
    m.density = checked(m.rhoRef * power(m.xMean, m.g5));                  // rhoRef xMean^5 [kg/m3]
    return m;
}

Tcondotto::~Tcondotto() = default;

Tcondotto::Tcondotto(GeometryTable diameters, GeometryTable positions, int n, double friction_, double targetDx,
                     double ambientPressure_, double ambientTemperature_) {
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
        mesh[i] = ambientMesh(d, dx, ambientPressure_, ambientTemperature_);
    }

    Tboundary& valve = bound[0];
    valve.endARef = 340.0;
    valve.throatVelocity = 0.0;
    // The wave sent into mesh 1 starts as the one arriving from the duct at
    // rest. The throat starts at 1 at any ambient: a scan of ambients from
    // 0.01 to 1000 atm with plenums from 0.001 to 10 times them fails in 5 of
    // 81 runs so, against 15 with the throat started at the ambient
    // (plenums far below an ambient of a few atm, at the first step).
    valve.endXRef = restEndXRef(ambientPressure_);
    valve.throatX = 1.0;
    valve.throatMach = 0.0;
}
