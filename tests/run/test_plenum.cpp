#include <gtest/gtest.h>

#include <cmath>

#include <string>

#include "numeric/errors.h"
#include "run/plenum.h"

TEST(Plenum, StartsAt773K) {
    const Plenum air = startPlenum(1, 0.000912, 2.0);
    EXPECT_DOUBLE_EQ(air.mass, 2.0 * 101325.0 * 0.000912 / (287.0 * 773.0));  // about 0.00083307 kg
    EXPECT_NEAR(air.mass, 0.00083307, 1e-8);
    EXPECT_EQ(air.cv, 717.5);
    const Plenum exhaust = startPlenum(0, 0.000912, 2.0);
    EXPECT_EQ(exhaust.purity, 0.0);
    EXPECT_EQ(exhaust.gasR, 300.0);
    EXPECT_EQ(exhaust.cv, 833.3333333333334);
}

TEST(Plenum, BalanceKeepsTheGasLaw) {
    Plenum pl = startPlenum(1, 0.001, 2.0);
    const double m0 = pl.mass;
    // Air at 773 K leaves with its enthalpy cp T: the rest expands isentropically.
    const double dM = 1e-6;
    plenumBalance(pl, dM, dM, 1004.5 * 773.0 * dM);
    EXPECT_DOUBLE_EQ(pl.mass, m0 - dM);
    EXPECT_DOUBLE_EQ(pl.pressure * 101325.0 * pl.volume, pl.mass * 287.0 * pl.temperature);
    EXPECT_LT(pl.temperature, 773.0);
    EXPECT_EQ(pl.purity, 1.0);
    // Exhaust gas flowing back into an air plenum lowers its purity and R.
    plenumBalance(pl, -1e-6, 0.0, -1133.0 * 700.0 * 1e-6);
    EXPECT_LT(pl.purity, 1.0);
    EXPECT_GT(pl.gasR, 287.0);
}

// A step that would leave the plenum with no mass, no energy or no pressure
// stops the run with the volume (in litres) and the value named; the plenum
// keeps the state before the step.
TEST(Plenum, BalanceRefusesAStateThatWouldNotStayPositive) {
    struct Case {
        const char* what;
        Plenum start;
        double dM, dE;  // [kg], [J]
        const char* message;
    };
    const Plenum small = startPlenum(1, 1.5e-6, 2.0);  // 0.0015 l, about 1.37e-6 kg
    Plenum vast = small;                               // 1e33 l: m R T/V underflows to 0 Pa
    vast.volume = 1e30;
    vast.mass = 1e-300;
    const Case cases[] = {
        {"more mass leaves than there is", small, 2e-6, 0.0,
         "Il plenum di 0.0015 l è troppo piccolo per il passo di calcolo: la sua massa diventerebbe -6.298e-07 kg"},
        {"the whole mass leaves", small, small.mass, 0.0, "la sua massa diventerebbe 0 kg"},
        {"more energy leaves than there is", small, 1e-7, 1.0,
         "Il plenum di 0.0015 l è troppo piccolo per il passo di calcolo: la sua temperatura diventerebbe -263.4 K"},
        {"a pressure that underflows to 0", vast, 0.0, 0.0, "la sua pressione diventerebbe 0 atm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Plenum pl = c.start;
        try {
            plenumBalance(pl, c.dM, c.dM, c.dE);
            FAIL() << "balanced";
        } catch (const CondottoError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(pl.mass, c.start.mass);
        EXPECT_EQ(pl.temperature, c.start.temperature);
        EXPECT_EQ(pl.pressure, c.start.pressure);
    }
}

TEST(ValveSchedule, OpensHoldsAndCloses) {
    const double step = valveAreaStep(0.025);
    EXPECT_DOUBLE_EQ(step, 0.7 * M_PI * 0.025 * 0.025 / 4.0 / 150.0);
    double a = 0.0;
    for (int k = 1; k <= 2500; ++k) {
        a = valveAreaOfStep(k, a, step);
        if (k == 149) {
            EXPECT_EQ(a, 0.0003413209518431419);
        }
        if (k == 200) {
            EXPECT_EQ(a, 0.0003413209518431419);
        }
        if (k >= 350) {
            ASSERT_EQ(a, 0.0) << k;
        }
    }
    // A wide duct is held at the largest area pi 0.025^2/4.
    const double wide = valveAreaStep(0.05);
    a = 0.0;
    for (int k = 1; k <= 149; ++k) a = valveAreaOfStep(k, a, wide);
    EXPECT_EQ(a, 0.0004908738521234052);
}
