#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "duct/condotto.h"
#include "duct/gas.h"
#include "duct/mesh_update.h"
#include "tests/support/fixtures.h"

namespace {

std::unique_ptr<Tcondotto> airDuct() { return fixtures::straightDuct(1.0); }

} // namespace

TEST(MeshUpdate, AtRestStaysAtRestWithTheComputedAirConstants) {
    auto duct = airDuct();
    Tmesh& m = duct->mesh[1];
    const double mass = m.mass;
    meshUpdate(m, duct->bound[0], duct->bound[1]);
    EXPECT_EQ(m.mass, mass);
    EXPECT_EQ(m.temperature, 293.0);
    EXPECT_EQ(m.purity, 1.0);
    EXPECT_EQ(m.xMean, 1.0);
    EXPECT_EQ(m.pressure, 1.0);
    EXPECT_EQ(m.g7, 7.000000000000001);  // from the stored gamma 1.4
    EXPECT_DOUBLE_EQ(m.aRef, 343.1142666809411);
}

TEST(MeshUpdate, BalancesMassEnergyAndAir) {
    auto duct = airDuct();
    Tmesh& m = duct->mesh[1];
    Tboundary bl{}, br{};
    // Exhaust gas at 773 K enters from the left, air leaves to the right.
    bl.dMass = 2e-7;
    bl.dAirMass = 0.0;
    bl.kinEnergy = 100.0;
    bl.dEnergy = 1133.3333333333333 * 773.0 * bl.dMass;
    br.dMass = 1e-7;
    br.dAirMass = 1e-7;
    br.kinEnergy = 50.0;
    br.dEnergy = 1004.5 * 293.0 * br.dMass;
    m.frictionHeat = 1e-6;
    m.pRefLeft = 1.05;  // a wave coming in at the left end
    m.extraEnergy1 = 5.0;  // cleared before use

    const double m0 = m.mass;
    meshUpdate(m, bl, br);

    const double mass = m0 + 1e-7;
    EXPECT_DOUBLE_EQ(m.mass, mass);
    EXPECT_DOUBLE_EQ(m.kinEnergy, 75.0);  // plain mean, not mass-weighted
    EXPECT_EQ(m.extraEnergy1, 0.0);
    const double e = 1e-6 + bl.dEnergy - br.dEnergy;
    EXPECT_DOUBLE_EQ(m.temperature, (e - mass * 75.0 + 717.5 * m0 * 293.0) / (717.5 * mass));
    EXPECT_DOUBLE_EQ(m.purity, (m0 - 1e-7) / mass);

    // The new purity sets gamma before the waves are converted.
    const GasProperties gas = mixtureLaw(m.purity);
    EXPECT_EQ(m.gamma, gas.gamma);
    EXPECT_LT(m.gamma, 1.4);
    const double g7 = waveConstants(gas.gamma).g7;
    const double xRin = std::pow(1.05, 1.0 / g7);
    EXPECT_DOUBLE_EQ(m.xMean, (xRin + 1.0 - 1.0 + 1.0) / 2.0);
    EXPECT_DOUBLE_EQ(m.tRef, m.temperature / (m.xMean * m.xMean));
    EXPECT_DOUBLE_EQ(m.aRef, std::sqrt(m.gamma * m.gasR * m.tRef));
    EXPECT_DOUBLE_EQ(m.pressure, std::pow(m.xMean, g7));
    EXPECT_DOUBLE_EQ(m.density, m.rhoRef * std::pow(m.xMean, m.g5));
}

TEST(MeshUpdate, AnEmptiedMeshIsADivisionByZero) {
    auto duct = airDuct();
    Tmesh& m = duct->mesh[1];
    Tboundary bl{}, br{};
    br.dMass = m.mass;
    const Tmesh before = m;
    try {
        meshUpdate(m, bl, br);
        FAIL();
    } catch (const FloatError& e) {
        EXPECT_EQ(e.fault(), FloatFault::divisionByZero);
    }
    EXPECT_EQ(m.temperature, before.temperature);  // nothing stored past the fault
}

// Held to its mass: exhaust gas at 773 K has entered and a rightward wave
// arrives, so the waves' pressure (about 1.05^(1/7) averaged) and the
// balances' m R T/V part. The update moves the waves to m R T/V and keeps
// the velocity at each end, g5 aRef (X+ - X-); the plain update on the same
// fluxes keeps the waves' pressure and so a density other than m/V.
TEST(MeshUpdate, MassConsistentUpdateHoldsThePressureOfItsMass) {
    auto duct = airDuct();
    Tmesh& m = duct->mesh[1];
    Tboundary bl{}, br{};
    bl.dMass = 2e-6;
    bl.kinEnergy = 100.0;
    bl.dEnergy = (1133.3333333333333 * 773.0 + 100.0) * bl.dMass;
    br.kinEnergy = 50.0;
    m.pRefLeft = 1.05;
    m.pIncRight = 1.02;
    Tmesh plain = m;
    WaveAmplitudes amplitudes, unused;
    massConsistentUpdate(m, bl, br, amplitudes);
    meshUpdate(plain, bl, br, unused);

    EXPECT_EQ(m.mass, plain.mass);
    EXPECT_EQ(m.temperature, plain.temperature);
    const double pc = m.mass * m.gasR * m.temperature / (m.volume * p0);
    EXPECT_NEAR(m.pressure, pc, 1e-14);
    EXPECT_NEAR(m.density * m.volume, m.mass, 1e-14 * m.mass);
    EXPECT_GT(std::fabs(plain.density * plain.volume / plain.mass - 1.0), 1e-3);
    // One shift of the four amplitude ratios, so the velocity at each end stays.
    auto x = [&](double p) { return std::pow(p, 1.0 / m.g7); };
    EXPECT_NEAR(x(m.pRefLeft) - x(m.pIncLeft), x(plain.pRefLeft) - x(plain.pIncLeft), 1e-14);
    EXPECT_NEAR(x(m.pIncRight) - x(m.pRefRight), x(plain.pIncRight) - x(plain.pRefRight), 1e-14);
    // The next transport takes the shifted ratios.
    EXPECT_TRUE(amplitudes.holds(m));
}
