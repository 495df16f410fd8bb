#include "run/plenum.h"

#include <numbers>

#include "duct/gas.h"

namespace {
constexpr double plenumStartTemperature = 773.0;  // [K]
constexpr int openingSteps = 150;                  // the area grows while k < 150
constexpr int holdSteps = 50;                      // closing begins after step 200
constexpr double areaFactor = 0.7;                 // on the duct cross-section
constexpr double largestValveArea = 0.025 * 0.025 * std::numbers::pi / 4.0;  // 0.0004908738521234052 m2
} // namespace

Plenum startPlenum(int gasFlag, double v, double p) { return startPlenum(gasFlag, v, p, plenumStartTemperature); }

Plenum startPlenum(int gasFlag, double v, double p, double t) {
    const bool air = gasFlag != 0;
    Plenum pl{};
    pl.purity = air ? 1.0 : 0.0;
    pl.gasR = air ? 287.0 : 300.0;
    pl.cv = mixtureLaw(pl.purity).cv;  // 717.5 or 2500/3
    pl.pressure = p;
    pl.temperature = t;
    pl.volume = v;
    pl.mass = quot((p * p0) * v, pl.gasR * t);
    return pl;
}

void plenumBalance(Plenum& pl, double dM, double dMa, double dE) {
    const double mass = checked(pl.mass - dM);
    const double temperature = quot(quot(pl.mass * pl.cv * pl.temperature - dE, mass), pl.cv);
    const double pressurePa = quot(mass * pl.gasR * temperature, pl.volume);
    const double purity = quot(pl.mass * pl.purity - dMa, mass);
    // The mixture law's cv equals R/(gamma - 1) of the same purity.
    const GasProperties gas = mixtureLaw(purity);

    pl.temperature = temperature;
    pl.mass = mass;
    pl.pressure = pressurePa / p0;
    pl.purity = purity;
    pl.gasR = gas.gasR;
    pl.cv = gas.cv;
}

double valveAreaOfStep(int k, double area, double areaStep) {
    if (k < openingSteps) area += areaStep;
    if (k > openingSteps + holdSteps) area -= areaStep;
    if (!(area >= 0.0)) area = 0.0;
    if (area > largestValveArea) area = largestValveArea;
    return area;
}

double valveAreaStep(double d) { return d * d * std::numbers::pi / 4.0 * areaFactor / openingSteps; }
