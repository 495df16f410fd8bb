// The boundary between two neighbouring meshes, left L and right R, with each
// face's waves in its own gas: the matched form of meshBoundary
// (mesh_boundary.h) for a contact between gases of different reference
// state (a hot and a cold gas, air and exhaust gas).
//
// meshBoundary reads and writes both faces with the upstream mesh's g7 and
// aRef, so a wave crosses a contact unchanged and nothing is reflected there.
// Here each face keeps its own constants and the two reflected waves are
// chosen so that the contact holds one pressure and passes one volume flow.
// A face F of amplitude ratios Xi (incident), Xr (reflected) has
//   Xs = Xi + Xr - 1,  P = Xs^g7,  u = g5 aRef (Xi - Xr) (towards the other face),
// and across a contact (a path line between two entropy levels) the pressure
// and the particle velocity are continuous, each side's waves scaled by its
// own reference speed of sound (R. S. Benson, The Thermodynamics and Gas
// Dynamics of Internal Combustion Engines, vol. 1, Clarendon Press, Oxford
// 1982: the non-homentropic wave relations and the boundary at an entropy
// discontinuity). With c = A g5 aRef [m3/s] of each face:
//   XsL^g7L = XsR^g7R = P                               (one pressure)
//   cL (XiL - XrL) = cR (XrR - XiR)                     (one volume flow, rightward)
// Eliminating the reflected waves, Xr = Xs + 1 - Xi:
//   cL XsL + cR XsR = S,  S = cL (2 XiL - 1) + cR (2 XiR - 1),
// an increasing function of P. With one g7 on both sides Xs = S/(cL + cR);
// otherwise y = ln P solves cL e^(y/g7L) + cR e^(y/g7R) = S by Newton's
// method (convex and increasing in y, so it converges from any start). With
// equal gases and areas this gives Xr[L] = Xi[R] and Xr[R] = Xi[L], the
// waves of meshBoundary.
//
// The gas crosses in the direction of the volume flow, from the upstream
// face U. When the flow at U is supersonic, M = |g5 (Xi - Xr)/Xs| > 1, each
// face's pair is corrected with the normal-shock relations (shockCorrection)
// in that face's own constants. Mass, energy and air mass cross as the
// scheme forms them at U (boundaryTransfers): rho = rhoRef Xs^g5,
// dm = rho A u dt, dE = (cp T + u^2/2) dm, dmAir = x dm, with U's gas.
//
// The mesh update changes a mesh's aRef when gas of another entropy has come
// in (the contact crossing it) but keeps its four waves as pressure ratios,
// so the velocity they stand for, g5 aRef (X+ - X-), would change with aRef
// and the mesh would send out waves of its own. A duct matched at contacts
// therefore re-splits each end's pair after the update at the same
// superposition and velocity (contactResplit): the Riemann variables
// aRef (2 X - 1) of the two waves move together with the entropy level, as
// the non-homentropic relations of the same source ask.
//
// Both run on the mesh-by-mesh path only: a duct with contactBoundary set
// takes them for every boundary between meshes and every mesh update, and
// runs its whole step mesh by mesh, whatever the power kernel (the same
// bits with every kernel).
#pragma once

#include "duct/condotto.h"

// Waves, superposition pressures and transfers of the boundary between left
// and right over dt [s], each face in its own gas. Writes the reflected and
// superposition ratios of both faces (the incident ratios too when the shock
// correction acts) and dMass [kg], dEnergy [J], dAirMass [kg] (positive from
// L to R) and kinEnergy [J/kg] of boundary; with no volume flow nothing
// crosses. Raises FloatError where the two incident waves leave no positive
// pressure (S <= 0: an expansion beyond vacuum). Catches nothing.
void contactBoundary(Tmesh& left, Tmesh& right, Tboundary& boundary, double dt);

// The superposition amplitude ratios (XsL, XsR) of one pressure
// XsL^g7L = XsR^g7R that solve cL XsL + cR XsR = s, cL, cR > 0 [m3/s].
struct ContactSuperposition {
    double left, right;  // [-]
};
ContactSuperposition contactSuperposition(double s, double cL, double g7L, double cR, double g7R);

// Re-splits the wave pair at each end of m after its mesh update, aRefBefore
// [m/s] its aRef before it: X = P^(1/g7) with m's g7, at each end
//   Xs = X+ + X- - 1,  d = (aRefBefore/aRef) (X+ - X-),
//   X+' = (1 + Xs + d)/2,  X-' = 1 + Xs - X+',
// the same pressure Xs^g7 and velocity g5 aRef d. Left end: X+ pRefLeft,
// X- pIncLeft; right end: X+ pIncRight, X- pRefRight. With an unchanged aRef
// the waves stay as they are. Takes the amplitude ratios from amplitudes
// when they hold for m (as after meshUpdate) and leaves there the new ones,
// for the next wave transport.
void contactResplit(Tmesh& m, double aRefBefore, WaveAmplitudes& amplitudes);
