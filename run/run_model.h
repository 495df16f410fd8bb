// The model's constants of a run as inputs: the run length and time step,
// the plenum temperature, the ambient air, the wall friction, the mesh
// length, the duct's shape, the valve schedule and its discharge
// coefficients, the initial state by sections, the heat through the wall.
// Every default is the value the model had
// before these became inputs, so a run with the defaults writes the same
// bytes as ever.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "duct/initial_sections.h"

// A point of a table: two values in the units of the key that holds it.
using TablePoint = std::array<double, 2>;

// The valve's opening against time. With no ramp and no lift curve the
// valve follows the default schedule of steps (valve_schedule.h).
struct ValveInput {
    // Linear ramps in time: from shut to peakArea over openTime, held for
    // holdTime, back to shut over closeTime [s]; all three 0: none given.
    double openTime = 0, holdTime = 0, closeTime = 0;
    // Lift curve: time [s] and open fraction 0..1 of peakArea, linear
    // between its points, its first and last fractions held before and
    // after them.
    std::vector<TablePoint> lift;
    std::string liftFile;  // where the lift curve was read from ("" : given inline)
    // The fully open area [m2]; 0: 0.7 of the duct's area at the valve.
    double peakArea = 0;

    bool ramps() const { return openTime > 0 || holdTime > 0 || closeTime > 0; }
    bool given() const { return ramps() || !lift.empty(); }
    bool operator==(const ValveInput&) const = default;
};

struct RunModel {
    double steps = 0;                     // time steps; 0: 2500, or what the cycles need
    double dt = 1.0 / 36000.0;            // time step                         [s]
    double plenumTemperature = 773.0;     // plenum temperature at the start  [K]
    double friction = 0.006;              // wall friction coefficient        [-]
    double meshLength = 0.03;             // target mesh length               [m]
    std::vector<TablePoint> shape;        // (x [m], d [m]) from the valve; empty: one diameter
    ValveInput valve;
    double period = 0;                    // the valve schedule repeats every period [s]; 0: once
    double cycles = 0;                    // how many times; 0: once
    // The still air at the open end, in which the duct starts at rest.
    double ambientPressure = 1.0;         // ratio to 101325 Pa            [atm]
    double ambientTemperature = 293.0;    //                               [K]
    // Discharge coefficients of the valve, for flow into the duct (in) and
    // back into the plenum (out): the effective flow area is Cd times the
    // schedule's area. A constant (0: not given, the area as it is) or a
    // table of (open fraction 0..1, Cd), linear between its points and held
    // beyond them; a table given replaces the constant.
    double cdIn = 0, cdOut = 0;           // [-]
    std::vector<TablePoint> cdInTable, cdOutTable;
    // The duct's initial state by sections (x from the valve end [m]); empty:
    // the ambient air everywhere.
    std::vector<InitialSection> sections;
    // Heat through the wall (duct/wall_exchange.h), off while the wall's
    // temperature is 0: a given coefficient, or with wallColburn 1 one from
    // Colburn's analogy with the friction coefficient and the gas's Prandtl
    // number.
    double wallTemperature = 0;           // 0: no heat through the wall [K]
    double wallH = 0;                     // 0: not given                [W/(m2 K)]
    double wallColburn = 0;               // 1: h from Colburn's analogy [-]
    double wallPrandtl = 0.71;            //                             [-]
    // The scheme's corrected forms, 0 (off) or 1 (on): the friction as the
    // wall shear, its dissipation kept in the gas, and the meshes' waves
    // held to the pressure of their mass and energy (condotto.h).
    double wallShearFriction = 0;         // [-]
    double waveMassConsistency = 0;       // [-]
    // The boundaries between meshes (duct/contact_boundary.h): 0 with the
    // upstream mesh's gas on both faces, 1 with each face's own gas,
    // matching pressure and velocity across a contact of two gases, and each
    // mesh's waves re-split for the new aRef after its update.
    double contactBoundary = 0;           // [-]

    bool operator==(const RunModel&) const = default;
};

constexpr int defaultStepCount = 2500;
