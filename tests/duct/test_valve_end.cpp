#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "duct/condotto.h"
#include "duct/valve_end.h"
#include "duct/valve_inflow.h"
#include "duct/valve_outflow.h"
#include "duct/warning.h"
#include "tests/support/fixtures.h"

namespace {

const double ductArea = std::numbers::pi * 0.025 * 0.025 / 4.0;  // A_d [m2]
constexpr double dt = 1.0 / 36000.0;                              // [s]

// A 1 m duct of 25 mm diameter, as the run builds it: air at rest at 293 K.
std::unique_ptr<Tcondotto> builtDuct() { return fixtures::straightDuct(1.0); }

using fixtures::BeepCounter;

// Mesh 1 and the valve end of a built duct, with a given incident wave and
// stored throat velocity.
struct ValveEndState {
    Tmesh mesh;
    Tboundary bound;
};

ValveEndState stateWith(double pIncLeft, double throatVelocity) {
    const auto duct = builtDuct();
    ValveEndState s{duct->mesh[1], duct->bound[0]};
    s.mesh.pIncLeft = pIncLeft;
    s.bound.throatVelocity = throatVelocity;
    return s;
}

void expectSameState(const ValveEndState& a, const ValveEndState& b) {
    EXPECT_EQ(a.mesh.pRefLeft, b.mesh.pRefLeft);
    EXPECT_EQ(a.mesh.pLeft, b.mesh.pLeft);
    EXPECT_EQ(a.bound.dMass, b.bound.dMass);
    EXPECT_EQ(a.bound.dEnergy, b.bound.dEnergy);
    EXPECT_EQ(a.bound.dAirMass, b.bound.dAirMass);
    EXPECT_EQ(a.bound.kinEnergy, b.bound.kinEnergy);
    EXPECT_EQ(a.bound.endARef, b.bound.endARef);
    EXPECT_EQ(a.bound.throatVelocity, b.bound.throatVelocity);
    EXPECT_EQ(a.bound.endXRef, b.bound.endXRef);
    EXPECT_EQ(a.bound.throatX, b.bound.throatX);
    EXPECT_EQ(a.bound.throatMach, b.bound.throatMach);
}

} // namespace

