#include "numeric/checked_math.h"

#include <string>

void raiseNonFinite(double v, const char* where) {
    raiseFloat(std::isnan(v) ? FloatFault::invalidOperation : FloatFault::overflow, where);
}

double powerOfSpecialCase(double x, double y) {
    if (y == 0.0) return 1.0;
    // 1^y = 1: the ratio of a wave-free mesh end, common while a pulse has not arrived.
    if (x == 1.0 && std::isfinite(y)) return 1.0;
    if (x == 0.0 && y > 0.0) return 0.0;
    if (isSmallIntegral(y)) return intPower(x, static_cast<long long>(y));
    if (x < 0.0) [[unlikely]]
        raiseFloat(FloatFault::invalidOperation, "potenza di una base negativa con esponente non intero");
    if (x == 0.0) [[unlikely]]
        raiseFloat(FloatFault::divisionByZero, "potenza di zero con esponente negativo");
    return checked(fastPow(x, y), "potenza");
}
