#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "duct/gas.h"
#include "duct/open_end.h"
#include "numeric/errors.h"
#include "tests/support/fixtures.h"

namespace {

constexpr double dt = 1.0 / 36000.0;                              // [s]
const double area = std::numbers::pi * 0.025 * 0.025 / 4.0;       // [m2]

// Air at the reference state with the literal aRef = 343.11426 m/s, in a 25 mm duct.
Tmesh airMesh() { return fixtures::airMesh(0.025, 343.11426); }

// Pure exhaust gas at 773 K and the reference pressure, with the computed constants.
Tmesh exhaustMesh() { return fixtures::exhaustMesh(); }

} // namespace

TEST(OpenEnd, AtRestNothingCrosses) {
    Tmesh m = airMesh();
    m.pRefRight = 0.5;
    m.pRight = 0.77;  // left by the previous step
    Tboundary b{1, 2, 3, 4, 5, 6, 7, 8, 9};
    openEnd(m, b, dt);
    EXPECT_EQ(m.pRefRight, 1.0);
    EXPECT_EQ(m.pRight, 0.77);
    EXPECT_EQ(b.dMass, 0.0);
    EXPECT_EQ(b.dEnergy, 0.0);
    EXPECT_EQ(b.dAirMass, 0.0);
    EXPECT_EQ(b.kinEnergy, 0.0);
    EXPECT_EQ(b.endARef, 5.0);  // the other fields are not touched
}

TEST(OpenEnd, OutflowAndInflow) {
    struct Case {
        const char* what;
        Tmesh mesh;
        double pInc;
        double pRefRight, kin, dMass, dEnergy, dAirMass;  // [-], [J/kg], [kg], [J], [kg]
        double tol;  // relative
    };
    const Case cases[] = {
        // Xi = 1.0137089, Xr = 0.9862911, u = 47.03704 m/s.
        {"air flows out", airMesh(), 1.1, 0.9078956, 1106.242, 7.72813e-7, 0.228308, 7.72813e-7, 1e-6},
        // Xi = 0.9850612, Xr = 1.0149388, u = -51.25713 m/s: ambient air comes in.
        {"air flows in", airMesh(), 0.9, 1.1093765, 1313.647, -8.42149e-7, -0.248966, -8.42149e-7, 1e-6},
        {"ambient air into exhaust gas", exhaustMesh(), 0.9, 1.1093765, 1313.647, -8.42149e-7, -0.248966,
         -8.42149e-7, 1e-6},
        // The mesh's own g7 = 68/9 converts: Xi = 1.01269448, u = 79.2122421 m/s; no air leaves.
        {"exhaust gas flows out", exhaustMesh(), 1.1, 0.907984605557, 3137.28964657, 4.71927807030e-7,
         0.414920795035, 0.0, 1e-9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tmesh m = c.mesh;
        m.pIncRight = c.pInc;
        Tboundary b{};
        openEnd(m, b, dt);
        EXPECT_NEAR(m.pRefRight, c.pRefRight, 1e-7);
        EXPECT_NEAR(m.pRight, 1.0, 1e-14);  // the ambient pressure
        EXPECT_NEAR(b.kinEnergy, c.kin, c.tol * c.kin);
        EXPECT_NEAR(b.dMass, c.dMass, c.tol * std::fabs(c.dMass));
        EXPECT_NEAR(b.dEnergy, c.dEnergy, c.tol * std::fabs(c.dEnergy));
        EXPECT_NEAR(b.dAirMass, c.dAirMass, c.tol * std::fabs(c.dMass));
        EXPECT_EQ(m.pIncRight, c.pInc);  // the arriving wave is only read
    }
}

TEST(OpenEnd, ExpansionWaveUsesTheLiteralAmbientSoundSpeed) {
    // u = 5 aRef (Xi - Xr) with aRef = 343.11426 m/s, not 343.1142666809411.
    Tmesh m = airMesh();
    m.aRef = ambientARef;
    m.pIncRight = 0.9;
    Tboundary b{};
    openEnd(m, b, dt);
    const double xi = std::pow(0.9, 1.0 / 7.0);
    const double u = 5.0 * 343.11426 * (xi - (2.0 - xi));
    EXPECT_NEAR(b.kinEnergy, u * u / 2.0, 1e-10);
}

TEST(OpenEnd, ReflectedWaveBeyondZeroRaises) {
    // Xi = 2.1 gives Xr = -0.1, raised to the non-integral g7 of exhaust gas.
    Tmesh m = exhaustMesh();
    m.pIncRight = std::pow(2.1, m.g7);
    Tboundary b{};
    EXPECT_THROW(openEnd(m, b, dt), FloatError);
}

// The open end in other atmospheres. Air at rest there (ambientMesh) sends
// nothing; a weak pulse of either sign comes back inverted about the wave of
// air at rest, Xr - Xrest = -(Xi - Xrest), and the end holds the ambient
// pressure. Drawn in, the ambient air has the ideal-gas density
// 101325 P_a/(287 T_a) and travels as the waves of a sound speed
// a = 343.11426 sqrt(T_a/293) m/s: u = 5 (a/Xa)(Xi - Xr), Xa = P_a^(1/7).
// Densities and sound speeds computed with Python: 1.2104530 kg/m3 and
// 375.00666 m/s at 1.2 atm and 350 K; 1.1297561 kg/m3 and 316.93847 m/s at
// 0.8 atm and 250 K; 1.2049446 kg/m3 and the literal at 1 atm and 293 K.
TEST(OpenEnd, AtAnyAmbient) {
    struct Case {
        double pressure, temperature;  // [-], [K]
        double density, soundSpeed;    // [kg/m3], [m/s]
    };
    const Case cases[] = {
        {1.2, 350.0, 1.210452961672474, 375.0066593054752},
        {0.8, 250.0, 1.1297560975609755, 316.93847366354964},
        {1.0, 293.0, 1.2049446433030884, 343.11426},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pressure);
        const OpenEnd ambient{c.pressure, c.temperature};
        const double xa = std::pow(c.pressure, 1.0 / 7.0), xRest = (xa + 1.0) / 2.0;

        Tmesh rest = ambientMesh(0.025, 0.03, c.pressure, c.temperature);
        Tboundary b{};
        openEnd(rest, b, dt, ambient);
        EXPECT_EQ(rest.pRefRight, rest.pIncRight);
        EXPECT_EQ(b.dMass, 0.0);
        EXPECT_EQ(b.dEnergy, 0.0);

        for (const double delta : {0.004, -0.004}) {
            SCOPED_TRACE(delta);
            Tmesh m = ambientMesh(0.025, 0.03, c.pressure, c.temperature);
            const double xi = xRest + delta;
            m.pIncRight = std::pow(xi, 7.0);
            Tboundary e{};
            openEnd(m, e, dt, ambient);
            const double xr = std::pow(m.pRefRight, 1.0 / 7.0);
            EXPECT_NEAR(xr - xRest, -delta, 1e-14);
            EXPECT_NEAR(m.pRight, c.pressure, 1e-14);
            const double u = std::copysign(std::sqrt(2.0 * e.kinEnergy), delta);  // out of the duct > 0 [m/s]
            EXPECT_NEAR(e.dMass / (area * u * dt), c.density, 1e-9 * c.density);
            if (delta < 0) {
                EXPECT_NEAR(u * xa / (5.0 * (xi - xr)), c.soundSpeed, 1e-9 * c.soundSpeed);
                // Ambient air comes in with its enthalpy cp T_a.
                EXPECT_NEAR(e.dEnergy, (1004.5 * c.temperature + e.kinEnergy) * e.dMass, 1e-12);
            }
        }
    }
}

