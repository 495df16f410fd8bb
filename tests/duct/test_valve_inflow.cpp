#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "duct/gas.h"
#include "duct/valve_inflow.h"
#include "duct/warning.h"
#include "tests/support/fixtures.h"

namespace {

const double ductArea = std::numbers::pi * 0.025 * 0.025 / 4.0;  // A_d [m2]

// Mesh 1 of a 25 mm duct of air at rest, as built, with the incident wave pIncLeft.
Tmesh airMesh(double pIncLeft) {
    Tmesh m = fixtures::airMesh();
    m.pIncLeft = pIncLeft;
    return m;
}

Tboundary freshValveEnd() { return fixtures::valveEndAsBuilt(); }

using fixtures::BeepCounter;

struct Outcome {
    ValveFlow flow;
    Tmesh mesh;
    Tboundary bound;
    int beeps;
};

Outcome runInflow(double pPlenum, double tPlenum, double purity, double valveArea, Tmesh mesh, Tboundary bound) {
    BeepCounter counter;
    const ValveFlow flow = valveInflow(pPlenum, tPlenum, purity, valveArea, mesh, bound);
    return Outcome{flow, mesh, bound, counter.count()};
}

} // namespace

// Air plenum at 2 bar and 773 K into a 25 mm duct at rest, from the state
// after construction. h0 = cp T_pl = 1004.5 * 773 in both: the gas enters
// with the plenum's stagnation enthalpy.
TEST(ValveInflow, ChokedAndSubsonicThroat) {
    struct Case {
        const char* what;
        double valveArea;
        double mach, throatVelocity, throatX, endXRef, endARef, pLeft, massFlow, uD;
        double machTol;
    };
    const Case cases[] = {
        // sonic throat: X_t = 2^(1/7) sqrt(5/6), u_t = sqrt(1.4 287 773) sqrt(5/6)
        {"choked, A_v = A_d 0.7/150", ductArea * 0.7 / 150.0, 1.0, 508.74961, 1.0078912, 1.0010733, 556.708,
         1.0075374, 6.7485873e-4, 2.9876, 0.0},
        {"subsonic, A_v = A_d/2", ductArea / 2.0, 0.80943, 424.166, 1.038164, 1.072635, 513.713, 1.633669,
         0.0698989, 186.568, 1e-5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome o = runInflow(2.0, 773.0, 1.0, c.valveArea, airMesh(1.0), freshValveEnd());
        EXPECT_EQ(o.beeps, 0);
        EXPECT_NEAR(o.bound.throatMach, c.mach, c.machTol);
        EXPECT_NEAR(o.bound.throatVelocity, c.throatVelocity, 1e-3);  // m/s
        EXPECT_NEAR(o.bound.throatX, c.throatX, 1e-6);
        EXPECT_NEAR(o.bound.endXRef, c.endXRef, 1e-6);
        EXPECT_NEAR(o.bound.endARef, c.endARef, 1e-3);  // m/s
        EXPECT_NEAR(o.mesh.pLeft, c.pLeft, 1e-6);
        EXPECT_DOUBLE_EQ(o.mesh.pRefLeft, o.mesh.pLeft);  // X_i = 1: the superposition is the sent wave
        EXPECT_NEAR(o.flow.massFlow, c.massFlow, c.massFlow * 1e-6);  // kg/s
        EXPECT_NEAR(o.flow.uD, c.uD, 1e-3);                          // m/s
        EXPECT_NEAR(o.flow.h0, 1004.5 * 773.0, 1e-3);                 // J/kg
    }
}

// When the subsonic solve leaves a supersonic throat, the choked solve starts
// from endXRef as stored before the solve, not from the subsonic result.
TEST(ValveInflow, ChokedStartsFromTheStoredEndXRef) {
    const double valveArea = ductArea * 0.7 / 150.0;
    Tboundary stored = freshValveEnd();
    stored.endXRef = 1.003;
    const Outcome o = runInflow(2.0, 773.0, 1.0, valveArea, airMesh(1.0), stored);

    const InflowGas g = inflowGas(2.0, 773.0, 1.0, valveArea, airMesh(1.0));
    InflowVariables v{};
    double mach = 0.0;
    subsonicInflow(g, InflowStart{1.003, 340.0, 1.0, 0.0}, v, mach);
    ASSERT_GT(mach, 1.0);
    const double subsonicXr = v.xr;
    chokedInflow(g, 1.003, v, mach);
    EXPECT_NE(subsonicXr, 1.003);
    EXPECT_EQ(o.bound.endXRef, v.xr);
    EXPECT_EQ(o.bound.endARef, v.ae);
}

// Start values that cannot serve are replaced before the iteration: X_r 0 by
// 1, |a_e| < 20 m/s by 300 m/s, |X_t| < 0.1 by 1, u_t outside 0..1000 m/s by
// 1 m/s. Each start below must run exactly as its replacement does.
TEST(ValveInflow, SubsonicStartValueRules) {
    const InflowGas g = inflowGas(2.0, 773.0, 1.0, ductArea / 2.0, airMesh(1.0));
    struct Case { const char* what; InflowStart start, sameAs; };
    const Case cases[] = {
        {"endXRef 0", {0.0, 340.0, 1.0, 0.0}, {1.0, 340.0, 1.0, 0.0}},
        {"endARef 0", {1.0, 0.0, 1.0, 0.0}, {1.0, 300.0, 1.0, 0.0}},
        {"endARef -19.9", {1.0, -19.9, 1.0, 0.0}, {1.0, 300.0, 1.0, 0.0}},
        {"throatX 0.05", {1.0, 340.0, 0.05, 0.0}, {1.0, 340.0, 1.0, 0.0}},
        {"throatVelocity -10", {1.0, 340.0, 1.0, -10.0}, {1.0, 340.0, 1.0, 1.0}},
        {"throatVelocity 1000.5", {1.0, 340.0, 1.0, 1000.5}, {1.0, 340.0, 1.0, 1.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InflowVariables a{}, b{};
        double machA = 0.0, machB = 0.0;
        const double ra = subsonicInflow(g, c.start, a, machA);
        const double rb = subsonicInflow(g, c.sameAs, b, machB);
        EXPECT_LT(ra, 1e-8);
        EXPECT_EQ(ra, rb);
        EXPECT_EQ(a.xr, b.xr);
        EXPECT_EQ(a.ae, b.ae);
        EXPECT_EQ(a.ut, b.ut);
        EXPECT_EQ(machA, machB);
    }
}

// A plenum of exhaust gas converts mesh 1's incident wave with its own
// g7 = 68/9, although mesh 1 holds air.
TEST(ValveInflow, ExhaustPlenumUsesItsOwnG7) {
    const double g7 = waveConstants(mixtureLaw(0.0).gamma).g7;
    ASSERT_NEAR(g7, 68.0 / 9.0, 1e-14);
    const Outcome o = runInflow(2.0, 773.0, 0.0, ductArea / 2.0, airMesh(1.2), freshValveEnd());
    EXPECT_EQ(o.beeps, 0);
    const double xi = std::pow(1.2, 1.0 / g7);
    EXPECT_NEAR(o.mesh.pRefLeft, std::pow(o.bound.endXRef, g7), 1e-12);
    EXPECT_NEAR(o.mesh.pLeft, std::pow(xi + o.bound.endXRef - 1.0, g7), 1e-12);
    // with air's g7 the superposition would be elsewhere
    EXPECT_GT(std::fabs(o.mesh.pLeft - std::pow(std::pow(1.2, 1.0 / 7.0) + o.bound.endXRef - 1.0, g7)), 1e-4);
    EXPECT_NEAR(o.flow.h0, 3400.0 / 3.0 * 773.0, 1e-3);  // cp T_pl of exhaust gas [J/kg]
}

// Plenum at 1 bar against an incident wave of 1.5: no inflow solution. The
// iteration does not converge and beeps once; its superposition lies above
// the plenum's. The retry from X_r = 1.1 takes place only when the stored
// endXRef was below 1, so a start from 0.5 ends where a start from 1.1 does,
// and a start from exactly 1 does not retry.
TEST(ValveInflow, NoConvergenceRetriesOnlyBelowOneAndBeeps) {
    auto from = [](double endXRef) {
        Tboundary b = freshValveEnd();
        b.endXRef = endXRef;
        return runInflow(1.0, 773.0, 1.0, ductArea / 10.0, airMesh(1.5), b);
    };
    const Outcome fromHalf = from(0.5), fromRetryValue = from(1.1), fromOne = from(1.0);
    for (const Outcome* o : {&fromHalf, &fromRetryValue, &fromOne}) {
        EXPECT_EQ(o->beeps, 1);
        EXPECT_GT(o->mesh.pLeft, 1.0);
    }
    EXPECT_EQ(fromHalf.bound.endXRef, fromRetryValue.bound.endXRef);
    EXPECT_EQ(fromHalf.bound.endARef, fromRetryValue.bound.endARef);
    EXPECT_EQ(fromHalf.flow.massFlow, fromRetryValue.flow.massFlow);
    EXPECT_GT(std::fabs(fromOne.bound.endXRef - fromRetryValue.bound.endXRef), 1e-3);
}

// A start value that faults in the first evaluation (a negative amplitude
// ratio raised to the non-integral g5 of air) leaves the first correction at
// zero; the bounds then move the variable back and the iteration goes on to
// the same solution as from a sound start, one iteration later.
TEST(ValveInflow, FirstEvaluationFaultLeavesTheIterateAndGoesOn) {
    {
        SCOPED_TRACE("subsonic, throatX = -0.5 (kept, since |X_t| >= 0.1)");
        const InflowGas g = inflowGas(2.0, 773.0, 1.0, ductArea / 2.0, airMesh(1.0));
        InflowVariables faulty{}, sound{};
        double machFaulty = 0.0, machSound = 0.0;
        const double rFaulty = subsonicInflow(g, InflowStart{1.0, 340.0, -0.5, 0.0}, faulty, machFaulty);
        const double rSound = subsonicInflow(g, InflowStart{1.0, 340.0, 1.0, 0.0}, sound, machSound);
        EXPECT_LT(rFaulty, 1e-8);
        EXPECT_EQ(rFaulty, rSound);
        EXPECT_EQ(faulty.xr, sound.xr);
        EXPECT_EQ(faulty.ut, sound.ut);
        EXPECT_EQ(machFaulty, machSound);
    }
    {
        SCOPED_TRACE("choked, X_r = -0.5 (kept, since only 0 is replaced)");
        const InflowGas g = inflowGas(2.0, 773.0, 1.0, ductArea * 0.7 / 150.0, airMesh(1.0));
        InflowVariables faulty{}, sound{};
        double machFaulty = 3.0, machSound = 3.0;
        const double rFaulty = chokedInflow(g, -0.5, faulty, machFaulty);
        const double rSound = chokedInflow(g, 1.1, sound, machSound);
        EXPECT_LT(rFaulty, 1e-8);
        EXPECT_EQ(rFaulty, rSound);
        EXPECT_EQ(faulty.xr, sound.xr);
        EXPECT_EQ(faulty.ae, sound.ae);
        EXPECT_EQ(machFaulty, 1.0);
    }
}

// An evaluation that never succeeds leaves the residual unevaluated: it
// does not read as converged, and throatMach keeps what it held.
TEST(ValveInflow, NeverEvaluatedIsNotConverged) {
    // A negative X_p gives X_t = X_p sqrt(5/6) < 0, so X_t^g5 faults in every
    // choked evaluation after F' and before F.
    InflowGas g = inflowGas(2.0, 773.0, 1.0, ductArea / 2.0, airMesh(1.0));
    g.xp = -1.0;
    InflowVariables v{};
    double mach = 7.0;
    const double r = chokedInflow(g, 1.0, v, mach);
    EXPECT_EQ(r, residualNotEvaluated);
    EXPECT_EQ(mach, 7.0);
    EXPECT_EQ(v.xr, 1.0);  // no correction was ever formed
}

// Plenum at 2 bar against an incident wave of 0.5, A_v = A_d/200, choked solve
// from X_r = 0.3: a later iterate (X_r near 0.074) gives X_s < 0, and that
// evaluation faults. It keeps F and F' of the previous one, the iteration goes
// on, and it converges to the solution found from X_r = 1.
TEST(ValveInflow, LaterEvaluationFaultIsCaughtAndTheIterationGoesOn) {
    const InflowGas g = inflowGas(2.0, 773.0, 1.0, ductArea / 200.0, airMesh(0.5));
    InflowVariables faulting{}, sound{};
    double machFaulting = 0.0, machSound = 0.0;
    double r = 0.0;
    ASSERT_NO_THROW(r = chokedInflow(g, 0.3, faulting, machFaulting));
    EXPECT_LT(r, 1e-8);
    EXPECT_LT(chokedInflow(g, 1.0, sound, machSound), 1e-8);
    EXPECT_NEAR(faulting.xr, sound.xr, 1e-9);
    EXPECT_NEAR(faulting.ae, sound.ae, 1e-6);  // m/s
    EXPECT_EQ(machFaulting, 1.0);
}
