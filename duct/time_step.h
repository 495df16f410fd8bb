// One time step of the duct as a whole.
#pragma once

#include "duct/condotto.h"
#include "duct/end_condition.h"

// Advances duct by dt [s] with leftEnd at the left end of mesh 1 and
// rightEnd at the right end of mesh N (end_condition.h), and hands back what
// crossed the two ends in the step, positive into the duct. Stores the valve
// area of the step in the duct (valveAreaOf). Any error ends the step at once
// and reaches the caller; the duct is then left partly stepped.
EndTransfers timeStep(Tcondotto& duct, const EndCondition& leftEnd, const EndCondition& rightEnd, double dt);