TEST(ClosedValveEnd, ReflectsTheArrivingWave) {
    struct Case { const char* what; double pIncLeft, pLeft; };
    const Case cases[] = {
        {"compression 1.1", 1.1, 1.2084518},   // (2 * 1.1^(1/7) - 1)^7
        {"expansion 0.9", 0.9, 0.8086969},
        {"at rest", 1.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tmesh mesh = builtDuct()->mesh[1];
        mesh.pIncLeft = c.pIncLeft;
        Tboundary bound{1e-6, 0.3, 1e-6, 12.0, 456.0, -3.0, 1.02, 0.98, 0.7};
        closedValveEnd(mesh, bound);
        EXPECT_EQ(mesh.pRefLeft, c.pIncLeft);
        EXPECT_NEAR(mesh.pLeft, c.pLeft, 1e-7);
        EXPECT_EQ(bound.dMass, 0.0);
        EXPECT_EQ(bound.dEnergy, 0.0);
        EXPECT_EQ(bound.dAirMass, 0.0);
        EXPECT_EQ(bound.kinEnergy, 0.0);
        EXPECT_EQ(bound.throatMach, 0.0);
        // the working values wait for the next open step
        EXPECT_EQ(bound.endARef, 456.0);
        EXPECT_EQ(bound.throatVelocity, -3.0);
        EXPECT_EQ(bound.endXRef, 1.02);
        EXPECT_EQ(bound.throatX, 0.98);
    }
}

// What valveEnd must leave when it tries the given direction first: the
// state that this order of valveInflow/valveOutflow calls leaves, the second
// solve (when the first one's pLeft contradicts its direction) starting from
// what the first stored, with
//   dMass = mdot dt, dAirMass = x dMass, dEnergy = h0 dMass, kinEnergy = u_d^2/2.
// Plenum air at 773 K, mesh 1 as built (air, tRef 293 K).
struct Replay {
    ValveEndState state;
    bool fellBack;
    int beeps;
};

Replay replayInOrder(ValveEndState state, double pPlenum, double valveArea, bool inflowFirst) {
    BeepCounter counter;
    auto solve = [&](bool inflow) {
        Tmesh& m = state.mesh;
        Tboundary& b = state.bound;
        const ValveFlow f =
            inflow ? valveInflow(pPlenum, 773.0, 1.0, valveArea, m, b) : valveOutflow(pPlenum, valveArea, m, b);
        b.dMass = f.massFlow * dt;
        b.dAirMass = (inflow ? 1.0 : m.purity) * b.dMass;
        b.dEnergy = f.h0 * b.dMass;
        b.kinEnergy = f.uD * f.uD / 2.0;
    };
    solve(inflowFirst);
    const bool contradicted = inflowFirst ? state.mesh.pLeft > pPlenum : state.mesh.pLeft < pPlenum;
    if (contradicted) solve(!inflowFirst);
    return Replay{state, contradicted, counter.count()};
}

bool sameState(const ValveEndState& a, const ValveEndState& b) {
    return a.mesh.pRefLeft == b.mesh.pRefLeft && a.mesh.pLeft == b.mesh.pLeft && a.bound.dMass == b.bound.dMass &&
           a.bound.endXRef == b.bound.endXRef && a.bound.throatVelocity == b.bound.throatVelocity &&
           a.bound.throatX == b.bound.throatX && a.bound.throatMach == b.bound.throatMach;
}

// The direction tried first and the fallback. Each case gives the order of
// the solves that must have run; valveEnd must leave exactly the state that
// this order leaves. A_v = A_d/10.
TEST(ValveEnd, DirectionTriedFirstAndFallback) {
    struct Case {
        const char* what;
        double throatVelocity, pPlenum, pIncLeft;
        bool inflowFirst, fallsBack;
        int beeps;
    };
    const Case cases[] = {
        // inflow does not converge, beeps, its pLeft lies above P_pl; choked outflow decides
        {"v exactly 0: inflow first whatever the pressures", 0.0, 1.0, 1.5, true, true, 1},
        {"|v| <= 0.1, pIncLeft above P_pl: outflow alone", 0.05, 1.0, 1.5, false, false, 0},
        {"|v| <= 0.1 negative, pIncLeft above P_pl: outflow alone", -0.05, 1.0, 1.5, false, false, 0},
        {"|v| <= 0.1, pIncLeft below P_pl: inflow alone", 0.05, 2.0, 1.0, true, false, 0},
        {"|v| <= 0.1, equal ratios: inflow first", 0.05, 1.5, 1.5, true, true, 1},
        // outflow does not converge and beeps; inflow decides
        {"v = -5 m/s: outflow first whatever the pressures", -5.0, 2.0, 1.0, false, true, 1},
        {"v = +5 m/s: inflow first whatever the pressures", 5.0, 1.0, 1.5, true, true, 1},
    };
    const double valveArea = ductArea / 10.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ValveEndState start = stateWith(c.pIncLeft, c.throatVelocity);
        const Replay expected = replayInOrder(start, c.pPlenum, valveArea, c.inflowFirst);
        EXPECT_EQ(expected.fellBack, c.fallsBack);
        ASSERT_GT(std::fabs(expected.state.mesh.pLeft - c.pPlenum), 1e-6);  // no rest reset in these cases
        EXPECT_EQ(expected.beeps, c.beeps);

        ValveEndState actual = start;
        BeepCounter counter;
        valveEnd(actual.mesh, actual.bound, c.pPlenum, 773.0, 1.0, valveArea, dt);
        EXPECT_EQ(counter.count(), c.beeps);
        expectSameState(actual, expected.state);
    }
}

