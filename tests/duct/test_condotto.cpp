#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "duct/condotto.h"
#include "duct/gas.h"
#include "tests/support/fixtures.h"

namespace {

using fixtures::straightDuct;

FloatFault constructionFault(double l) {
    try {
        straightDuct(l);
    } catch (const FloatError& e) {
        return e.fault();
    }
    ADD_FAILURE() << "no FloatError for L = " << l;
    return FloatFault::overflow;
}

} // namespace

TEST(DuctConstruction, MeshCountTruncatesTheExtendedQuotient) {
    struct Case { double length; int meshes; };
    const Case cases[] = {
        {1.0, 33}, {0.03, 1}, {0.57, 18} /* quotient just below 19 */, {0.6, 20}, {5.0, 166}, {18.0, 600}, {300.0, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const auto duct = straightDuct(c.length);
        EXPECT_EQ(duct->nMesh, c.meshes);
        EXPECT_EQ(duct->dx, c.length / c.meshes);
    }
}

TEST(DuctConstruction, FailuresAndTheNegativeLength) {
    EXPECT_THROW(straightDuct(300.06), RangeError);  // 10002 meshes, beyond maxMeshes
    EXPECT_EQ(constructionFault(0.029), FloatFault::divisionByZero);
    EXPECT_EQ(constructionFault(0.0), FloatFault::invalidOperation);
    EXPECT_THROW(straightDuct(1e300), RangeError);  // count beyond 32 bits

    const auto negative = straightDuct(-1.0);  // completes with no meshes
    EXPECT_EQ(negative->nMesh, -33);
    EXPECT_THROW(negative->mesh[1], RangeError);
    EXPECT_THROW(negative->bound[1], RangeError);
    EXPECT_EQ(negative->bound[0].endARef, 340.0);

    GeometryTable d, x;
    EXPECT_THROW(Tcondotto(d, x, 0, 0.006, 0.03), RangeError);
    EXPECT_THROW(Tcondotto(d, x, 251, 0.006, 0.03), RangeError);
}

TEST(DuctConstruction, InterpolatesTheDiameter) {
    GeometryTable d, x;
    d[1] = 0.1;
    d[2] = 0.2;
    x[1] = 0.0;
    x[2] = 1.0;
    const auto duct = std::make_unique<Tcondotto>(d, x, 2, 0.006, 0.5);
    ASSERT_EQ(duct->nMesh, 2);
    EXPECT_DOUBLE_EQ(duct->mesh[1].diameter, 0.125);
    EXPECT_DOUBLE_EQ(duct->mesh[2].diameter, 0.175);

    // A centre exactly on a table point keeps the segment and takes its diameter.
    GeometryTable d3, x3;
    d3[1] = 0.1;
    d3[2] = 0.2;
    d3[3] = 0.4;
    x3[1] = 0.0;
    x3[2] = 0.25;
    x3[3] = 1.0;
    const auto three = std::make_unique<Tcondotto>(d3, x3, 3, 0.006, 0.5);
    EXPECT_DOUBLE_EQ(three->mesh[1].diameter, 0.2);
    EXPECT_DOUBLE_EQ(three->mesh[2].diameter, 0.2 + 0.5 / 0.75 * 0.2);
}

TEST(DuctConstruction, AmbientAirAtRest) {
    const auto duct = straightDuct(1.0);
    for (int i : {1, 17, 33}) {
        SCOPED_TRACE(i);
        const Tmesh& m = duct->mesh[i];
        EXPECT_DOUBLE_EQ(m.area, std::numbers::pi * 0.025 * 0.025 / 4.0);
        EXPECT_DOUBLE_EQ(m.mass, 101325.0 * m.volume / (287.0 * 293.0));
        EXPECT_EQ(m.aRef, 343.1142666809411);
        EXPECT_EQ(m.rhoRef, 1.2049446433030884);
        EXPECT_EQ(m.g7, 7.0);
        for (double w : {m.pIncLeft, m.pRefLeft, m.pIncRight, m.pRefRight, m.pLeft, m.pRight}) EXPECT_EQ(w, 1.0);
        EXPECT_EQ(m.waveTravel, 0.0);
    }
    // The storage ends with the duct: meshes 1..33, boundaries 0..33.
    EXPECT_THROW(duct->mesh[34], RangeError);
    EXPECT_THROW(duct->mesh[0], RangeError);
    EXPECT_THROW(duct->bound[34], RangeError);
    EXPECT_THROW(duct->amplitudes[34], RangeError);
    EXPECT_EQ(duct->bound[33].dMass, 0.0);
    const Tboundary& v = duct->bound[0];
    EXPECT_EQ(v.endARef, 340.0);
    EXPECT_EQ(v.throatVelocity, 0.0);
    EXPECT_EQ(v.endXRef, 1.0);
    EXPECT_EQ(v.throatX, 1.0);
    EXPECT_EQ(v.throatMach, 0.0);
    EXPECT_EQ(duct->bound[1].endARef, 0.0);
}

// A duct built in another atmosphere: air at rest at 1.2 atm and 350 K.
// The ideal-gas law gives the mass 101325 1.2 V/(287 350) (1.2104530 kg/m3);
// every pair of waves superposes to the ambient, and the valve's iterations
// start from the wave of the same duct at rest.
TEST(DuctConstruction, AirAtRestAtTheAmbient) {
    GeometryTable diameters, positions;
    diameters[1] = diameters[2] = 0.025;
    positions[1] = 0.0;
    positions[2] = 1.0;
    const Tcondotto duct(diameters, positions, 2, 0.006, 0.03, 1.2, 350.0);
    const double xa = std::pow(1.2, 1.0 / 7.0);
    for (int i : {1, 33}) {
        SCOPED_TRACE(i);
        const Tmesh& m = duct.mesh[i];
        EXPECT_NEAR(m.mass / m.volume, 1.210452961672474, 1e-14);  // [kg/m3]
        EXPECT_NEAR(m.density, 1.210452961672474, 1e-14);
        EXPECT_EQ(m.temperature, 350.0);
        EXPECT_NEAR(m.pressure, 1.2, 1e-15);
        EXPECT_EQ(m.pLeft, 1.2);
        EXPECT_EQ(m.pRight, 1.2);
        // a = aRef xMean: the sound speed of air at 350 K, sqrt(1.4 287 350) = 375.0066666 m/s.
        EXPECT_NEAR(m.aRef * m.xMean, 375.0066666074084, 1e-10);
        const double wave = std::pow((xa + 1.0) / 2.0, 7.0);
        for (double w : {m.pIncLeft, m.pRefLeft, m.pIncRight, m.pRefRight}) EXPECT_NEAR(w, wave, 1e-15);
        EXPECT_NEAR(2.0 * std::pow(m.pIncLeft, 1.0 / 7.0) - 1.0, xa, 1e-15);
    }
    EXPECT_NEAR(duct.bound[0].endXRef, (xa + 1.0) / 2.0, 1e-15);
    EXPECT_EQ(duct.bound[0].throatX, 1.0);
}
