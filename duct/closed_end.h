// The closed end of a duct: a rigid wall across the duct, where the gas
// velocity is zero. Its record is bound[0] at the left end, bound[N] at the
// right end; the solver is written for the left end of mesh 1.
//
// With the particle velocity u = g5 aRef (Xi - Xr) = 0 at the wall the
// reflected wave equals the incident one, Xr = Xi, and the superposition
// there is Xs = Xi + Xr - 1 = 2 Xi - 1: a weak compression wave of excess
// pressure dp doubles to 2 dp at the wall, to first order in dp (the closed
// end of the method of characteristics: R. S. Benson, The Thermodynamics and
// Gas Dynamics of Internal-Combustion Engines, vol. 1, Clarendon Press, 1982;
// D. E. Winterbone, R. J. Pearson, Theory of Engine Manifold Design, 2000).
#pragma once

#include "duct/condotto.h"

// Reflected wave pRefLeft and superposition pLeft of mesh at its closed left
// end, with the mesh's own g7:
//   pRefLeft = pIncLeft,  pLeft = (2 X - 1)^g7,  X = pIncLeft^(1/g7)
// and the four transfers of boundary zero (no mass, air or energy crosses a
// wall, and the gas at the wall has no kinetic energy). The valve-only fields
// of boundary are not touched. Catches nothing (a wave whose 2 X - 1 is not
// positive raises FloatError from the power).
void closedEnd(Tmesh& mesh, Tboundary& boundary);
