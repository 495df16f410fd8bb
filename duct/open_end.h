// The open end of the duct: the right end of the last mesh, open to still air
// at the ambient pressure ratio P_a (1 by default) and temperature T_a (293 K
// by default).
//
// The arriving wave Xi is sent back as Xr = Xa + 1 - Xi, Xa = P_a^(1/g7), so
// the superposition Xi + Xr - 1 at the end is the ambient pressure; measured
// from the wave of gas at rest there, (Xa + 1)/2, a compression wave returns
// as an expansion wave of the same amplitude and the reverse (Xr = 2 - Xi at
// P_a = 1). Outflow carries the mesh's own gas, inflow ambient air.
//
// Inflow with a loss: a coefficient K > 0 lowers the pressure at the duct end
// below the ambient by K times the dynamic pressure of the gas drawn in,
//   p_a - p = K rho u^2/2                                         [Pa]
// (the entry's pressure drop as a multiple of the velocity head, as inlet
// losses are tabulated: I. E. Idelchik, Handbook of Hydraulic Resistance,
// 3rd ed., 1994, ch. 3, entrance into tubes; there the static pressure in
// the tube lies 1 + zeta velocity heads below the still reservoir, zeta 0.5
// for a sharp-edged flush inlet, about 0.05 for a rounded one). K = 0 is the
// plain open end above; K = 1 + zeta adds the acceleration head and the loss.
// With the wave relations Xs = Xi + Xr - 1, rho = rhoRef Xs^g5,
// u = g5 aRef (Xi - Xr), Xr solves
//   F(Xr) = Xs^g7 - P_a + K rhoRef Xs^g5 (g5 aRef (Xr - Xi))^2/(2 p0) = 0,
// F rising with Xr between Xi (no flow: F < 0 for an expansion wave) and the
// loss-free Xa + 1 - Xi (F >= 0): Newton's method held in that bracket. A
// negative K acts as 0.
#pragma once

#include "duct/condotto.h"
#include "duct/end_condition.h"

// Reflected wave pRefRight and superposition pRight of mesh, and the transfers
// of boundary over dt [s]: dMass [kg], dEnergy [J], dAirMass [kg], positive out
// of the duct, and kinEnergy [J/kg]. An arriving ratio of exactly the wave of
// ambient air at rest, ((P_a^(1/7) + 1)/2)^7 (1 at P_a = 1), is the duct at
// rest: no transfer, the same wave sent back, and pRight keeps its value.
// Catches nothing.
void openEnd(Tmesh& mesh, Tboundary& boundary, double dt, const OpenEnd& ambient = OpenEnd{});
