#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "duct/valve_outflow.h"
#include "duct/warning.h"
#include "tests/support/fixtures.h"

namespace {

const double ductArea = std::numbers::pi * 0.025 * 0.025 / 4.0;  // A_d [m2]
const double airARef293 = std::sqrt(1.4 * 287.0 * 293.0);        // aRef_d [m/s]

// Mesh 1 of a 25 mm duct of air at rest, as built, with the incident wave pIncLeft.
Tmesh airMesh(double pIncLeft) {
    Tmesh m = fixtures::airMesh();
    m.pIncLeft = pIncLeft;
    return m;
}

Tboundary valveEndFrom(double endXRef) { return fixtures::valveEndAsBuilt(endXRef); }

using fixtures::BeepCounter;

struct Outcome {
    ValveFlow flow;
    Tmesh mesh;
    Tboundary bound;
    int beeps;
};

Outcome runOutflow(double pPlenum, double valveArea, Tmesh mesh, Tboundary bound) {
    BeepCounter counter;
    const ValveFlow flow = valveOutflow(pPlenum, valveArea, mesh, bound);
    return Outcome{flow, mesh, bound, counter.count()};
}

} // namespace

// Plenum at 1 bar, mesh 1 of air at tRef 293 K with an incident wave of 1.5,
// started from endXRef = 1.
TEST(ValveOutflow, SubsonicChokedAndFullArea) {
    struct Case {
        const char* what;
        double valveArea;
        double mach, machTol, throatX, throatVelocity, endXRef, pRefLeft, pLeft, massFlow, massTol;
    };
    const Case cases[] = {
        {"subsonic, A_v = A_d/2", ductArea / 2.0, 0.824917, 1e-6, 1.0, -283.041, 0.997005, 0.979221, 1.470570,
         -0.0837059, 5e-8},
        // the sonic throat's pressure ratio 1.0748 lies above the plenum's
        {"choked, A_v = A_d/10", ductArea / 10.0, 1.0, 0.0, 1.010373, -346.673, 1.046802, 1.377376, 2.029947,
         -0.0215907, 5e-8},
        // the solution has X_s = X_p: pLeft equals P_pl
        {"A_v = A_d", ductArea, 0.596340, 1e-6, 1.0, -204.613, 0.940366, 0.650247, 1.0, -0.121024, 5e-7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome o = runOutflow(1.0, c.valveArea, airMesh(1.5), valveEndFrom(1.0));
        EXPECT_EQ(o.beeps, 0);
        EXPECT_NEAR(o.bound.throatMach, c.mach, c.machTol);
        EXPECT_NEAR(o.bound.throatX, c.throatX, 1e-6);
        EXPECT_NEAR(o.bound.throatVelocity, c.throatVelocity, 1e-3);  // m/s, negative: out of the duct
        EXPECT_NEAR(o.bound.endXRef, c.endXRef, 1e-6);
        EXPECT_EQ(o.bound.endARef, airARef293);
        EXPECT_NEAR(o.mesh.pRefLeft, c.pRefLeft, 1e-6);
        EXPECT_NEAR(o.mesh.pLeft, c.pLeft, 1e-6);
        EXPECT_NEAR(o.flow.massFlow, c.massFlow, c.massTol);  // kg/s, half a unit of the last quoted digit
    }
}

// The subsonic case in full: u_d = -w_d, and h0 is the energy of the gas
// leaving the duct end, cp T_d + w_d^2/2.
TEST(ValveOutflow, EnergyOfTheLeavingGas) {
    const Outcome o = runOutflow(1.0, ductArea / 2.0, airMesh(1.5), valveEndFrom(1.0));
    EXPECT_NEAR(o.flow.uD, -107.445, 1e-3);  // m/s
    EXPECT_NEAR(o.flow.h0, 334374.5, 0.1);   // J/kg
    const double xs = std::pow(1.5, 1.0 / 7.0) + o.bound.endXRef - 1.0;
    EXPECT_NEAR(o.flow.h0, 1004.5 * xs * xs * 293.0 + o.flow.uD * o.flow.uD / 2.0, 1e-6);
}

// X_r starts from endXRef when it is above 0, from 1 otherwise, and never
// above X_i: a start above X_i becomes 0.9999999 X_i.
TEST(ValveOutflow, StartValueRules) {
    const OutflowGas g = outflowGas(1.0, ductArea / 2.0, airMesh(1.5));
    struct Case { const char* what; double start, sameAs; };
    const Case cases[] = {
        {"0 starts from 1", 0.0, 1.0},
        {"negative starts from 1", -3.0, 1.0},
        {"above X_i starts from 0.9999999 X_i", 5.0, 0.9999999 * g.xi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OutflowVariables a{}, b{};
        double machA = 0.0, machB = 0.0;
        const double ra = subsonicOutflow(g, c.start, a, machA);
        const double rb = subsonicOutflow(g, c.sameAs, b, machB);
        EXPECT_LT(ra, 1e-8);
        EXPECT_EQ(ra, rb);
        EXPECT_EQ(a.xr, b.xr);
        EXPECT_EQ(machA, machB);
    }
}

// Started above X_i, Newton and the bound X_r <= X_i alternate between two
// iterates and the subsonic solve ends on the bound, unconverged, with a
// throat that comes out slow (Mach about 0) however far the pressures lie
// apart: the throat is choked. The choked solve then decides, from the same
// start, and converges without a beep. A plenum below ambient fed by a duct
// at rest is such a case: without the choked solve no gas flows back.
TEST(ValveOutflow, SubsonicEndingOnItsBoundHandsOverToTheChokedSolve) {
    struct Case {
        const char* what;
        double pPlenum, pIncLeft;
        double massFlow, pLeft;  // [kg/s], [-]
    };
    const Case cases[] = {
        // the choked outcome from endXRef = 1 (SubsonicChokedAndFullArea)
        {"plenum at 1 bar, incident wave 1.5", 1.0, 1.5, -0.0215907, 2.029947},
        {"plenum at 0.3 bar, duct at rest", 0.3, 1.0, -0.0109815, 0.922457},
    };
    const double valveArea = ductArea / 10.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const OutflowGas g = outflowGas(c.pPlenum, valveArea, airMesh(c.pIncLeft));
        OutflowVariables sub{};
        double subMach = 0.0;
        EXPECT_GT(subsonicOutflow(g, 1.1, sub, subMach), 0.01);
        EXPECT_TRUE(sub.onBound);
        EXPECT_EQ(sub.xr, 0.9999999 * g.xi);
        EXPECT_LT(subMach, 1e-4);

        OutflowVariables choked{};
        double chokedMach = 0.0;
        EXPECT_LT(chokedOutflow(g, 1.1, choked, chokedMach), 1e-8);

        const Outcome o = runOutflow(c.pPlenum, valveArea, airMesh(c.pIncLeft), valveEndFrom(1.1));
        EXPECT_EQ(o.beeps, 0);
        EXPECT_EQ(o.bound.throatMach, 1.0);
        EXPECT_EQ(o.bound.endXRef, choked.xr);
        EXPECT_NEAR(o.flow.massFlow, c.massFlow, 5e-8);
        EXPECT_NEAR(o.mesh.pLeft, c.pLeft, 1e-6);
    }
}

// Outflow assumed against the pressures (plenum at 2 bar, duct at rest) has
// no solution: the solve ends unconverged, beeps once and is not retried;
// what it stored is its last iterate.
TEST(ValveOutflow, NoConvergenceBeepsWithoutRetry) {
    const Outcome o = runOutflow(2.0, ductArea / 10.0, airMesh(1.0), valveEndFrom(1.0));
    EXPECT_EQ(o.beeps, 1);
    EXPECT_EQ(o.bound.endXRef, 1.0);
    EXPECT_EQ(o.flow.massFlow, 0.0);
}

// Plenum at 0.3 bar, incident wave 1.2, A_v = A_d/2, start 0.9: the subsonic
// iterates run to negative X_r, where X_s < 0 and (X_s/X_p)^g5 faults in
// every evaluation. Each faulting evaluation keeps what the last good one
// stored (a throat Mach number of 2.56), the iteration goes on to its end
// instead of ending the time step, and the choked solve then decides and
// converges.
TEST(ValveOutflow, GuardedSubsonicEvaluationGoesOnAndChokedDecides) {
    const OutflowGas g = outflowGas(0.3, ductArea / 2.0, airMesh(1.2));
    OutflowVariables sub{};
    double subMach = 0.0;
    double r = 0.0;
    ASSERT_NO_THROW(r = subsonicOutflow(g, 0.9, sub, subMach));
    EXPECT_GT(r, 0.01);
    EXPECT_LT(sub.xr, 0.0);
    EXPECT_NEAR(subMach, 2.5565521, 1e-6);

    OutflowVariables choked{};
    double chokedMach = 0.0;
    EXPECT_LT(chokedOutflow(g, 0.9, choked, chokedMach), 1e-8);

    const Outcome o = runOutflow(0.3, ductArea / 2.0, airMesh(1.2), valveEndFrom(0.9));
    EXPECT_EQ(o.beeps, 0);
    EXPECT_EQ(o.bound.throatMach, 1.0);
    EXPECT_EQ(o.bound.endXRef, choked.xr);
    EXPECT_EQ(o.bound.throatX, choked.xt);
    EXPECT_EQ(o.bound.throatVelocity, -choked.wt);
    EXPECT_NEAR(o.bound.throatVelocity, -airARef293 * choked.xt, 1e-9);  // sonic throat
}
