// The boundary matched at contacts: each face's waves in its own gas, one
// pressure and one volume flow across the boundary.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "duct/condotto.h"
#include "duct/contact_boundary.h"
#include "duct/end_condition.h"
#include "duct/gas.h"
#include "duct/mesh_boundary.h"
#include "duct/time_step.h"
#include "numeric/errors.h"
#include "numeric/power_batch.h"
#include "tests/support/fixtures.h"

namespace {

constexpr double dt = 1.0 / 36000.0;  // [s]

// Air at rest at temperature t [K] and P = 1 in a mesh of diameter d [m].
Tmesh airAt(double t, double d = 0.025) {
    Tmesh m = fixtures::airMesh(d);
    m.temperature = m.tRef = t;
    m.aRef = soundSpeed(m.gamma, m.gasR, t);
    m.rhoRef = p0 / (m.gasR * t);
    m.density = m.rhoRef;
    return m;
}

struct Pair {
    Tmesh left, right;
    Tboundary boundary{};
};

Pair pairOf(Tmesh left, Tmesh right, double a, double b) {
    Pair p{left, right};
    p.left.pIncRight = a;
    p.right.pIncLeft = b;
    return p;
}

// The rightward volume flow A u [m3/s] of each face from its own waves,
// u = g5 aRef (Xi - Xr) towards the other face.
double leftFlow(const Tmesh& m) {
    return m.area * m.g5 * m.aRef * (amplitudeRatio(m.pIncRight, m.g7) - amplitudeRatio(m.pRefRight, m.g7));
}
double rightFlow(const Tmesh& m) {
    return m.area * m.g5 * m.aRef * (amplitudeRatio(m.pRefLeft, m.g7) - amplitudeRatio(m.pIncLeft, m.g7));
}

} // namespace

