#include "duct/gas.h"

namespace {

// The thirds as the extended-precision constants nearest to them.
constexpr long double exhaustCp = 3400.0L / 3.0L;  // 1133.3333333333333333 J/(kg K)
constexpr long double exhaustCv = 2500.0L / 3.0L;  //  833.33333333333333333 J/(kg K)

constexpr GasProperties mix(long double x) {
    const long double r = (1.0L - x) * 300.0L + x * 287.0L;
    const long double cp = (1.0L - x) * exhaustCp + x * 1004.5L;
    const long double cv = (1.0L - x) * exhaustCv + x * 717.5L;
    return GasProperties{static_cast<double>(r), static_cast<double>(cp), static_cast<double>(cv),
                         static_cast<double>(cp / cv)};
}

// The two pure gases, which nearly every mesh holds, are folded at compile time.
constexpr GasProperties pureAir = mix(1.0L);
constexpr GasProperties pureExhaust = mix(0.0L);

constexpr WaveConstants waves(long double g) {
    const long double gm1 = g - 1.0L;
    return WaveConstants{static_cast<double>((3.0L - g) / gm1), static_cast<double>(2.0L / gm1),
                         static_cast<double>((g + 1.0L) / gm1), static_cast<double>(2.0L * g / gm1)};
}

constexpr WaveConstants airWaves = waves(pureAir.gamma);
constexpr WaveConstants exhaustWaves = waves(pureExhaust.gamma);

} // namespace

GasProperties mixtureLaw(double purity) {
    if (purity == 1.0) return pureAir;
    if (purity == 0.0) return pureExhaust;
    checked(purity, "purezza");
    return mix(purity);
}

WaveConstants waveConstants(double gamma) {
    if (gamma == pureAir.gamma) return airWaves;
    if (gamma == pureExhaust.gamma) return exhaustWaves;
    if (gamma == 1.0) [[unlikely]]
        raiseFloat(FloatFault::divisionByZero, "costanti d'onda con gamma = 1");
    const WaveConstants w = waves(checked(gamma, "gamma"));
    checked(w.g4, "g4");
    checked(w.g5, "g5");
    checked(w.g6, "g6");
    checked(w.g7, "g7");
    return w;
}
