// The open end of the duct: the right end of the last mesh, open to still air
// at the ambient pressure ratio P_a (1 by default) and temperature T_a (293 K
// by default).
//
// The arriving wave Xi is sent back as Xr = Xa + 1 - Xi, Xa = P_a^(1/g7), so
// the superposition Xi + Xr - 1 at the end is the ambient pressure; measured
// from the wave of gas at rest there, (Xa + 1)/2, a compression wave returns
// as an expansion wave of the same amplitude and the reverse (Xr = 2 - Xi at
// P_a = 1). Outflow carries the mesh's own gas, inflow ambient air.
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
