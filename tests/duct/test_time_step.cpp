#include <gtest/gtest.h>

#include <memory>

#include "duct/condotto.h"
#include "duct/time_step.h"
#include "tests/support/fixtures.h"

namespace {

using fixtures::straightDuct;

constexpr double dt = 1.0 / 36000.0;

} // namespace

TEST(TimeStep, ADuctAtRestBehindAClosedValveStaysAtRest) {
    auto duct = straightDuct(1.0);
    const double mass = duct->mesh[5].mass;
    for (int k = 0; k < 50; ++k) {
        double dM = -1, dMa = -1, dE = -1;
        timeStep(*duct, dM, dMa, 2.0, 773.0, 1.0, 0.0, dt, dE);
        ASSERT_EQ(dM, 0.0);
        ASSERT_EQ(dMa, 0.0);
        ASSERT_EQ(dE, 0.0);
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
    double dM, dMa, dE;
    timeStep(*rest, dM, dMa, 1.0, 293.0, 1.0, 1e-10, dt, dE);
    EXPECT_EQ(rest->bound[0].endARef, 500.0);
    EXPECT_EQ(dM, 0.0);
    auto shut = straightDuct(1.0);
    timeStep(*shut, dM, dMa, 1.0, 293.0, 1.0, 0.99e-10, dt, dE);
    EXPECT_EQ(shut->bound[0].endARef, 340.0);

    // A plenum at 2 bar pushes gas into mesh 1, counted there in the same step.
    auto duct = straightDuct(1.0);
    const double m1 = duct->mesh[1].mass;
    timeStep(*duct, dM, dMa, 2.0, 773.0, 0.0, 2.2907446e-6, dt, dE);
    EXPECT_GT(dM, 0.0);
    EXPECT_EQ(dMa, 0.0);  // exhaust gas carries no air
    EXPECT_DOUBLE_EQ(duct->mesh[1].mass, m1 + dM - duct->bound[1].dMass);
    EXPECT_LT(duct->mesh[1].purity, 1.0);
    EXPECT_GT(duct->mesh[1].pLeft, 1.0);
}

TEST(TimeStep, OneMeshAndNoMesh) {
    auto one = straightDuct(0.03);
    ASSERT_EQ(one->nMesh, 1);
    double dM, dMa, dE;
    for (int k = 0; k < 20; ++k) timeStep(*one, dM, dMa, 2.0, 773.0, 1.0, 1e-5, dt, dE);
    EXPECT_GT(one->mesh[1].mass, 0.0);

    auto none = straightDuct(-1.0);  // negative length: no meshes
    EXPECT_THROW(timeStep(*none, dM, dMa, 2.0, 773.0, 1.0, 0.0, dt, dE), RangeError);
}
