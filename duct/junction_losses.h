// The pressure-loss junction: the junction is a point of stagnant gas at the
// stagnation pressure P_J; the gas of a branch that flows into it loses the
// share K of its dynamic pressure on the way, the gas that flows out of it
// into a branch loses the same share of the branch's dynamic pressure:
//   inflow  (M > 0):  p0_i - K_i q_i = P_J
//   outflow (M < 0):  p0_i + K_i q_i = P_J
// with the branch's stagnation pressure and dynamic pressure
//   p0 = p (1 + (gamma - 1)/2 M^2)^(gamma/(gamma - 1)),   q = rho u^2/2 = gamma p M^2/2,
// p = Xs^g7. Mass and energy are conserved through the junction as in every
// junction (junction.h); the losses raise the entropy of the gas that flows
// on. With K = 0 at every port this is the constant stagnation-pressure
// junction. This is the pressure-loss form of the multi-pipe junction model
// of M. D. Bassett, R. J. Pearson, N. P. Fleming and D. E. Winterbone
// (A multi-pipe junction model for one-dimensional gas-dynamic simulations,
// SAE 2003-01-0370), with one loss coefficient a port given instead of
// computed from the junction's geometry (for a T-junction: M. D. Bassett,
// D. E. Winterbone, R. J. Pearson, Calculation of steady flow pressure loss
// coefficients for pipe junctions, Proc. IMechE Part C 215, 2001, 861-881).
//
// For one port, with Xi given, the relation
//   F(Xs) = Xs^g7 phi(M) - P_J = 0,   phi(M) = (1 + (gamma - 1)/2 M^2)^(g7/2) -+ K gamma M^2/2,
//   M = g5 (2 Xi - Xs - 1)/Xs,
// rises with Xs between the sonic limits (M = 1 at Xs = g5 (2 Xi - 1)/(g5 + 1),
// M = -1 at Xs = g5 (2 Xi - 1)/(g5 - 1)), and is solved by Newton's method
// kept within them (gamma/(gamma - 1) = g7/2).
#pragma once

#include "duct/junction.h"

// The port's state at the junction's stagnation pressure ratio pJ, held at
// the sonic limit where the relation has no root between them.
JunctionPortFlow pressureLossPort(const JunctionPortGas& gas, double pJ);
