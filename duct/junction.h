// A junction of several duct ends: a point where two or more ducts meet and
// exchange gas within one time step, without a volume of its own (it stores
// no mass and no energy).
//
// Every port (one duct end) brings the wave Pi that arrives at it from its
// duct and takes back a reflected wave Pr; between them lie the port's
// superposition Xs = Xi + Xr - 1 and its flow, X = P^(1/g7) with the g7 of
// the port's end mesh. The junction is one unknown pressure P_J common to all
// ports; the model (one file each) ties the port's state to it:
//   junction_constant_pressure.h: the static pressure of every port is P_J;
//   junction_losses.h:            the stagnation pressure of every port is
//                                 P_J plus or minus its loss.
// For a given P_J each port's Mach number M (positive into the junction)
// follows from its own incident wave,
//   M = g5 (Xi - Xr)/Xs = g5 (2 Xi - Xs - 1)/Xs,
// and P_J is found so that the mass flows into the junction sum to zero:
//   sum_i mdot_i(P_J) = 0.
// The sum falls as P_J rises, from >= 0 at the lowest of the ports' rest
// pressures (2 Xi - 1)^g7 to <= 0 at the highest, so the root is bracketed
// and found by regula falsi (Illinois).
//
// Ports that flow into the junction carry their own gas (the end mesh's
// reference state, enthalpy cp T and purity, as at the boundary between two
// meshes); the junction mixes them, and every port that flows out of it
// carries the mixture at its stagnation enthalpy h0 = sum dE_in / sum dm_in
// and purity x = sum dmAir_in / sum dm_in. The outflows are finally scaled to
// carry exactly the inflowing mass, so that mass, air mass and energy are
// conserved through the junction to rounding whatever the solve's residual.
//
// A port that would have to run beyond the speed of sound (into or out of the
// junction) is held at M = +-1, its flow choked; the junction then warns
// (WarningKind::sonicFlow, with the port's end mesh) and goes on.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "duct/condotto.h"
#include "duct/end_condition.h"

enum class JunctionModel {
    constantPressure,  // Benson's constant-pressure junction (junction_constant_pressure.h)
    pressureLoss,      // stagnation pressure with a loss coefficient per port (junction_losses.h)
};

// The model's name in the input sets: "pressione_costante", "perdite".
const char* junctionModelName(JunctionModel model);
// The model of a name; nullopt for an unknown name.
std::optional<JunctionModel> junctionModelOf(std::string_view name);

// One end of one duct of a network.
struct DuctEnd {
    int duct = 0;  // index in Network::ducts
    DuctSide side = DuctSide::right;
};

// The gas at one port as the junction sees it: the wave arriving from the
// duct and the gas of the duct's end mesh.
struct JunctionPortGas {
    const Tmesh* mesh;   // the end mesh (named by a warning)
    double incident;     // Pi, wave arriving at the junction       [-]
    double xi;           // Xi = Pi^(1/g7), formed by the solve     [-]
    double area;         // flow area of the end mesh               [m2]
    double g4, g5, g7;   // wave constants of the end mesh          [-]
    double gamma;        // [-]
    double aRef;         // [m/s]
    double rhoRef;       // [kg/m3]
    double cp;           // [J/(kg K)]
    double temperature;  // [K]
    double purity;       // [-]
    double loss;         // loss coefficient K of the port (pressureLoss) [-]
};

// A port's state for a trial junction pressure, from the model.
// A port's state for a trial junction pressure: Xs, M and the clamp from the
// model, the flow from the solve.
struct JunctionPortFlow {
    double xs = 1.0;        // superposition amplitude ratio Xs [-]
    double mach = 0.0;      // M = g5 (2 Xi - Xs - 1)/Xs, positive into the junction [-]
    bool sonic = false;     // held at |M| = 1
    double velocity = 0.0;  // u, positive into the junction [m/s]
    double massFlow = 0.0;  // mdot = rho A u, positive into the junction [kg/s]
};

// A junction of a network. The ports and the loss coefficients are inputs;
// the state of the last step and the working space belong to the solve.
struct Junction {
    JunctionModel model = JunctionModel::constantPressure;
    std::vector<DuctEnd> ports;            // 2 or more duct ends
    std::vector<double> lossCoefficients;  // K >= 0 per port (pressureLoss); empty: 0 at every port [-]

    // State of the last step.
    double pressure = 1.0;       // P_J: static (constantPressure) or stagnation (pressureLoss) [-]
    double temperature = 293.0;  // stagnation temperature of the mixed gas flowing out [K]
    double purity = 1.0;         // air mass fraction of the mixed gas [-]

    // Working space, one entry a port, sized once (network.h: addJunction).
    std::vector<JunctionPortGas> gas;
    std::vector<JunctionPortFlow> flow;
    std::vector<JunctionAnswer> answers;
};

// Solves junction for one step of dt [s] from gas (one entry a port, in the
// order of ports): finds P_J, stores it with the mixed gas's stagnation
// temperature and purity, and writes answers (reflected wave, superposition
// and transfers into the junction of each port). Warns for a choked port.
// Raises FloatError for a port whose wave leaves no gas (2 Xi - 1 <= 0) or
// for any fault of the arithmetic. Allocates nothing.
void solveJunction(Junction& junction, double dt);

// The port's state under the model for the junction pressure pJ (the two
// model files).
JunctionPortFlow junctionPortFlow(JunctionModel model, const JunctionPortGas& gas, double pJ);
