// Gas properties and wave relations shared by the whole solver.
//
// Pressures are pressure ratios P = p/p0 with p0 = 101325 Pa. A wave of
// pressure ratio P has the amplitude ratio X = P^(1/g7). Purity x is the mass
// fraction of air: 1 is pure air, 0 pure exhaust gas.
#pragma once

#include "numeric/checked_math.h"

constexpr double p0 = 101325.0;           // reference pressure [Pa]
constexpr double ambientTemperature = 293.0;  // still air around the duct by default [K]
constexpr double ambientPressure = 1.0;       // its pressure ratio by default [-]

// Properties of a gas of given purity.
struct GasProperties {
    double gasR;   // gas constant R      [J/(kg K)]
    double cp;     // specific heat at constant pressure [J/(kg K)]
    double cv;     // specific heat at constant volume   [J/(kg K)]
    double gamma;  // cp/cv               [-]
};

// Wave constants, functions of gamma alone.
struct WaveConstants {
    double g4;  // (3 - gamma)/(gamma - 1)
    double g5;  // 2/(gamma - 1)
    double g6;  // (gamma + 1)/(gamma - 1)
    double g7;  // 2 gamma/(gamma - 1)
};

// Mixture law of air (R 287, cp 1004.5, cv 717.5) and exhaust gas
// (R 300, cp 3400/3, cv 2500/3):
//   R  = (1 - x) 300    + x 287
//   cp = (1 - x) 3400/3 + x 1004.5
//   cv = (1 - x) 2500/3 + x 717.5,   gamma = cp/cv
// evaluated in extended precision and rounded once when stored.
GasProperties mixtureLaw(double purity);

// g4..g7 from a stored gamma, evaluated in extended precision. For the gamma
// of air (the double 1.4) they come out one unit in the last place above
// 4, 5, 6 and 7.
WaveConstants waveConstants(double gamma);

// Amplitude ratio of a wave of pressure ratio p:  X = p^(1/g7)
inline double amplitudeRatio(double p, double g7) { return power(p, quot(1.0, g7)); }

// Pressure ratio of a wave of amplitude ratio x:  P = x^g7
inline double pressureRatio(double x, double g7) { return power(x, g7); }

// Isentropic speed of sound of an ideal gas:  a = sqrt(gamma R T)   [m/s]
inline double soundSpeed(double gamma, double gasR /* J/(kg K) */, double t /* K */) {
    return root(gamma * gasR * t);
}

// Reference state of a gas mass: the state after an isentropic change to p0.
struct ReferenceState {
    double tRef;    // [K]
    double aRef;    // [m/s]
    double rhoRef;  // [kg/m3]
};

// Gas at temperature t [K] whose superposition amplitude ratio is x:
//   tRef = t/x^2,  aRef = sqrt(gamma R tRef),  rhoRef = p0/(R tRef)
inline ReferenceState referenceState(double t, double x, double gamma, double gasR) {
    ReferenceState s{};
    s.tRef = quot(t, x * x);
    s.aRef = soundSpeed(gamma, gasR, s.tRef);
    s.rhoRef = quot(p0, gasR * s.tRef);
    return s;
}

// Each of the two equal waves of a gas at rest at the pressure ratio p: the
// superposition Xs = 2 X - 1 is p^(1/g7), so
//   P_wave = ((p^(1/g7) + 1)/2)^g7,
// which is exactly 1 at p = 1.
inline double restWaveRatio(double p, double g7) { return pressureRatio((amplitudeRatio(p, g7) + 1.0) / 2.0, g7); }

// Where the valve end's iterations start from a duct at rest at the
// pressure ratio p (X_r after the duct's construction, both after a rest
// reset):
// the wave sent into mesh 1 equal to the one arriving, X_r = (p^(1/7) + 1)/2,
// and the throat at the duct's pressure, X_t = p^(1/7); both 1 at p = 1.
inline double restEndXRef(double p) { return (amplitudeRatio(p, 7.0) + 1.0) / 2.0; }
inline double restThroatX(double p) { return amplitudeRatio(p, 7.0); }

// Ambient air at P = 1 and 293 K:
//   aRef = sqrt(1.4 287 293) = 343.1142666809411 m/s,  rhoRef = 101325/(287 293) kg/m3
inline const double ambientARef = std::sqrt(1.4 * 287.0 * 293.0);
constexpr double ambientRhoRef = 101325.0 / (287.0 * 293.0);
