// The open end of the duct: the right end of the last mesh, open to still air
// at the reference pressure (pressure ratio 1) and 293 K.
//
// The arriving wave Xi is sent back as Xr = 2 - Xi, so the superposition at
// the end is the ambient pressure; a compression wave returns as an expansion
// wave and the reverse. Outflow carries the mesh's own gas, inflow ambient air.
#pragma once

#include "duct/condotto.h"

// Reflected wave pRefRight and superposition pRight of mesh, and the transfers
// of boundary over dt [s]: dMass [kg], dEnergy [J], dAirMass [kg], positive out
// of the duct, and kinEnergy [J/kg]. An arriving ratio of exactly 1 is the
// duct at rest: no transfer, and pRight keeps its value. Catches nothing.
void openEnd(Tmesh& mesh, Tboundary& boundary, double dt);
