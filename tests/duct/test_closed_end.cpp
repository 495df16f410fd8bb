// The closed end: a weak wave comes back from it unchanged, and its excess
// pressure doubles at the wall.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "duct/closed_end.h"
#include "duct/condotto.h"
#include "duct/end_condition.h"
#include "duct/gas.h"
#include "duct/time_step.h"
#include "tests/support/fixtures.h"

namespace {

constexpr double dt = 1.0 / 36000.0;  // [s]

// A frictionless 25 mm duct of length l [m] in meshes of 0.03 m, air at rest at 1 atm and 293 K.
std::unique_ptr<Tcondotto> straightDuct(double l) {
    GeometryTable diameters, positions;
    positions[1] = 0.0;
    positions[2] = l;
    diameters[1] = diameters[2] = 0.025;
    return std::make_unique<Tcondotto>(diameters, positions, 2, 0.0, 0.03);
}

} // namespace

TEST(ClosedEnd, SendsTheWaveBackUnchanged) {
    struct Case {
        const char* what;
        Tmesh mesh;
        double pInc, pLeft;  // [-]
    };
    // Air (g7 = 7): (2 1.1^(1/7) - 1)^7 and (2 0.9^(1/7) - 1)^7.
    const Case cases[] = {
        {"compression wave in air", fixtures::airMesh(), 1.1, 1.2084518},
        {"expansion wave in air", fixtures::airMesh(), 0.9, 0.8086969},
        // Exhaust gas: its own g7 converts.
        {"compression wave in exhaust gas", fixtures::exhaustMesh(), 1.1,
         std::pow(2.0 * std::pow(1.1, 1.0 / fixtures::exhaustMesh().g7) - 1.0, fixtures::exhaustMesh().g7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tmesh m = c.mesh;
        m.pIncLeft = c.pInc;
        Tboundary b = fixtures::valveEndAsBuilt(1.01);
        b.dMass = b.dEnergy = b.dAirMass = b.kinEnergy = 7.0;
        b.throatMach = 0.3;
        closedEnd(m, b);
        EXPECT_EQ(m.pRefLeft, c.pInc);
        EXPECT_NEAR(m.pLeft, c.pLeft, 1e-7);
        EXPECT_EQ(b.dMass, 0.0);
        EXPECT_EQ(b.dEnergy, 0.0);
        EXPECT_EQ(b.dAirMass, 0.0);
        EXPECT_EQ(b.kinEnergy, 0.0);
        EXPECT_EQ(b.endXRef, 1.01);  // no valve here: its fields are left alone
        EXPECT_EQ(b.throatMach, 0.3);
    }
}

// A step of 1.02 atm enters a duct of air at rest at 1 atm through an open end
// whose ambient is at 1.02 atm (and at 293 1.02^(2/7) K, the isentropic
// temperature, so that no entropy front follows the wave) and runs to the
// closed end. At the wall the excess pressure doubles. The exact isentropic
// value is (2 X - 1)^7 - 1 = 0.040342 with X = 1.02^(1/7), 0.86 % above
// 2 dp = 0.04 (the second-order term 3 dp/7 of the expansion of the power):
// the doubling is held to 1 % (the 0.86 % and a margin). The scheme smears the
// front but the plateau behind it is exact: the wall's plateau is held to
// 1e-4 of the exact value (it comes within 1e-7 of it). Sampled at
// 2 L/a, after the front reflected and before the expansion that the open end
// sends back after it reaches the wall. Either side, the duct the other way
// round.
TEST(ClosedEnd, DoublesTheExcessPressureOfAWeakWave) {
    constexpr double l = 2.0;                              // [m]
    constexpr double dp = 0.02;                            // incident excess pressure [atm]
    const double x = std::pow(1.0 + dp, 1.0 / 7.0);
    const double exact = std::pow(2.0 * x - 1.0, 7.0) - 1.0;  // [atm]
    const OpenEnd source{1.0 + dp, 293.0 * x * x};
    const int steps = static_cast<int>(std::lround(2.0 * l / ambientARef / dt));
    for (const bool closedRight : {true, false}) {
        SCOPED_TRACE(closedRight ? "closed right" : "closed left");
        auto duct = straightDuct(l);
        for (int k = 1; k <= steps; ++k) {
            if (closedRight)
                timeStep(*duct, source, ClosedEnd{}, dt);
            else
                timeStep(*duct, ClosedEnd{}, source, dt);
        }
        const Tmesh& wall = closedRight ? duct->mesh[duct->nMesh] : duct->mesh[1];
        const double excess = (closedRight ? wall.pRight : wall.pLeft) - 1.0;
        EXPECT_NEAR(excess / dp, 2.0, 0.02);
        EXPECT_NEAR(excess, exact, 1e-4 * exact);
        EXPECT_NEAR(wall.pressure - 1.0, exact, 1e-4 * exact);  // the mesh at the wall is at the plateau
    }
}
