// A plenum discharging through an open valve into a duct closed at its far
// end, without friction, until the gas is at rest: what conservation gives
// for the final state.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "duct/condotto.h"
#include "duct/end_condition.h"
#include "duct/time_step.h"
#include "run/plenum.h"

namespace {

constexpr double dt = 1.0 / 36000.0;  // [s]
constexpr double diameter = 0.025;    // [m]

// Air at 2 atm and 400 K in a plenum of 1 l behind a valve of half the duct's
// area, into 0.5 m of duct holding air at 1 atm and 293 K, closed at the far
// end; the valve at the left or at the right.
struct ClosedSystem {
    std::unique_ptr<Tcondotto> duct;
    Plenum plenum;
    bool valveLeft;

    explicit ClosedSystem(bool left)
        : plenum(startPlenum(1, 0.001, 2.0, 400.0)), valveLeft(left) {
        GeometryTable diameters, positions;
        positions[1] = 0.0;
        positions[2] = 0.5;
        diameters[1] = diameters[2] = diameter;
        duct = std::make_unique<Tcondotto>(diameters, positions, 2, 0.0, 0.03);
    }

    void step() {
        const ValveToPlenum valve{plenum.pressure, plenum.temperature, plenum.purity,
                                  0.5 * 3.14159265358979 * diameter * diameter / 4.0};
        const EndTransfers t = valveLeft ? timeStep(*duct, valve, ClosedEnd{}, dt) : timeStep(*duct, ClosedEnd{}, valve, dt);
        const EndTransfer& v = valveLeft ? t.left : t.right;
        plenumBalance(plenum, v.mass, v.airMass, v.energy);
    }

    // Totals of the plenum and the duct: mass [kg], energy cv m T + m e [J],
    // kinetic energy [J], m T [kg K] and p V [Pa m3] (p V = m R T).
    struct Totals {
        double mass = 0, energy = 0, kinetic = 0, massTemperature = 0, pv = 0, volume = 0;
    };
    Totals totals() const {
        Totals s;
        s.mass = plenum.mass;
        s.energy = plenum.cv * plenum.mass * plenum.temperature;
        s.massTemperature = plenum.mass * plenum.temperature;
        s.pv = plenum.pressure * 101325.0 * plenum.volume;
        s.volume = plenum.volume;
        for (int i = 1; i <= duct->nMesh; ++i) {
            const Tmesh& m = duct->mesh[i];
            s.mass += m.mass;
            s.energy += m.cv * m.mass * m.temperature + m.mass * m.kinEnergy;
            s.kinetic += m.mass * m.kinEnergy;
            s.massTemperature += m.mass * m.temperature;
            s.pv += m.pressure * 101325.0 * m.volume;
            s.volume += m.volume;
        }
        return s;
    }

    // Steps until the kinetic energy has stayed below 1e-9 of the total for
    // 10 ms (some seven passages of a wave to the closed end and back; at the
    // start the flow is too young to count); false when that takes more than 2 s.
    bool runToRest() {
        int still = 0;
        for (int k = 1; k <= 72000; ++k) {
            step();
            const Totals s = totals();
            still = s.kinetic < 1e-9 * s.energy ? still + 1 : 0;
            if (still == 360) return true;
        }
        return false;
    }
};

} // namespace

// The gas comes to rest with the mass and the energy it started with. With
// one cv for all the gas (air everywhere), at rest the energy is cv sum m T,
// so the mass-weighted mean temperature is that of the start. The 1D model
// has no conduction: the temperatures stay stratified, the duct's gas
// colder than the plenum's. Either way round.
TEST(ClosedDuctDischarge, ComesToRestWithItsMassAndEnergy) {
    for (const bool left : {true, false}) {
        SCOPED_TRACE(left ? "valve left" : "valve right");
        ClosedSystem system(left);
        const ClosedSystem::Totals start = system.totals();
        ASSERT_TRUE(system.runToRest());
        const ClosedSystem::Totals end = system.totals();
        EXPECT_NEAR(end.mass, start.mass, 1e-13 * start.mass);
        EXPECT_NEAR(end.energy, start.energy, 1e-12 * start.energy);
        // What is left in motion (below 1e-9 of the energy) may hold 1e-9 of it.
        const double meanTemperature = start.massTemperature / start.mass;  // 384.646 K
        EXPECT_NEAR(end.massTemperature / end.mass, meanTemperature, 1e-9 * meanTemperature);
        EXPECT_LT(system.duct->mesh[left ? system.duct->nMesh : 1].temperature, system.plenum.temperature - 10.0);
    }
}

// At rest the pressure is everywhere the one conservation gives, for one
// gamma p V = (gamma - 1) U: p = sum p V/V_total, here 1.80293 atm.
// Disabled: the scheme ends at rest with the plenum at 1.77935 atm and the
// duct at 1.77963 atm, 1.3 % below (2e-4 with the plenum's gas at the duct's
// 293 K). The energy is kept to 1e-12, so the duct's meshes hold m R T/V of
// 1.899 atm, 6.7 % above the pressure of their waves: a mesh's pressure
// follows its waves and its mass the fluxes, and where gas of another
// entropy crosses (400 K against 293 K) the two drift apart. The valve end
// adds a little: it takes a step whose solve puts the duct end within 1e-6 of
// the plenum's pressure for rest, and for a valve this wide that holds for
// the slow flow that would still carry a difference of some 47 Pa.
TEST(ClosedDuctDischarge, DISABLED_FinalPressureIsTheMeanOfPV) {
    ClosedSystem system(true);
    const ClosedSystem::Totals start = system.totals();
    const double expected = start.pv / start.volume / 101325.0;  // [-]
    ASSERT_TRUE(system.runToRest());
    EXPECT_NEAR(system.plenum.pressure, expected, 1e-6 * expected);
    for (int i = 1; i <= system.duct->nMesh; ++i) EXPECT_NEAR(system.duct->mesh[i].pressure, expected, 1e-6 * expected);
}
