// The reservoir end: a vessel so large that its state stays fixed (the
// pressure ratio P_r, the temperature T_r [K], the purity x_r), joined to
// the duct end without a valve. Written for the right end of mesh N, record
// bound[N]; what crosses does not change the reservoir.
//
// Inflow (the duct end below the reservoir's pressure) expands without loss
// from the reservoir's stagnation state to the duct end: the gas keeps the
// reservoir's entropy, so it travels as the waves of the reference speed of
// sound aRef = a_r/X0, a_r = sqrt(gamma R T_r), X0 = P_r^(1/g7), and its
// total enthalpy cp T_r, so that
//   a_r^2 = a^2 + (gamma - 1)/2 u^2,  a = aRef Xs,  u = g5 aRef (Xr - Xi)  (into the duct)
// which in amplitude ratios (dividing by aRef^2; (gamma - 1)/2 g5^2 = g5) is
//   X0^2 = (Xi + Xr - 1)^2 + g5 (Xr - Xi)^2,
// a quadratic in Xr whose larger root is the wave sent back: the loss-free,
// isentropic entry of a pipe fed from a reservoir,
//   p_r/p = (1 + (gamma - 1)/2 M^2)^(gamma/(gamma - 1)),  T_r/T = 1 + (gamma - 1)/2 M^2
// (R. S. Benson, The Thermodynamics and Gas Dynamics of Internal-Combustion
// Engines, vol. 1, 1982, the inflow boundary from a large reservoir; A. H.
// Shapiro, The Dynamics and Thermodynamics of Compressible Fluid Flow, vol. 1,
// 1953, ch. 4). An entry that would run faster than sound is held sonic,
// u = a: Xs = X0 sqrt(g5/(g5 + 1)), and the wave sent back is that of the
// sonic state, Xr = (Xs (1 + 1/g5) + 1)/2, whatever arrives.
//
// Outflow leaves the duct end as a jet at the reservoir's pressure, as at
// the open end (open_end.h): Xr = Xp + 1 - Xi, Xp = P_r^(1/g7), with the
// mesh's own gas.
//
// Not the valve end with a throat of the duct's area: its outflow jet leaves
// at the plenum's pressure, so every subsonic outflow solve puts the duct
// end at the plenum's pressure, which the valve end takes for rest, and no
// gas would ever flow back into the reservoir.
#pragma once

#include "duct/condotto.h"
#include "duct/end_condition.h"

// Reflected wave pRefRight and superposition pRight of mesh, and the transfers
// of boundary over dt [s]: dMass [kg], dEnergy [J], dAirMass [kg], positive
// out of the duct, and kinEnergy [J/kg]. The direction follows the arriving
// wave against the wave of the reservoir's gas at rest, ((P_r^(1/g7) + 1)/2)^g7
// with the reservoir's g7: below it gas flows in, above it out; at it nothing
// crosses, the same wave is sent back and pRight keeps its value. Catches
// nothing.
void reservoirEnd(Tmesh& mesh, Tboundary& boundary, double dt, const Reservoir& reservoir);
