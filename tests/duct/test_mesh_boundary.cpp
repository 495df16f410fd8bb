#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "duct/gas.h"
#include "duct/mesh_boundary.h"
#include "numeric/errors.h"
#include "tests/support/fixtures.h"

namespace {

constexpr double dt = 1.0 / 36000.0;                                 // [s]
const double smallArea = std::numbers::pi * 0.025 * 0.025 / 4.0;     // [m2]

// Air at the reference state with the literal aRef = 343.11426 m/s, in a 25 mm duct.
Tmesh airMesh() { return fixtures::airMesh(0.025, 343.11426); }

// Pure exhaust gas at 773 K and the reference pressure, with the computed constants.
Tmesh exhaustMesh() { return fixtures::exhaustMesh(); }

struct Pair {
    Tmesh left, right;
    Tboundary boundary;
};

// Two meshes with incident ratios a (right end of L) and b (left end of R).
Pair pairOf(double a, double b, Tmesh left = airMesh(), Tmesh right = airMesh()) {
    Pair p{left, right, Tboundary{}};
    p.left.pIncRight = a;
    p.right.pIncLeft = b;
    return p;
}

} // namespace

TEST(MeshBoundary, EqualIncidentRatiosMeanNoFlow) {
    for (const double p : {1.0, 1.05}) {
        SCOPED_TRACE(p);
        Pair s = pairOf(p, p);
        s.left.pRight = 0.77;  // superposition left by the previous step
        s.right.pLeft = 0.66;
        s.left.pRefRight = s.right.pRefLeft = 0.5;
        s.boundary = Tboundary{1, 2, 3, 4, 340, 5, 6, 7, 8};
        meshBoundary(s.left, s.right, s.boundary, dt);
        EXPECT_EQ(s.left.pRefRight, p);
        EXPECT_EQ(s.right.pRefLeft, p);
        EXPECT_EQ(s.left.pRight, 0.77);
        EXPECT_EQ(s.right.pLeft, 0.66);
        EXPECT_EQ(s.boundary.dMass, 0.0);
        EXPECT_EQ(s.boundary.dEnergy, 0.0);
        EXPECT_EQ(s.boundary.dAirMass, 0.0);
        EXPECT_EQ(s.boundary.kinEnergy, 0.0);
        // The valve-end working values are not touched.
        EXPECT_EQ(s.boundary.endARef, 340.0);
        EXPECT_EQ(s.boundary.throatMach, 8.0);
    }
}

TEST(MeshBoundary, SubsonicAirInBothDirectionsAndDoubledArea) {
    struct Case {
        const char* what;
        double a, b, areaFactor;   // incident ratios, area of R over area of L
        double pRefRight, pRefLeft, superposition;
        double dMass, dEnergy, kin;  // [kg], [J], [J/kg]
    };
    const Case cases[] = {
        // M = 0.06762, u = 23.5185 m/s, rho = 1.289832 kg/m3; each wave passes on unchanged.
        {"left to right", 1.1, 1.0, 1.0, 1.0, 1.1, 1.1, 4.13629e-7, 0.121853, 276.560},
        {"right to left", 1.0, 1.1, 1.0, 1.1, 1.0, 1.1, -4.13629e-7, -0.121853, 276.560},
        // u = 31.3580 m/s.
        {"R twice as wide", 1.1, 1.0, 2.0, 0.968448, 1.065756, 1.065756, 5.39186e-7, 0.158958, 491.662},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pair s = pairOf(c.a, c.b);
        s.right.area = c.areaFactor * smallArea;
        meshBoundary(s.left, s.right, s.boundary, dt);
        EXPECT_NEAR(s.left.pRefRight, c.pRefRight, 1e-6);
        EXPECT_NEAR(s.right.pRefLeft, c.pRefLeft, 1e-6);
        EXPECT_NEAR(s.left.pRight, c.superposition, 1e-6);
        EXPECT_NEAR(s.right.pLeft, c.superposition, 1e-6);
        EXPECT_NEAR(s.boundary.dMass, c.dMass, 1e-12);
        EXPECT_NEAR(s.boundary.kinEnergy, c.kin, 1e-3);
        EXPECT_EQ(s.boundary.dAirMass, s.boundary.dMass);  // air on both sides
        // dE = (cp T + u^2/2) dm
        EXPECT_NEAR(s.boundary.dEnergy, (1004.5 * 293.0 + s.boundary.kinEnergy) * s.boundary.dMass, 1e-15);
        EXPECT_NEAR(s.boundary.dEnergy, c.dEnergy, 1e-6);
        EXPECT_EQ(s.left.pIncRight, c.a);  // no shock correction
        EXPECT_EQ(s.right.pIncLeft, c.b);

        // One superposition amplitude on both faces and one volume flow through both areas.
        const double x = 1.0 / 7.0;
        const double xiL = std::pow(c.a, x), xrL = std::pow(s.left.pRefRight, x);
        const double xiR = std::pow(c.b, x), xrR = std::pow(s.right.pRefLeft, x);
        EXPECT_NEAR(xiL + xrL, xiR + xrR, 1e-14);
        EXPECT_NEAR(s.left.area * (xiL - xrL), -s.right.area * (xiR - xrR), 1e-18);
    }
}

