// Flow from mesh 1 through the valve back into the plenum.
//
// The gas accelerates without loss from the duct end into the valve throat
// (area A_v), so the throat shares the reference state of mesh 1's gas; beyond
// the throat it leaves as a jet whose kinetic energy the plenum loses. While
// the throat is subsonic the jet leaves at the plenum pressure; when that
// would need more than sonic speed the throat is held sonic (choked) and its
// pressure follows from the mass balance. Each case is a Newton iteration on
// X_r, the amplitude ratio of the wave sent into mesh 1: subsonicOutflow and
// chokedOutflow. Only the plenum pressure enters from the plenum.
//
// Inside these solves the velocities w_d and w_t are positive from the duct
// towards the plenum; what is handed back and stored is positive into the duct.
#pragma once

#include "duct/condotto.h"
#include "duct/valve_inflow.h"  // ValveFlow, newtonCorrection, residualNotEvaluated

// The duct-side givens of the outflow solve, fixed for one valve step. Gas
// properties are those of mesh 1's purity; its reference state comes from
// mesh 1's tRef alone (its aRef and rhoRef fields are not read).
struct OutflowGas {
    double cp;         // cp of mesh 1's gas                          [J/(kg K)]
    double g5;         // 2/(gamma - 1)
    double g6;         // (gamma + 1)/(gamma - 1)
    double g7;         // 2 gamma/(gamma - 1)
    double tRefD;      // t1, mesh 1's reference temperature           [K]
    double aRefD;      // aRef_d = sqrt(gamma R t1)                    [m/s]
    double rhoRefD;    // rhoRef_d = 101325/(R t1)                     [kg/m3]
    double xp;         // X_p = P_pl^(1/g7) with this gas's g7         [-]
    double xi;         // X_i = pIncLeft^(1/g7)                        [-]
    double areaRatio;  // A_d/A_v                                      [-]
    double valveArea;  // A_v                                          [m2]
};

// The variables of the outflow solve.
struct OutflowVariables {
    double xr;  // X_r, amplitude ratio of the wave sent into mesh 1   [-]
    double xt;  // X_t, amplitude ratio in the throat                  [-]
    double wt;  // w_t, throat velocity towards the plenum             [m/s]
    bool onBound = false;  // the last Newton step was held at X_r <= X_i
};

OutflowGas outflowGas(double plenumPressure, double valveArea /* m2 */, const Tmesh& mesh);

// Newton iteration on X_r for a subsonic throat at the plenum pressure, from
// startXr. Leaves X_r, X_t, w_t and throatMach at its last iterate and
// returns its final residual |F| [m2/s2].
double subsonicOutflow(const OutflowGas& gas, double startXr, OutflowVariables& v, double& throatMach);

// Newton iteration on X_r for a sonic throat, from startXr. Leaves X_r, X_t,
// w_t and throatMach = 1 and returns its final residual |F| [-].
double chokedOutflow(const OutflowGas& gas, double startXr, OutflowVariables& v, double& throatMach);

// The valve end for flow from mesh 1 into the plenum: writes mesh.pRefLeft,
// mesh.pLeft and the five valve-only fields of boundary, and returns the
// (negative) mass flow, h0 and u_d. The choked solve decides when the
// subsonic one leaves a throat faster than sound, and also when the subsonic
// iteration ends on its bound X_r <= X_i: a plenum far below the duct end's
// pressure has no subsonic solution, Newton keeps driving X_r above X_i, and
// the bounded iterate (w_d about 0) shows a throat Mach number near 0 that
// hides the choking. Sounds the system beep when it does not converge;
// there is no retry.
ValveFlow valveOutflow(double plenumPressure, double valveArea /* m2 */, Tmesh& mesh, Tboundary& boundary);
