// Floating-point arithmetic that turns the three faults into exceptions.
//
// condotto does not trap in hardware. Instead every operation that can fault
// goes through one of these helpers, which test their operands or result:
//   - quot(a, b):   b = 0 raises divisionByZero (invalidOperation for 0/0);
//   - root(x):      x < 0 raises invalidOperation;
//   - power(x, y):  the power rule below;
//   - checked(v):   a stored value that is not finite raises invalidOperation
//                   (NaN) or overflow (infinity).
// A value that is stored (in the duct, in a solver variable, in the file) is
// always the result of one of them, so no NaN or infinity is ever stored, and
// a guarded evaluation can catch FloatError and keep what it stored before.
// Underflow and inexact results pass silently. The tests are plain compares,
// cheap enough for the mesh loop.
#pragma once

#include <cmath>

#include "numeric/errors.h"
#include "numeric/fast_exp_log.h"

// Raises when v is NaN (invalid operation) or infinite (overflow).
[[noreturn]] void raiseNonFinite(double v, const char* where);

inline double checked(double v, const char* where = "") {
    if (!std::isfinite(v)) [[unlikely]]
        raiseNonFinite(v, where);
    return v;
}

// a / b with b = 0 raised as a division by zero (0/0 as an invalid operation).
inline double quot(double a, double b) {
    if (b == 0.0) [[unlikely]]
        raiseFloat(a == 0.0 || std::isnan(a) ? FloatFault::invalidOperation : FloatFault::divisionByZero,
                   "divisione");
    return checked(a / b, "divisione");
}

// Square root; a negative argument is an invalid operation.
inline double root(double x) {
    if (x < 0.0) [[unlikely]]
        raiseFloat(FloatFault::invalidOperation, "radice quadrata di un numero negativo");
    return checked(std::sqrt(x), "radice quadrata");
}

// x^n for an integral n by repeated squaring; a negative n takes the
// reciprocal, so 0^n with n < 0 is a division by zero.
inline double intPower(double x, long long n) {
    unsigned long long e = n < 0 ? static_cast<unsigned long long>(-n) : static_cast<unsigned long long>(n);
    double result = 1.0;
    double base = x;
    while (e != 0) {
        if (e & 1u) result *= base;
        e >>= 1;
        if (e != 0) base *= base;
    }
    if (n < 0) return quot(1.0, checked(result, "potenza"));
    return checked(result, "potenza");
}

// The power rule of the solver:
//   y = 0            -> 1 (also for x = 0)
//   x = 1, finite y  -> 1
//   x = 0, y > 0     -> 0
//   integral y       -> repeated multiplication, so negative bases work (u^3 keeps the sign of u)
//   otherwise        -> x^y = exp(y ln x); x < 0 is an invalid operation, x = 0 with y < 0 a
//                       division by zero. fastPow (fast_exp_log.h) computes it inline, within
//                       0.6 units in the last place for |y| <= 16 (0.53 measured on the solver's
//                       ratios and exponents).
// Whether y is a whole number of at most 2^20 in magnitude (a conversion to
// integer and back, cheaper than std::trunc on the base instruction set).
inline bool isSmallIntegral(double y) {
    return std::fabs(y) <= 1048576.0 && static_cast<double>(static_cast<long long>(y)) == y;
}

// The rule above for every input but a positive base other than 1 with a
// non-integral exponent.
double powerOfSpecialCase(double x, double y);

inline double power(double x, double y) {
    // The solver's case first, with three tests; a non-integral y is not 0.
    if (x > 0.0 && x != 1.0 && !isSmallIntegral(y)) [[likely]]
        return checked(fastPow(x, y), "potenza");
    return powerOfSpecialCase(x, y);
}

// x^y1 and x^y2 with one logarithm: the same two values as power(x, y1) and
// power(x, y2), for the places that raise one base to both g5 and g7.
inline void power2(double x, double y1, double y2, double& r1, double& r2) {
    const bool plain = x > 0.0 && x != 1.0 && !isSmallIntegral(y1) && !isSmallIntegral(y2);
    if (!plain) {
        r1 = power(x, y1);
        r2 = power(x, y2);
        return;
    }
    fastPow2(x, y1, y2, r1, r2);
    checked(r1, "potenza");
    checked(r2, "potenza");
}