TEST(MeshBoundary, UpstreamConstantsServeBothFaces) {
    // Downstream gas of other properties changes nothing: its waves are read
    // and written with the upstream g7, and the upstream gas crosses.
    Pair air = pairOf(1.1, 0.95);
    Pair mixed = pairOf(1.1, 0.95, airMesh(), exhaustMesh());
    meshBoundary(air.left, air.right, air.boundary, dt);
    meshBoundary(mixed.left, mixed.right, mixed.boundary, dt);
    EXPECT_EQ(mixed.left.pRefRight, air.left.pRefRight);
    EXPECT_EQ(mixed.right.pRefLeft, air.right.pRefLeft);
    EXPECT_EQ(mixed.left.pRight, air.left.pRight);
    EXPECT_EQ(mixed.right.pLeft, air.right.pLeft);
    EXPECT_EQ(mixed.boundary.dMass, air.boundary.dMass);
    EXPECT_EQ(mixed.boundary.dEnergy, air.boundary.dEnergy);
    EXPECT_EQ(mixed.boundary.dAirMass, air.boundary.dAirMass);
}

TEST(MeshBoundary, MirroredStatesGiveOppositeTransfers) {
    // Different gases, areas and incident ratios on the two sides, in each flow direction.
    for (const double b : {0.9, 1.3}) {
        SCOPED_TRACE(b);
        Tmesh exhaust = exhaustMesh();
        exhaust.area = 1.5 * smallArea;
        Pair s = pairOf(1.2, b, airMesh(), exhaust);
        meshBoundary(s.left, s.right, s.boundary, dt);

        // The same two meshes exchanged: the exhaust mesh on the left.
        Pair m = pairOf(b, 1.2, exhaust, airMesh());
        meshBoundary(m.left, m.right, m.boundary, dt);

        EXPECT_EQ(m.boundary.dMass, -s.boundary.dMass);
        EXPECT_EQ(m.boundary.dEnergy, -s.boundary.dEnergy);
        EXPECT_EQ(m.boundary.dAirMass, -s.boundary.dAirMass);
        EXPECT_EQ(m.boundary.kinEnergy, s.boundary.kinEnergy);
        EXPECT_GT(s.boundary.kinEnergy, 0.0);
        EXPECT_EQ(m.left.pRefRight, s.right.pRefLeft);
        EXPECT_EQ(m.right.pRefLeft, s.left.pRefRight);
        EXPECT_EQ(m.left.pRight, s.right.pLeft);
        EXPECT_EQ(m.right.pLeft, s.left.pRight);
    }
    // Air (purity 1) leaving L when its wave is larger, exhaust gas (purity 0) otherwise.
    Pair out = pairOf(1.2, 0.9, airMesh(), exhaustMesh());
    meshBoundary(out.left, out.right, out.boundary, dt);
    EXPECT_GT(out.boundary.dMass, 0.0);
    EXPECT_EQ(out.boundary.dAirMass, out.boundary.dMass);
    Pair back = pairOf(1.2, 1.3, airMesh(), exhaustMesh());
    meshBoundary(back.left, back.right, back.boundary, dt);
    EXPECT_LT(back.boundary.dMass, 0.0);
    EXPECT_EQ(back.boundary.dAirMass, 0.0);
}

