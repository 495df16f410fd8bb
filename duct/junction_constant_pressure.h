// The constant-pressure junction: at a point where several pipes meet, the
// static pressure at the end of every pipe is the same, the junction
// pressure P_J (the kinetic heads of the branches and any loss are
// neglected). This is the constant-pressure theory of pipe junctions of
// R. S. Benson, The Thermodynamics and Gas Dynamics of Internal-Combustion
// Engines, vol. 1 (ed. J. H. Horlock, D. E. Winterbone), Clarendon Press,
// Oxford, 1982, in its chapter on the boundary conditions of pipe junctions;
// the outflowing branches are closed, as J. M. Corberan proposed (A new
// constant pressure model for N-branch junctions, Proc. IMechE Part D 206,
// 1992, 117-123), by one stagnation enthalpy for all of them: that of the
// mixed inflow (junction.h).
//
// With the static pressure given, each port's superposition is fixed:
//   Xs = P_J^(1/g7)
// and its Mach number follows from its own incident wave,
//   M = g5 (2 Xi - Xs - 1)/Xs   (positive into the junction).
// For small waves and equal pipes this gives Benson's linear result: of a
// wave of excess amplitude dX arriving along one of N equal pipes, -(N - 2)/N
// dX returns and 2/N dX goes on into each other pipe.
#pragma once

#include "duct/junction.h"

// The port's state at the junction's static pressure ratio pJ, with Xs held
// within the sonic limits M = +1 (Xs = g5 (2 Xi - 1)/g6) and M = -1
// (Xs = g5 (2 Xi - 1)/g4).
JunctionPortFlow constantPressurePort(const JunctionPortGas& gas, double pJ);