TEST(ContactBoundary, OneGasOnBothSidesGivesTheUpstreamForm) {
    // With the same gas on both faces the two forms solve the same equations.
    struct Case {
        const char* what;
        double a, b, rightDiameter;  // incident ratios [-], [m]
        Tmesh gas;
    };
    const Case cases[] = {
        {"rightward", 1.1, 1.0, 0.025, airAt(293.0)},
        {"leftward", 1.0, 1.1, 0.025, airAt(293.0)},
        {"into a doubled area", 1.1, 1.0, 0.025 * std::sqrt(2.0), airAt(293.0)},
        {"out of a doubled area", 0.97, 1.08, 0.025 * std::sqrt(2.0), airAt(293.0)},
        {"supersonic, both faces corrected", 3.0, 0.3, 0.025, airAt(293.0)},
        {"exhaust gas", 1.2, 0.9, 0.025, fixtures::exhaustMesh()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tmesh right = c.gas;
        right.diameter = c.rightDiameter;
        right.area = M_PI * c.rightDiameter * c.rightDiameter / 4.0;
        Pair upstream = pairOf(c.gas, right, c.a, c.b), matched = upstream;
        meshBoundary(upstream.left, upstream.right, upstream.boundary, dt);
        contactBoundary(matched.left, matched.right, matched.boundary, dt);
        const double tol = 1e-12;
        EXPECT_NEAR(matched.left.pIncRight, upstream.left.pIncRight, tol);
        EXPECT_NEAR(matched.right.pIncLeft, upstream.right.pIncLeft, tol);
        EXPECT_NEAR(matched.left.pRefRight, upstream.left.pRefRight, tol);
        EXPECT_NEAR(matched.right.pRefLeft, upstream.right.pRefLeft, tol);
        EXPECT_NEAR(matched.left.pRight, upstream.left.pRight, tol);
        EXPECT_NEAR(matched.right.pLeft, upstream.right.pLeft, tol);
        EXPECT_NEAR(matched.boundary.dMass / upstream.boundary.dMass, 1.0, tol);
        EXPECT_NEAR(matched.boundary.dEnergy / upstream.boundary.dEnergy, 1.0, tol);
        EXPECT_NEAR(matched.boundary.dAirMass, upstream.boundary.dAirMass, tol * std::fabs(upstream.boundary.dMass));
        EXPECT_NEAR(matched.boundary.kinEnergy / upstream.boundary.kinEnergy, 1.0, tol);
    }
}

TEST(ContactBoundary, TwoGasesHoldOnePressureAndOneVolumeFlow) {
    // Hot exhaust gas (g7 68/9) against cold air (g7 7), R's area twice L's,
    // in both directions: the superpositions agree, and so do the volume
    // flows of the two faces, each from its own waves; the gas that crosses
    // is the upstream one, at the upstream face's state.
    Tmesh hot = fixtures::exhaustMesh(773.0);
    Tmesh cold = airAt(293.0, 0.025 * std::sqrt(2.0));
    for (const auto& [a, b] : {std::pair{1.3, 1.0}, std::pair{0.95, 1.25}}) {
        SCOPED_TRACE(a);
        Pair p = pairOf(hot, cold, a, b);
        contactBoundary(p.left, p.right, p.boundary, dt);
        EXPECT_NEAR(p.left.pRight / p.right.pLeft, 1.0, 1e-13);
        const double q = leftFlow(p.left);
        EXPECT_NEAR(rightFlow(p.right) / q, 1.0, 1e-12);

        const bool rightward = q > 0.0;
        EXPECT_EQ(rightward, a > 1.0);
        const Tmesh& up = rightward ? p.left : p.right;
        const double ps = rightward ? p.left.pRight : p.right.pLeft;
        const double rho = up.rhoRef * std::pow(ps, 1.0 / up.gamma);  // [kg/m3]
        const double u = q / up.area;                                  // [m/s]
        EXPECT_NEAR(p.boundary.dMass / (rho * up.area * u * dt), 1.0, 1e-12);
        EXPECT_NEAR(p.boundary.kinEnergy / (u * u / 2.0), 1.0, 1e-12);
        EXPECT_NEAR(p.boundary.dEnergy / ((up.cp * up.temperature + u * u / 2.0) * p.boundary.dMass), 1.0, 1e-12);
        EXPECT_EQ(p.boundary.dAirMass, up.purity * p.boundary.dMass);
    }
}

TEST(ContactBoundary, AWeakWaveReflectsAsInAcoustics) {
    // A weak wave from hot air into cold air (one gamma): pressure
    // reflection (Z_R - Z_L)/(Z_L + Z_R) with the impedance Z = rho a, at one
    // pressure proportional to 1/aRef, so (aRef_L - aRef_R)/(aRef_L + aRef_R)
    // (0.2384 for 773 K against 293 K), transmission 1 plus that; the
    // reverse from cold into hot. The upstream form reflects nothing.
    struct Case {
        double tLeft, tRight;  // [K]
    };
    for (const Case c : {Case{773.0, 293.0}, Case{293.0, 773.0}}) {
        SCOPED_TRACE(c.tLeft);
        const double excess = 1e-4;
        Pair p = pairOf(airAt(c.tLeft), airAt(c.tRight), 1.0 + excess, 1.0);
        contactBoundary(p.left, p.right, p.boundary, dt);
        const double aL = p.left.aRef, aR = p.right.aRef;
        const double reflection = (aL - aR) / (aL + aR);
        EXPECT_NEAR((p.left.pRefRight - 1.0) / excess, reflection, 1e-3);
        EXPECT_NEAR((p.right.pRefLeft - 1.0) / excess, 1.0 + reflection, 1e-3);
    }
}

TEST(ContactBoundary, TwoGasesAtRestAtOnePressureStayAtRest) {
    // Exhaust gas at 773 K beside air at 293 K, both at rest at P = 1.3: each
    // mesh's waves are its own rest waves ((P^(1/g7) + 1)/2)^g7, which differ
    // with g7, so the upstream form sees a flow (0.03 m/s); the matched one none.
    const double p = 1.3;
    Tmesh hot = fixtures::exhaustMesh(773.0), cold = airAt(293.0);
    Pair upstream = pairOf(hot, cold, restWaveRatio(p, hot.g7), restWaveRatio(p, cold.g7)), matched = upstream;
    meshBoundary(upstream.left, upstream.right, upstream.boundary, dt);
    contactBoundary(matched.left, matched.right, matched.boundary, dt);
    const double oneMetrePerSecond = cold.rhoRef * cold.area * 1.0 * dt;  // [kg] in a step at 1 m/s
    EXPECT_GT(std::fabs(upstream.boundary.dMass), 0.01 * oneMetrePerSecond);
    EXPECT_LT(std::fabs(matched.boundary.dMass), 1e-9 * oneMetrePerSecond);
    EXPECT_NEAR(matched.left.pRight, p, 1e-13);
    EXPECT_NEAR(matched.right.pLeft, p, 1e-13);
}

TEST(ContactBoundary, WavesThatLeaveNoPressureAreRefused) {
    // Two deep expansions: 2 Xi - 1 < 0 on both faces, no superposition
    // amplitude of either gas solves the balance.
    Pair p = pairOf(fixtures::exhaustMesh(), airAt(293.0), 1e-8, 1e-8);
    EXPECT_THROW(contactBoundary(p.left, p.right, p.boundary, dt), FloatError);
}

TEST(ContactBoundary, ADuctWithItGivesTheSameBitsWithEveryKernel) {
    // The default duct with exhaust gas entering from a plenum at 2 atm: the
    // matched boundaries run boundary by boundary whatever the kernel.
    const auto run = [](PowerKernel kernel) {
        const PowerKernel kept = powerKernel();
        setPowerKernel(kernel);
        GeometryTable d, x;
        x[1] = 0.0;
        x[2] = 5.0;
        d[1] = d[2] = 0.025;
        Tcondotto duct(d, x, 2, 0.006, 0.03);
        duct.contactBoundary = true;
        const double area = 0.7 * duct.mesh[1].area;
        for (int k = 1; k <= 600; ++k)
            timeStep(duct, ValveToPlenum{2.0, 773.0, 0.0, area}, OpenEnd{1.0, 293.0}, dt);
        setPowerKernel(kept);
        std::vector<unsigned char> bytes(sizeof(Tmesh) * static_cast<std::size_t>(duct.nMesh));
        std::memcpy(bytes.data(), &duct.mesh[1], bytes.size());
        return bytes;
    };
    const std::vector<unsigned char> scalar = run(PowerKernel::scalar);
    for (const PowerKernel k : {PowerKernel::avx2, PowerKernel::avx512}) {
        if (!powerKernelAvailable(k)) continue;
        EXPECT_EQ(run(k), scalar);
    }
}

TEST(ContactBoundary, TheResplitKeepsPressureAndVelocityForTheNewReferenceSpeed) {
    // A mesh whose aRef rose from 343 to 480 m/s in its update: each end's
    // pair keeps its superposition and the velocity g5 aRef (X+ - X-).
    Tmesh m = airAt(293.0);
    m.pRefLeft = 1.3;
    m.pIncLeft = 1.1;
    m.pIncRight = 0.9;
    m.pRefRight = 1.05;
    const Tmesh before = m;
    const double aBefore = m.aRef;
    m.aRef = 480.0;
    WaveAmplitudes none;  // nothing converted: the waves are read from m
    contactResplit(m, aBefore, none);
    EXPECT_TRUE(none.holds(m));
    const auto x = [&](double p) { return amplitudeRatio(p, m.g7); };
    const auto end = [&](double plus, double minus, double plusBefore, double minusBefore) {
        EXPECT_NEAR(x(plus) + x(minus), x(plusBefore) + x(minusBefore), 1e-14);
        EXPECT_NEAR(m.aRef * (x(plus) - x(minus)), aBefore * (x(plusBefore) - x(minusBefore)), 1e-11);
        EXPECT_NE(plus, plusBefore);
    };
    end(m.pRefLeft, m.pIncLeft, before.pRefLeft, before.pIncLeft);
    end(m.pIncRight, m.pRefRight, before.pIncRight, before.pRefRight);
    // An unchanged aRef leaves every wave as it was.
    Tmesh same = before;
    contactResplit(same, same.aRef, none);
    EXPECT_EQ(std::memcmp(&same, &before, sizeof(Tmesh)), 0);
}
