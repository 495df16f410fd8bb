// Flow from the plenum through the valve into mesh 1.
//
// The plenum is a reservoir at rest whose state (pressure ratio P_pl,
// temperature T_pl, purity x_pl) is the stagnation state of the flow. From the
// plenum to the valve throat (area A_v) the gas expands without loss; from the
// throat the stream widens abruptly into the duct (area A_d), conserving
// momentum but not entropy, so the gas entering the duct has its own reference
// speed of sound a_e. Energy is conserved from the plenum to the duct end.
// A throat that would have to run faster than sound is held sonic (choked)
// and the momentum balance is dropped.
//
// Two Newton iterations serve the two throat states: subsonicInflow on
// (X_r, a_e, X_t, u_t) and chokedInflow on X_r alone. Velocities are positive
// from the plenum into the duct. Gas properties are the plenum's alone.
#pragma once

#include <cmath>
#include <limits>

#include "duct/condotto.h"

// What a valve flow solve hands back to the valve end.
struct ValveFlow {
    double massFlow;  // mass flow rate through the valve, + into the duct  [kg/s]
    double h0;        // specific enthalpy + kinetic energy at the duct end  [J/kg]
    double uD;        // gas velocity at the duct end (only u_d^2 is used)  [m/s]
};

// Residual that no evaluation has computed yet: it never reads as converged.
constexpr double residualNotEvaluated = std::numeric_limits<double>::max();

// Newton correction F/F' of a one-variable iteration [unit of the variable].
// Where it cannot be formed - no evaluation has yet produced both F and F',
// the derivative is exactly 0 (Newton has no direction there), or the
// quotient overflows - the correction is 0: the iterate stays where it is and
// the iteration goes on. A stalled iteration ends with the residual it has,
// which the caller's warning and retry then judge.
inline double newtonCorrection(bool evaluated, double f, double df) {
    if (!evaluated || df == 0.0) return 0.0;
    const double c = f / df;
    return std::isfinite(c) ? c : 0.0;
}

// The plenum-side givens of the inflow solve, fixed for one valve step.
struct InflowGas {
    double gasR;     // plenum gas constant R                          [J/(kg K)]
    double cp;       // plenum cp                                      [J/(kg K)]
    double gamma;    // cp/(cp - R)                                    [-]
    double g5;       // 2/(gamma - 1)
    double g7;       // 2 gamma/(gamma - 1)
    double xp;       // X_p = P_pl^(1/g7)                              [-]
    double ap;       // a_p = sqrt(gamma R T_pl), plenum speed of sound [m/s]
    double aRefP;    // aRef_p = a_p/X_p                               [m/s]
    double rhoRefP;  // rhoRef_p = 101325/(R T_pl/X_p^2)               [kg/m3]
    double xi;       // X_i = pIncLeft^(1/g7), with the plenum's g7     [-]
    double ductArea;   // A_d, mesh 1's area                           [m2]
    double valveArea;  // A_v, the throat area                         [m2]
};

// The variables of the inflow solve.
struct InflowVariables {
    double xr;  // X_r, amplitude ratio of the wave sent into mesh 1   [-]
    double ae;  // a_e, reference speed of sound at the duct end       [m/s]
    double xt;  // X_t, amplitude ratio in the throat                  [-]
    double ut;  // u_t, gas velocity in the throat                     [m/s]
};

// The stored values the subsonic iteration starts from (bound[0]).
struct InflowStart {
    double endXRef;
    double endARef;         // [m/s]
    double throatX;
    double throatVelocity;  // [m/s]
};

// Gas properties of the plenum purity, the plenum reference state and X_i.
InflowGas inflowGas(double plenumPressure, double plenumTemperature /* K */, double plenumPurity,
                    double valveArea /* m2 */, const Tmesh& mesh);

// Four-variable Newton iteration for a subsonic throat with the exact
// Jacobian. Leaves the variables and throatMach at the iterate it settles on
// and returns its final residual max|F_i| (mixed units).
double subsonicInflow(const InflowGas& gas, const InflowStart& start, InflowVariables& v, double& throatMach);

// One-variable Newton iteration on X_r for a sonic throat, from startXr.
// Leaves X_r, a_e, X_t, u_t and throatMach = 1 and returns its final
// residual |F| [kg/s].
double chokedInflow(const InflowGas& gas, double startXr, InflowVariables& v, double& throatMach);

// The valve end for flow from the plenum into mesh 1: writes mesh.pRefLeft,
// mesh.pLeft and the five valve-only fields of boundary, and returns the mass
// flow, h0 and u_d. Sounds the system beep when it does not converge.
ValveFlow valveInflow(double plenumPressure, double plenumTemperature /* K */, double plenumPurity,
                      double valveArea /* m2 */, Tmesh& mesh, Tboundary& boundary);
