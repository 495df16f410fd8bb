#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "numeric/checked_math.h"
#include "numeric/range_array.h"

namespace {

FloatFault faultOf(double (*f)()) {
    try {
        f();
    } catch (const FloatError& e) {
        return e.fault();
    }
    ADD_FAILURE() << "no FloatError";
    return FloatFault::overflow;
}

} // namespace

TEST(PowerRule, Values) {
    struct Case { const char* what; double x, y, expected; };
    const Case cases[] = {
        {"0^0 is 1", 0.0, 0.0, 1.0},
        {"any x^0 is 1", -3.5, 0.0, 1.0},
        {"0^y for y > 0 is 0", 0.0, 2.5, 0.0},
        {"negative base, odd integral exponent", -2.0, 3.0, -8.0},
        {"negative base, negative integral exponent", -2.0, -2.0, 0.25},
        {"integral exponent by multiplication", 1.1, 7.0, 1.9487171000000012},
        {"non-integral exponent", 2.0, 0.5, 1.4142135623730951},
        {"amplitude ratio of 1", 1.0, 1.0 / 7.000000000000001, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(power(c.x, c.y), c.expected);
    }
}

TEST(PowerRule, FaultsBecomeErrors) {
    EXPECT_EQ(faultOf([] { return power(-2.0, 0.5); }), FloatFault::invalidOperation);
    EXPECT_EQ(faultOf([] { return power(0.0, -1.0); }), FloatFault::divisionByZero);
    EXPECT_EQ(faultOf([] { return power(0.0, -0.5); }), FloatFault::divisionByZero);
    EXPECT_EQ(faultOf([] { return power(1e300, 7.0); }), FloatFault::overflow);
    EXPECT_EQ(faultOf([] { return power(1e300, 7.5); }), FloatFault::overflow);
    EXPECT_EQ(faultOf([] { return power(std::numeric_limits<double>::quiet_NaN(), 0.5); }),
              FloatFault::invalidOperation);
}

TEST(PowerRule, TwoExponentsShareTheLogarithm) {
    struct Case { double x, y1, y2; };
    const Case cases[] = {{1.07, 5.000000000000001, 7.000000000000001}, {0.93, 5.0, 7.0}, {0.0, 5.5, 7.5},
                          {2.0, 0.0, 0.5}, {-2.0, 3.0, 5.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        double r1 = 0, r2 = 0;
        power2(c.x, c.y1, c.y2, r1, r2);
        EXPECT_EQ(r1, power(c.x, c.y1));  // bit for bit
        EXPECT_EQ(r2, power(c.x, c.y2));
    }
    double r1 = 0, r2 = 0;
    EXPECT_THROW(power2(-1.1, 5.5, 7.5, r1, r2), FloatError);
}

TEST(CheckedArithmetic, DivisionRootAndStores) {
    EXPECT_EQ(quot(3.0, 2.0), 1.5);
    EXPECT_EQ(root(4.0), 2.0);
    EXPECT_EQ(faultOf([] { return quot(1.0, 0.0); }), FloatFault::divisionByZero);
    EXPECT_EQ(faultOf([] { return quot(0.0, 0.0); }), FloatFault::invalidOperation);
    EXPECT_EQ(faultOf([] { return quot(1e300, 1e-300); }), FloatFault::overflow);
    EXPECT_EQ(faultOf([] { return root(-1.0); }), FloatFault::invalidOperation);
    EXPECT_EQ(faultOf([] { return checked(std::numeric_limits<double>::infinity()); }), FloatFault::overflow);
    // Underflow passes silently.
    EXPECT_EQ(quot(1e-300, 1e300), 0.0);
    try {
        power(-2.0, 0.5);
    } catch (const FloatError& e) {
        EXPECT_STREQ(e.what(),
                     "Operazione in virgola mobile non valida (potenza di una base negativa con esponente non intero).");
    }
}

TEST(RangeArray, ChecksEveryIndex) {
    RangeArray<int, 0, 600> bound;
    bound[0] = 1;
    bound[600] = 2;
    EXPECT_EQ(bound[0] + bound[600], 3);
    EXPECT_THROW(bound[-1], RangeError);
    EXPECT_THROW(bound[601], RangeError);
    const RangeArray<double, 1, 4> v{};
    EXPECT_EQ(v[4], 0.0);  // zero-initialised
    try {
        (void)v[5];
        FAIL();
    } catch (const RangeError& e) {
        EXPECT_STREQ(e.what(), "Indice 5 fuori dall'intervallo ammesso 1..4.");
    }
}

// The range set when the array is made: every index outside it, below or
// above, raises the same RangeError; a last index below the first gives an
// array where every index is out of range.
TEST(RangeVector, ChecksEveryIndexAgainstItsOwnRange) {
    struct Case { int last; std::vector<int> inside, outside; };
    const Case cases[] = {{2000, {1, 1000, 2000}, {0, -1, 2001}}, {1, {1}, {0, 2}}, {0, {}, {0, 1}}, {-33, {}, {1, -33}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        RangeVector<double, 1> v(c.last);
        EXPECT_EQ(v.last(), std::max(c.last, 0));
        for (int i : c.inside) {
            EXPECT_EQ(v[i], 0.0);  // zero-initialised
            v[i] = i;
            EXPECT_EQ(v[i], i);
        }
        for (int i : c.outside) EXPECT_THROW(v[i], RangeError) << i;
    }
    const RangeVector<int, 0> bound(600);
    try {
        (void)bound[601];
        FAIL();
    } catch (const RangeError& e) {
        EXPECT_STREQ(e.what(), "Indice 601 fuori dall'intervallo ammesso 0..600.");
    }
}
