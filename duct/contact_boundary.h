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
// It runs on the mesh-by-mesh path only: a duct with contactBoundary set
// takes it for every boundary between meshes, whatever the power kernel.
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