// The choice of direction over the start velocities 0, +-0.05, +-0.1, +-0.5
// and +-5 m/s, with the duct's incident ratio above the plenum's, below it
// and equal: the sign of v decides beyond 0.1 m/s, the pressures at or
// below it, and v exactly 0 always tries inflow first. Each pair of
// pressures is one where the two orders end in different states, so the
// state valveEnd leaves tells which order ran.
TEST(ValveEnd, DirectionOverStartVelocities) {
    struct Pressures { const char* what; double pPlenum, pIncLeft; };
    const Pressures ductAbove{"pIncLeft above P_pl", 1.0, 1.5};
    const Pressures ductBelow{"pIncLeft below P_pl", 2.0, 1.0};
    const Pressures equal{"equal ratios", 1.5, 1.5};
    struct Case { double throatVelocity; bool inflowFirstAbove, inflowFirstBelow, inflowFirstEqual; };
    const Case cases[] = {
        {0.0, true, true, true},       // first open step or after a rest reset
        {0.05, false, true, true},     // the pressures decide
        {-0.05, false, true, true},
        {0.1, false, true, true},      // 0.1 m/s itself still leaves it to the pressures
        {-0.1, false, true, true},
        {0.5, true, true, true},       // the sign decides
        {-0.5, false, false, false},
        {5.0, true, true, true},
        {-5.0, false, false, false},
    };
    const double valveArea = ductArea / 10.0;
    for (const Case& c : cases) {
        const std::pair<Pressures, bool> rows[] = {
            {ductAbove, c.inflowFirstAbove}, {ductBelow, c.inflowFirstBelow}, {equal, c.inflowFirstEqual}};
        for (const auto& [p, inflowFirst] : rows) {
            SCOPED_TRACE(::testing::Message() << "v = " << c.throatVelocity << " m/s, " << p.what);
            const ValveEndState start = stateWith(p.pIncLeft, c.throatVelocity);
            const Replay expected = replayInOrder(start, p.pPlenum, valveArea, inflowFirst);
            const Replay other = replayInOrder(start, p.pPlenum, valveArea, !inflowFirst);
            ASSERT_FALSE(sameState(expected.state, other.state) && expected.beeps == other.beeps)
                << "the two orders cannot be told apart";

            ValveEndState actual = start;
            BeepCounter counter;
            valveEnd(actual.mesh, actual.bound, p.pPlenum, 773.0, 1.0, valveArea, dt);
            EXPECT_EQ(counter.count(), expected.beeps);
            expectSameState(actual, expected.state);
        }
    }
}

// The quoted outcome of the first two direction cases: inflow first from the
// state after construction, beep, then choked outflow; with v = 0.05 m/s the
// outflow alone, to the same outcome without a beep.
TEST(ValveEnd, InflowFailsAndChokedOutflowDecides) {
    for (double v : {0.0, 0.05}) {
        SCOPED_TRACE(v);
        ValveEndState s = stateWith(1.5, v);
        BeepCounter counter;
        valveEnd(s.mesh, s.bound, 1.0, 773.0, 1.0, ductArea / 10.0, dt);
        EXPECT_EQ(counter.count(), v == 0.0 ? 1 : 0);
        EXPECT_NEAR(s.bound.dMass, -5.99741e-7, 1e-12);  // kg
        EXPECT_EQ(s.bound.dAirMass, s.bound.dMass);
        EXPECT_EQ(s.bound.throatMach, 1.0);
        EXPECT_NEAR(s.mesh.pLeft, 2.029947, 1e-6);
    }
}