// Inflow through an entry with a loss: the end's pressure lies K rho u^2/2
// below the ambient, rho and u those of the air drawn in (from the transfers:
// rho = dm/(area u dt), u = sqrt(2 e)); the more loss, the less air comes in.
// Outflow does not see the coefficient, nor does a duct at rest. K = 1 against
// the isentropic entry p_a/p = (1 + M^2/5)^3.5: the velocity head differs
// from it by M^2/4 of itself (the compressibility of the gas), 0.5 % here.
TEST(OpenEnd, InflowLoss) {
    const double pInc = 0.9;
    Tmesh lossFree = airMesh();
    lossFree.pIncRight = pInc;
    Tboundary b0{};
    openEnd(lossFree, b0, dt);
    double previousInflow = -b0.dMass;
    for (const double k : {0.5, 1.0, 1.5, 4.0}) {
        SCOPED_TRACE(k);
        Tmesh m = airMesh();
        m.pIncRight = pInc;
        Tboundary b{};
        openEnd(m, b, dt, OpenEnd{1.0, 293.0, k});
        const double u = std::sqrt(2.0 * b.kinEnergy);  // into the duct [m/s]
        const double rho = -b.dMass / (area * u * dt);   // [kg/m3]
        EXPECT_NEAR((1.0 - m.pRight) * p0, k * rho * u * u / 2.0, 1e-9 * p0);
        EXPECT_LT(-b.dMass, previousInflow);
        EXPECT_GT(b.dMass, -previousInflow);
        previousInflow = -b.dMass;
        // The wave sent back carries the flow: u = 5 aRef (Xr - Xi).
        const double xr = std::pow(m.pRefRight, 1.0 / 7.0), xi = std::pow(pInc, 1.0 / 7.0);
        EXPECT_NEAR(5.0 * 343.11426 * (xr - xi), u, 1e-9 * u);
        EXPECT_NEAR(b.dEnergy, (1004.5 * 293.0 + b.kinEnergy) * b.dMass, 1e-12);
        if (k == 1.0) {
            const double a = 343.11426 * std::pow(m.pRight, 1.0 / 7.0);  // aRef Xs [m/s]
            const double mach = u / a;
            const double head = 1.0 - m.pRight;  // (p_a - p)/p0
            const double isentropic = m.pRight * (std::pow(1.0 + mach * mach / 5.0, 3.5) - 1.0);
            EXPECT_NEAR(head / isentropic, 1.0 - mach * mach / 4.0, 2e-4);
        }

        Tmesh out = airMesh(), outLossFree = airMesh();
        out.pIncRight = outLossFree.pIncRight = 1.1;
        Tboundary bo{}, boLossFree{};
        openEnd(out, bo, dt, OpenEnd{1.0, 293.0, k});
        openEnd(outLossFree, boLossFree, dt);
        EXPECT_EQ(out.pRefRight, outLossFree.pRefRight);
        EXPECT_EQ(bo.dMass, boLossFree.dMass);

        Tmesh rest = airMesh();
        Tboundary br{};
        openEnd(rest, br, dt, OpenEnd{1.0, 293.0, k});
        EXPECT_EQ(rest.pRefRight, 1.0);
        EXPECT_EQ(br.dMass, 0.0);
    }
    // A negative coefficient has no bracket: it acts as 0.
    Tmesh negative = airMesh();
    negative.pIncRight = pInc;
    Tboundary bn{};
    openEnd(negative, bn, dt, OpenEnd{1.0, 293.0, -1.0});
    EXPECT_EQ(negative.pRefRight, lossFree.pRefRight);
    EXPECT_EQ(bn.dMass, b0.dMass);
}
