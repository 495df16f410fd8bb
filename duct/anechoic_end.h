// The anechoic end: a duct that goes on without end beyond its last mesh,
// filled with gas at rest in an outer state (the pressure ratio P_o, the
// temperature T_o [K]). Written for the right end of mesh N, record bound[N].
//
// A non-reflecting characteristic condition (K. W. Thompson, Time dependent
// boundary conditions for hyperbolic systems, J. Comput. Phys. 68 (1987)
// 1-24: the amplitude of every wave entering the domain is held at zero).
// In the wave relations the leftward wave entering mesh N from outside is
// that of the undisturbed outer gas whatever arrives, so a simple wave
// leaves through the end and nothing returns:
//   Xr = (Xo + 1)/2,  Xo = P_o^(1/g7),  Xs = Xi + Xr - 1
// The end's pressure then follows the arriving wave, pRight = Xs^g7 (against
// the open end, which holds the outer pressure). Outflow carries the mesh's
// own gas; inflow (an arriving expansion wave) draws the outer air, as at the
// open end (crossing_gas.h).
#pragma once

#include "duct/condotto.h"
#include "duct/end_condition.h"

// Reflected wave pRefRight and superposition pRight of mesh, and the transfers
// of boundary over dt [s]: dMass [kg], dEnergy [J], dAirMass [kg], positive
// out of the duct, and kinEnergy [J/kg]. An arriving ratio of exactly the wave
// of the outer gas at rest (1 at P_o = 1) is the duct at rest: no transfer,
// the same wave sent back, and pRight keeps its value. Catches nothing.
void anechoicEnd(Tmesh& mesh, Tboundary& boundary, double dt, const Anechoic& outer);