// Air mass takes the purity of the side the gas leaves: the plenum's for
// inflow, mesh 1's for outflow.
TEST(ValveEnd, AirMassFromTheSideTheGasLeaves) {
    struct Case { const char* what; double throatVelocity, pPlenum, pIncLeft, plenumPurity, meshPurity, purity; };
    const Case cases[] = {
        {"inflow of plenum gas 0.3", 5.0, 2.0, 1.0, 0.3, 1.0, 0.3},
        {"outflow of mesh gas 0.5", -5.0, 1.0, 1.5, 1.0, 0.5, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ValveEndState s = stateWith(c.pIncLeft, c.throatVelocity);
        s.mesh.purity = c.meshPurity;
        BeepCounter counter;
        valveEnd(s.mesh, s.bound, c.pPlenum, 773.0, c.plenumPurity, ductArea / 10.0, dt);
        EXPECT_EQ(counter.count(), 0);
        EXPECT_NE(s.bound.dMass, 0.0);
        EXPECT_EQ(s.bound.dAirMass, c.purity * s.bound.dMass);
    }
}

// Equal pressures on both sides put the valve end at rest: no transfers,
// the sent wave equal to the arriving one, the working values reset.
TEST(ValveEnd, RestRule) {
    struct Case { const char* what; double throatVelocity, pIncLeft, valveArea; };
    const Case cases[] = {
        // valveInflow finds no flow
        {"plenum and duct at rest", 0.0, 1.0, ductArea / 10.0},
        // a converged valveOutflow through the full duct area has X_s = X_p
        {"valve area equal to the duct's", -5.0, 1.5, ductArea},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ValveEndState s = stateWith(c.pIncLeft, c.throatVelocity);
        BeepCounter counter;
        valveEnd(s.mesh, s.bound, 1.0, 293.0, 1.0, c.valveArea, dt);
        EXPECT_EQ(counter.count(), 0);
        EXPECT_EQ(s.mesh.pRefLeft, c.pIncLeft);
        EXPECT_NEAR(s.mesh.pLeft, 1.0, 1e-6);
        EXPECT_EQ(s.bound.dMass, 0.0);
        EXPECT_EQ(s.bound.dEnergy, 0.0);
        EXPECT_EQ(s.bound.dAirMass, 0.0);
        EXPECT_EQ(s.bound.kinEnergy, 0.0);
        EXPECT_EQ(s.bound.endXRef, 1.0);
        EXPECT_EQ(s.bound.throatX, 1.0);
        EXPECT_EQ(s.bound.endARef, 500.0);
        EXPECT_EQ(s.bound.throatVelocity, 0.0);
        EXPECT_EQ(s.bound.throatMach, 0.0);
    }
}

// The first open step of a run: plenum of air at 2 bar and 773 K, the duct
// as built, A_v = A_d 0.7/150 (about 2.2907446e-6 m2): inflow through a
// choked throat.
TEST(ValveEnd, FirstOpenStepOfARun) {
    auto duct = builtDuct();
    Tmesh& mesh = duct->mesh[1];
    Tboundary& bound = duct->bound[0];
    const double valveArea = mesh.area * 0.7 / 150.0;
    EXPECT_NEAR(valveArea, 2.2907446e-6, 1e-13);
    BeepCounter counter;
    valveEnd(mesh, bound, 2.0, 773.0, 1.0, valveArea, dt);
    EXPECT_EQ(counter.count(), 0);
    EXPECT_EQ(bound.throatMach, 1.0);
    EXPECT_NEAR(bound.throatVelocity, 508.74961, 1e-5);  // m/s
    EXPECT_NEAR(bound.throatX, 1.0078912, 1e-7);
    EXPECT_NEAR(bound.dMass, 1.8746076e-8, 1e-15);       // kg
    EXPECT_EQ(bound.dAirMass, bound.dMass);
    EXPECT_NEAR(bound.dEnergy, 1004.5 * 773.0 * bound.dMass, 1e-12);  // J: h0 = cp T_pl
    EXPECT_NEAR(bound.dEnergy, 0.014555925, 1e-9);
    EXPECT_DOUBLE_EQ(mesh.pRefLeft, mesh.pLeft);
    EXPECT_NEAR(mesh.pLeft, 1.00754, 1e-5);
    EXPECT_NEAR(bound.kinEnergy, 4.46, 0.005);  // J/kg
    EXPECT_NEAR(bound.endARef, 556.7, 0.05);    // m/s
}

// Discharge coefficients: each solve sees Cd A of its own direction, so a
// step with coefficients is the step of the plain valve of that effective
// area, bit for bit, and the other direction's coefficient plays no part.
// Inflow: the first open step of a run (choked). Its mass flow is Cd times
// the classical choked flow of the plenum through A,
//   mdot = A p0 P sqrt(gamma/(R T)) (2/(gamma + 1))^((gamma+1)/(2(gamma-1)))
// = 6.74858733e-4 kg/s for A_d 0.7/150, air at 2 atm and 773 K (Python);
// 0.8 of it is 5.39886986e-4 kg/s. Outflow: a compression arriving at a
// plenum at 1 atm, through a valve of a tenth of the duct's area.
TEST(ValveEnd, DischargeCoefficientOfTheDirectionSolved) {
    struct Case {
        const char* what;
        double pPlenum, pIncLeft, area;  // [-], [-], A as a share of the duct's
        double cdIn, cdOut;
        double effective;                // the share of A the step must see
    };
    const Case cases[] = {
        {"inflow through Cd 0.8", 2.0, 1.0, 0.7 / 150.0, 0.8, 0.5, 0.8},
        {"inflow, Cd 1", 2.0, 1.0, 0.7 / 150.0, 1.0, 0.5, 1.0},
        {"outflow through Cd 0.6", 1.0, 1.5, 0.1, 0.3, 0.6, 0.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ValveEndState with = stateWith(c.pIncLeft, c.pIncLeft > c.pPlenum ? -5.0 : 0.0);
        ValveEndState plain = with;
        const double a = c.area * ductArea;
        valveEnd(with.mesh, with.bound, c.pPlenum, 773.0, 1.0, a, dt, c.cdIn, c.cdOut);
        valveEnd(plain.mesh, plain.bound, c.pPlenum, 773.0, 1.0, c.effective * a, dt);
        expectSameState(with, plain);
        if (c.pIncLeft < c.pPlenum) {
            EXPECT_EQ(with.bound.throatMach, 1.0);
            EXPECT_NEAR(with.bound.dMass / dt, c.effective * 6.74858732809392e-4, 1e-12);
        } else {
            EXPECT_LT(with.bound.dMass, 0.0);
        }
    }
}
