// The wall-friction correction of one mesh, on the waves its transport hands over.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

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

// The wall-shear form against the wall's own balances, for a mesh of air
// (d 25 mm, dx 30 mm) with a flow either way: the momentum the gas loses is
// the shear tau = f rho u^2/2 over the wall area pi d dx (to the implicit
// step's 2 f |u| dt/d, up to 3e-3 here); the wall does no work,
// so rho u^2/2 + p/(gamma - 1) of the mesh stays as it was and no heat is
// handed to the mesh update. Today's form loses the pressure instead and
// hands on a heat 4 dx/d times below the shear's work.
TEST(WallShearCorrection, LosesTheShearsMomentumAndKeepsTheEnergy) {
    constexpr double f = 0.005, dt = 1.0 / 36000.0;
    struct Case {
        double a, b;
    };
    for (const Case c : {Case{1.03, 0.99}, Case{0.99, 1.03}, Case{1.1, 0.95}}) {
        SCOPED_TRACE(c.a);
        Tmesh m = ambientMesh(0.025, 0.03);
        const double s = c.a + c.b - 1.0;
        const double rho = m.rhoRef * std::pow(s, 5.0), p = p0 * std::pow(s, 7.0);
        const double u = 5.0 * m.aRef * (c.a - c.b);
        wallShearCorrection(m, c.a, c.b, f, dt);
        const double a2 = std::pow(m.pIncRight, 1.0 / m.g7), b2 = std::pow(m.pIncLeft, 1.0 / m.g7);
        const double u2 = m.g5 * m.aRef * (a2 - b2), p2 = p0 * std::pow(a2 + b2 - 1.0, m.g7);
        const double tau = f * rho * u * u / 2.0;                  // [Pa]
        const double shearImpulse = tau * std::numbers::pi * 0.025 * 0.03 * dt;  // [N s]
        EXPECT_NEAR(rho * m.area * 0.03 * (u - u2), std::copysign(shearImpulse, u), 5e-3 * shearImpulse);
        // At constant density (the superposition's density changes with p,
        // by (dp/p)/gamma ~ 1e-5, far below what is compared).
        const double energy = rho * u * u / 2.0 + p / (m.gamma - 1.0);
        const double energy2 = rho * u2 * u2 / 2.0 + p2 / (m.gamma - 1.0);
        EXPECT_NEAR(energy2, energy, 1e-12 * energy);
        EXPECT_EQ(m.frictionHeat, 0.0);
        EXPECT_GT(p2, p);
    }
}

// The implicit step slows any flow without turning it: a friction of 0.1 at
// Mach 0.9 in a mesh of 1 mm bore loses more than u within an explicit step.
TEST(WallShearCorrection, NeverTurnsTheFlow) {
    Tmesh m = ambientMesh(0.001, 0.03);
    const double a = 1.09, b = 0.91;  // u = 5 aRef 0.18, some 0.9 of the speed of sound
    const double u = 5.0 * m.aRef * (a - b);
    ASSERT_GT(2.0 * 0.1 * u * 1e-4 / 0.001, 1.0);
    wallShearCorrection(m, a, b, 0.1, 1e-4);
    const double u2 = 5.0 * m.aRef * (std::pow(m.pIncRight, 1.0 / 7.0) - std::pow(m.pIncLeft, 1.0 / 7.0));
    EXPECT_GT(u2, 0.0);
    EXPECT_LT(u2, u);
}
