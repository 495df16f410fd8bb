// The wall-friction correction of one mesh, on the waves its transport hands over.
#include <gtest/gtest.h>

#include <cmath>

#include "duct/friction.h"
#include "duct/gas.h"
#include "duct/wave_transport.h"
#include "numeric/errors.h"
#include "tests/support/fixtures.h"

namespace {

constexpr double dt = 1.0 / 36000.0;  // [s]
constexpr double dx = 1.0 / 33.0;     // 1 m in 33 meshes [m]

using fixtures::wideAirMesh;  // air at the reference state, 0.05 m, given wave fields

} // namespace

TEST(FrictionCorrection, LossAndHeatOnTheTransportedPair) {
    Tmesh m = wideAirMesh(1.1, 1, 1, 1.05);
    double a = 1, b = 1;
    waveTransport(m, dx, dt, a, b);  // case 4: A = 1.00438746020, B = 1.00219018058

    frictionCorrection(m, a, b, 0.006, dt);
    EXPECT_NEAR(m.pIncRight, 1.03111923579, 1e-11);
    EXPECT_NEAR(m.pIncLeft, 1.01543256095, 1e-11);
    EXPECT_NEAR(m.frictionHeat, 1.09127564e-8, 1e-16);  // [J], with u = 3.76958993 m/s

    // Without friction the superposition is only split again: the waves come back.
    Tmesh free = m;
    frictionCorrection(free, a, b, 0.0, dt);
    EXPECT_NEAR(free.pIncRight, std::pow(a, 7.0), 1e-14);
    EXPECT_NEAR(free.pIncLeft, std::pow(b, 7.0), 1e-14);
    EXPECT_EQ(free.frictionHeat, 0.0);

    // The loss lowers both waves' superposition and slows the flow, in either
    // direction: the mirrored pair gives the mirrored waves and the same heat.
    EXPECT_LT(m.pIncRight, free.pIncRight);
    Tmesh mirrored = m;
    frictionCorrection(mirrored, b, a, 0.006, dt);
    EXPECT_NEAR(mirrored.pIncRight, m.pIncLeft, 1e-13);
    EXPECT_NEAR(mirrored.pIncLeft, m.pIncRight, 1e-13);
    EXPECT_NEAR(mirrored.frictionHeat, m.frictionHeat, 1e-20);
}

TEST(FrictionCorrection, ShortcutBelowOneEMinusEleven) {
    const double a = 1.02;
    struct Case { const char* what; double b; bool shortcut; };
    const Case cases[] = {
        {"equal", a, true},
        {"just below, B < A", a - 0.9e-11, true},
        {"just below, B > A", a + 0.9e-11, true},
        {"just above, B < A", a - 1.1e-11, false},
        {"just above, B > A", a + 1.1e-11, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tmesh m = wideAirMesh();
        m.frictionHeat = 5.0;  // left by the previous step [J]
        frictionCorrection(m, a, c.b, 0.006, dt);
        if (c.shortcut) {
            EXPECT_DOUBLE_EQ(m.pIncRight, std::pow(a, 7.0));
            EXPECT_EQ(m.pIncLeft, m.pIncRight);
            EXPECT_EQ(m.frictionHeat, 0.0);
        } else {
            EXPECT_NE(m.pIncLeft, m.pIncRight);
            EXPECT_GT(m.frictionHeat, 0.0);
            EXPECT_LT(m.frictionHeat, 1e-30);  // u of about 2e-8 m/s
        }
    }
}

TEST(FrictionCorrection, LossAbovePressureRaisesAndWritesNothing) {
    Tmesh m = wideAirMesh();
    m.pIncRight = 0.5;
    m.pIncLeft = 0.25;
    m.frictionHeat = 5.0;
    // f = 1e6: the loss exceeds the pressure, (p'/p0)^(1/g7) of a negative p'.
    EXPECT_THROW(frictionCorrection(m, 1.2, 0.9, 1e6, dt), FloatError);
    EXPECT_EQ(m.pIncRight, 0.5);
    EXPECT_EQ(m.pIncLeft, 0.25);
    EXPECT_EQ(m.frictionHeat, 5.0);
}
