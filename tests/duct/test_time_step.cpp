#include <gtest/gtest.h>

#include <memory>

#include "duct/condotto.h"
#include "duct/time_step.h"
#include "tests/support/fixtures.h"

namespace {

using fixtures::straightDuct;

constexpr double dt = 1.0 / 36000.0;

// One step behind a valve of the given area [m2] to a plenum (pressure
// ratio, temperature [K], purity), open at the other end; what crossed the valve.
EndTransfer valveStep(Tcondotto& duct, double pressure, double temperature, double purity, double area) {
    return timeStep(duct, ValveToPlenum{pressure, temperature, purity, area}, OpenEnd{}, dt).left;
}

} // namespace

TEST(TimeStep, ADuctAtRestBehindAClosedValveStaysAtRest) {
    auto duct = straightDuct(1.0);
    const double mass = duct->mesh[5].mass;
    for (int k = 0; k < 50; ++k) {
        const EndTransfers t = timeStep(*duct, ValveToPlenum{2.0, 773.0, 1.0, 0.0}, OpenEnd{}, dt);
        for (const EndTransfer& e : {t.left, t.right}) {
            ASSERT_EQ(e.mass, 0.0);
            ASSERT_EQ(e.airMass, 0.0);
            ASSERT_EQ(e.energy, 0.0);
        }
    }
    for (int i = 1; i <= duct->nMesh; ++i) {
        SCOPED_TRACE(i);
        const Tmesh& m = duct->mesh[i];
        EXPECT_EQ(m.mass, mass);
        EXPECT_DOUBLE_EQ(m.temperature, 293.0);
        EXPECT_EQ(m.purity, 1.0);
        for (double w : {m.pIncLeft, m.pRefLeft, m.pIncRight, m.pRefRight, m.pLeft, m.pRight}) EXPECT_EQ(w, 1.0);
    }
    EXPECT_EQ(duct->valveArea, 0.0);
}

TEST(TimeStep, ValveThresholdAndFirstInflow) {
    // Exactly 1e-10 m2 opens the valve: plenum and duct at rest meet the rest rule.
    auto rest = straightDuct(1.0);
    EXPECT_EQ(valveStep(*rest, 1.0, 293.0, 1.0, 1e-10).mass, 0.0);
    EXPECT_EQ(rest->bound[0].endARef, 500.0);
    EXPECT_EQ(rest->valveArea, 1e-10);
    auto shut = straightDuct(1.0);
    valveStep(*shut, 1.0, 293.0, 1.0, 0.99e-10);
    EXPECT_EQ(shut->bound[0].endARef, 340.0);

    // A plenum at 2 bar pushes gas into mesh 1, counted there in the same step.
    auto duct = straightDuct(1.0);
    const double m1 = duct->mesh[1].mass;
    const EndTransfer valve = valveStep(*duct, 2.0, 773.0, 0.0, 2.2907446e-6);
    EXPECT_GT(valve.mass, 0.0);
    EXPECT_EQ(valve.airMass, 0.0);  // exhaust gas carries no air
    EXPECT_EQ(valve.mass, duct->bound[0].dMass);
    EXPECT_EQ(valve.energy, duct->bound[0].dEnergy);
    EXPECT_DOUBLE_EQ(duct->mesh[1].mass, m1 + valve.mass - duct->bound[1].dMass);
    EXPECT_LT(duct->mesh[1].purity, 1.0);
    EXPECT_GT(duct->mesh[1].pLeft, 1.0);
}

TEST(TimeStep, OneMeshAndNoMesh) {
    auto one = straightDuct(0.03);
    ASSERT_EQ(one->nMesh, 1);
    for (int k = 0; k < 20; ++k) valveStep(*one, 2.0, 773.0, 1.0, 1e-5);
    EXPECT_GT(one->mesh[1].mass, 0.0);

    auto none = straightDuct(-1.0);  // negative length: no meshes
    EXPECT_THROW(valveStep(*none, 2.0, 773.0, 1.0, 0.0), RangeError);
}
