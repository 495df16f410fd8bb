#include "run/plenum.h"

#include <charconv>
#include <numbers>
#include <string>

#include "duct/gas.h"
#include "numeric/errors.h"
#include "numeric/translation.h"

namespace {
constexpr double plenumStartTemperature = 773.0;  // [K]
constexpr int openingSteps = 150;                  // the area grows while k < 150
constexpr int holdSteps = 50;                      // closing begins after step 200
constexpr double areaFactor = 0.7;                 // on the duct cross-section
constexpr double largestValveArea = 0.025 * 0.025 * std::numbers::pi / 4.0;  // 0.0004908738521234052 m2
// A value with up to the given significant digits, point decimal.
std::string number(double v, int digits) {
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::general, digits).ptr;
    return std::string(text, end);
}

// The explicit balance takes a whole step's transfer out of the plenum at
// once. When the plenum is small for the valve's flow over one step, it is
// emptied past zero (or its energy is) and the next step would start from a
// state with no physical meaning: the run stops here, naming the volume.
[[noreturn]] void refuseState(const Plenum& pl, const char* pattern, double value) {
    throw CondottoError(fillText(coreText("calcolo", pattern), {number(pl.volume * 1000.0, 15), number(value, 4)}));
}

} // namespace

Plenum startPlenum(int gasFlag, double v, double p) {
    const bool air = gasFlag != 0;
    Plenum pl{};
    pl.purity = air ? 1.0 : 0.0;
    pl.gasR = air ? 287.0 : 300.0;
    pl.cv = mixtureLaw(pl.purity).cv;  // 717.5 or 2500/3
    pl.pressure = p;
    pl.temperature = plenumStartTemperature;
    pl.volume = v;
    pl.mass = quot((p * p0) * v, pl.gasR * plenumStartTemperature);
    return pl;
}

void plenumBalance(Plenum& pl, double dM, double dMa, double dE) {
    const double mass = checked(pl.mass - dM);
    if (!(mass > 0.0))
        refuseState(pl, CORE_TEXT_NOOP("calcolo", "Il plenum di %1 l è troppo piccolo per il passo di calcolo: la "
                                                  "sua massa diventerebbe %2 kg"),
                    mass);
    const double temperature = quot(quot(pl.mass * pl.cv * pl.temperature - dE, mass), pl.cv);
    if (!(temperature > 0.0))
        refuseState(pl, CORE_TEXT_NOOP("calcolo", "Il plenum di %1 l è troppo piccolo per il passo di calcolo: la "
                                                  "sua temperatura diventerebbe %2 K"),
                    temperature);
    const double pressurePa = quot(mass * pl.gasR * temperature, pl.volume);
    if (!(pressurePa > 0.0))
        refuseState(pl, CORE_TEXT_NOOP("calcolo", "Il plenum di %1 l è troppo piccolo per il passo di calcolo: la "
                                                  "sua pressione diventerebbe %2 atm"),
                    pressurePa / p0);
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
