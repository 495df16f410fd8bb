#include "numeric/checked_math.h"

#include <string>

void raiseNonFinite(double v, const char* where) {
    raiseFloat(std::isnan(v) ? FloatFault::invalidOperation : FloatFault::overflow, where);
}
