// The conditions at the two ends of a duct: what each end of the duct meets
// in one time step. Each is one case of EndCondition; the time step visits
// the right end (mesh N, bound[N]) and then the left end (mesh 1, bound[0])
// once per step, after the boundaries between meshes and before the mesh
// update. A new kind of end is a new solver file and one case here.
#pragma once

#include <variant>

#include "duct/condotto.h"

// The valve to a plenum (valve_end.h): the plenum's state and the valve's
// flow area in the step. Below 1e-10 m2 the valve counts as shut and the
// arriving wave is sent back unchanged.
struct ValveToPlenum {
    double plenumPressure;     // plenum pressure / 101325 Pa  [-]
    double plenumTemperature;  // [K]
    double plenumPurity;       // air mass fraction of the plenum gas [-]
    double area;               // valve flow area of the step  [m2]
    // Discharge coefficients of the step: the valve's effective flow area is
    // cdIn area for flow into the duct, cdOut area for flow back into the
    // plenum. 1: the area as given.
    double cdIn = 1.0;         // [-]
    double cdOut = 1.0;        // [-]
    // The pressure ratio of the duct at rest (the ambient): after a step of
    // no flow the valve's iterations start again from a duct at rest there.
    double restPressure = 1.0;  // [-]
};

// The open end to still ambient air (open_end.h), at the pressure ratio
// pressure (to 101325 Pa) and the temperature [K]. At inflow the pressure at
// the duct end lies below the ambient by inflowLoss times the dynamic
// pressure of the gas drawn in, p_a - p = K rho u^2/2 (0: the end holds the
// ambient pressure; 1: the loss-free, Bernoulli entry; 1 + zeta: an entry of
// loss coefficient zeta, e.g. 0.5 for a sharp-edged flush inlet).
struct OpenEnd {
    double pressure = 1.0;     // [-]
    double temperature = 293.0;  // [K]
    double inflowLoss = 0.0;   // K [-]
};

// A closed end (closed_end.h): a wall across the duct, u = 0 there.
struct ClosedEnd {};

// A reservoir of fixed state (reservoir_end.h) joined to the duct end
// without a valve: the pressure ratio pressure, the temperature [K] and the
// air mass fraction purity of its gas.
struct Reservoir {
    double pressure = 1.0;       // [-]
    double temperature = 293.0;  // [K]
    double purity = 1.0;         // [-]
};

// An anechoic end (anechoic_end.h): the duct goes on without end in still
// air at the pressure ratio pressure and the temperature [K]; a wave leaves
// through it and nothing comes back.
struct Anechoic {
    double pressure = 1.0;       // [-]
    double temperature = 293.0;  // [K]
};

// What a junction hands to one of its ports for one step (junction.h), seen
// from the duct's end as at a right end: transfers positive out of the duct,
// into the junction.
struct JunctionAnswer {
    double reflected = 1.0;      // wave sent back into the duct            [-]
    double superposition = 1.0;  // superposition pressure ratio at the port [-]
    double dMass = 0.0;          // mass into the junction                  [kg]
    double dEnergy = 0.0;        // energy into the junction                [J]
    double dAirMass = 0.0;       // air mass into the junction              [kg]
    double kinEnergy = 0.0;      // u^2/2 of the gas at the port            [J/kg]
    bool solved = false;         // set by the network's junction solve
};

// One port of a junction of a network (network.h): the end of a duct that
// meets the junction. The network solves the junction from the incident
// waves of all its ports and stores each port's answer here before the end
// step, which then only applies it (junction_port.h).
struct JunctionPort {
    int junction = 0;  // index in Network::junctions
    int port = 0;      // index in that junction's ports
    JunctionAnswer answer{};
};

using EndCondition = std::variant<ValveToPlenum, OpenEnd, ClosedEnd, Reservoir, Anechoic, JunctionPort>;

// The valve flow area below which a valve counts as shut [m2].
constexpr double closedValveArea = 1e-10;

// What crossed one end in a step, positive into the duct.
struct EndTransfer {
    double mass;     // [kg]
    double airMass;  // [kg]
    double energy;   // [J]
};

// What crossed the two ends of a duct in a step.
struct EndTransfers {
    EndTransfer left;   // at the left end of mesh 1 (bound[0])
    EndTransfer right;  // at the right end of mesh N (bound[N])
    // The heat through the wall into the gas of all meshes in the step,
    // which the duct's energy gains beside what crossed its ends [J]
    // (wall_exchange.h; 0 without a wall exchange).
    double wallHeat = 0.0;
};

enum class DuctSide { left, right };

// One step of the end at the given side of mesh, whose boundary record there
// is boundary, over dt [s]. Each end's solver is written for one side (the
// valve and the closed end for the left end, the open end, the reservoir and
// the anechoic end for the right one); at the other side
// it works on the mesh seen from that end (left and right wave fields
// exchanged, the fluxes' sign turned), so every end can stand at either side.
// Catches nothing.
void endStep(const EndCondition& end, DuctSide side, Tmesh& mesh, Tboundary& boundary, double dt);

// The valve flow area of the step [m2]: that of the left end when it is a
// valve, else that of the right end, else 0.
double valveAreaOf(const EndCondition& left, const EndCondition& right);
