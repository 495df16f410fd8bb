// The end of a duct at a junction of a network (junction.h): the junction is
// solved from the waves arriving at all its ports, and each port's end step
// then applies the junction's answer to its end mesh. Written for the right
// end of mesh N; at a left end the end step works on the mirrored mesh
// (end_condition.h).
#pragma once

#include "duct/condotto.h"
#include "duct/end_condition.h"

// Writes answer into the right end of mesh (pRefRight: the reflected wave,
// pRight: the superposition) and into boundary (dMass [kg], dEnergy [J],
// dAirMass [kg], positive out of the duct into the junction, and kinEnergy
// [J/kg]). An answer that no junction solve wrote raises RangeError: a
// junction port is stepped only by networkStep (network.h).
void junctionPortEnd(Tmesh& mesh, Tboundary& boundary, const JunctionAnswer& answer);
