// One time step of the duct as a whole.
#pragma once

#include "duct/condotto.h"
#include "duct/end_condition.h"

// Advances duct by dt [s] with leftEnd at the left end of mesh 1 and
// rightEnd at the right end of mesh N (end_condition.h), and hands back what
// crossed the two ends in the step, positive into the duct. Stores the valve
// area of the step in the duct (valveAreaOf). Any error ends the step at once
// and reaches the caller; the duct is then left partly stepped.
//
// It runs the three phases below in this order; a network of ducts
// (network.h) runs each phase across all its ducts, with its junctions
// solved between the first and the second.
EndTransfers timeStep(Tcondotto& duct, const EndCondition& leftEnd, const EndCondition& rightEnd, double dt);

// Phase 1: the heat through the wall (wall_exchange.h; nothing without a
// wall exchange), the wave transport and friction of every mesh, then the
// boundaries between meshes 1..N-1. Afterwards the incident waves at the two
// ends (pIncLeft of mesh 1, pIncRight of mesh N) are those of the step.
// Returns the heat through the wall into the gas of all meshes [J].
double stepInterior(Tcondotto& duct, double dt);

// Phase 2: the right end at mesh N, then the left end at mesh 1; returns what
// crossed them, positive into the duct.
EndTransfers stepEnds(Tcondotto& duct, const EndCondition& leftEnd, const EndCondition& rightEnd, double dt);

// Phase 3: the mesh update of every mesh from the fluxes of its two boundaries.
void stepMeshUpdate(Tcondotto& duct);