TEST(MeshBoundary, SupersonicFlowIsShockCorrectedOnBothFaces) {
    // M = 1.6204 at the upstream face.
    Pair s = pairOf(3.0, 0.3);
    meshBoundary(s.left, s.right, s.boundary, dt);
    EXPECT_NEAR(s.left.pIncRight, 2.94792, 1e-5);
    EXPECT_NEAR(s.left.pRefRight, 1.07925, 1e-5);
    EXPECT_NEAR(s.right.pIncLeft, 1.07925, 1e-5);
    EXPECT_NEAR(s.right.pRefLeft, 2.94792, 1e-5);
    EXPECT_NEAR(s.left.pRight, 3.14716, 1e-5);
    EXPECT_NEAR(s.right.pLeft, 3.14716, 1e-5);
    EXPECT_NEAR(std::sqrt(2.0 * s.boundary.kinEnergy), 267.719, 1e-3);  // u [m/s]
    EXPECT_NEAR(s.boundary.dMass, 9.97633e-6, 1e-11);

    // Mirrored: the same correction from the right.
    Pair m = pairOf(0.3, 3.0);
    meshBoundary(m.left, m.right, m.boundary, dt);
    EXPECT_EQ(m.right.pIncLeft, s.left.pIncRight);
    EXPECT_EQ(m.left.pIncRight, s.right.pIncLeft);
    EXPECT_EQ(m.boundary.dMass, -s.boundary.dMass);
}

TEST(MeshBoundary, EachFaceIsTestedByItself) {
    // R four times as wide, Xi[U] = 1.2, Xi[D] = 1: Xr[U] = 0.88, Xr[D] = 1.08,
    // Mach 1.48 at the upstream face but 0.37 at the downstream one.
    Pair s = pairOf(std::pow(1.2, 7.0), 1.0);
    s.right.area = 4.0 * smallArea;
    meshBoundary(s.left, s.right, s.boundary, dt);
    // Upstream pair (1.2^7, 0.88^7): Ma2 = 2.1948, corrected.
    EXPECT_NEAR(s.left.pIncRight, 3.5479645024, 1e-9);
    EXPECT_NEAR(s.left.pRefRight, 1.1897475458, 1e-9);
    EXPECT_EQ(s.right.pIncLeft, 1.0);  // left alone
    EXPECT_NEAR(s.right.pRefLeft, std::pow(1.08, 7.0), 1e-12);
    EXPECT_NEAR(s.right.pLeft, std::pow(1.08, 7.0), 1e-12);
}

TEST(MeshBoundary, ZeroSuperpositionRaises) {
    // Xi[U] = 1, Xi[D] = 0 = Xr[U]: Xi[U] + Xr[U] - 1 = 0 in the Mach number,
    // and the error reaches the caller.
    Pair s = pairOf(1.0, 0.0);
    EXPECT_THROW(meshBoundary(s.left, s.right, s.boundary, dt), FloatError);
}

TEST(ShockCorrection, NormalShockOnOnePair) {
    const double hi = std::pow(1.2, 7.0), lo = std::pow(0.8, 7.0);  // 3.5831808, 0.2097152
    struct Case { const char* what; double a, b, newA, newB, tol; };
    const Case cases[] = {
        // Ma2 = 4, Mb2 = 1/3, ps = 4.5.
        {"larger first", hi, lo, 3.40771, 1.39100, 1e-5},
        {"larger second", lo, hi, 1.39100, 3.40771, 1e-5},
        // Ma2 = 0.0016: left alone.
        {"subsonic", std::pow(1.01, 7.0), std::pow(0.99, 7.0), std::pow(1.01, 7.0), std::pow(0.99, 7.0), 0.0},
        // Ma2 = 1 gives Mb2 = 1 and ps = 1: the pair whether or not it runs.
        {"sonic", std::pow(1.1, 7.0), std::pow(0.9, 7.0), std::pow(1.1, 7.0), std::pow(0.9, 7.0), 1e-13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        double a = c.a, b = c.b;
        shockCorrection(a, b, 1.4, 5.0, 7.0, 343.11426);
        EXPECT_NEAR(a, c.newA, c.tol);
        EXPECT_NEAR(b, c.newB, c.tol);
    }
}
