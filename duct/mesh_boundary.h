// The boundary between two neighbouring meshes, left L (lower index) and
// right R, for one time step.
//
// Its two faces are the right end of L (pIncRight, pRefRight, pRight) and the
// left end of R (pIncLeft, pRefLeft, pLeft). The gas crosses from the face
// with the larger incident wave; the reflected waves give both faces the same
// superposition amplitude and pass the same volume flow through both
// cross-sections. When the flow at the upstream face is supersonic both wave
// pairs are corrected with the normal-shock relations.
#pragma once

#include "duct/condotto.h"

// Waves, superposition pressures and transfers of the boundary between left
// and right over dt [s]. Writes the reflected and superposition ratios of both
// faces (the incident ratios too when the shock correction acts) and
// dMass [kg], dEnergy [J], dAirMass [kg] (positive from L to R) and
// kinEnergy [J/kg] of boundary. With equal incident ratios no gas crosses and
// the superposition ratios keep their values. Catches nothing.
void meshBoundary(Tmesh& left, Tmesh& right, Tboundary& boundary, double dt);

// A boundary with equal waves from both sides (no flow): each wave goes back
// into its own mesh, the superposition pressures keep the values they had,
// and nothing crosses.
inline void stillBoundary(Tmesh& left, Tmesh& right, Tboundary& boundary) {
    left.pRefRight = left.pIncRight;
    right.pRefLeft = right.pIncLeft;
    boundary.dMass = 0.0;
    boundary.dEnergy = 0.0;
    boundary.dAirMass = 0.0;
    boundary.kinEnergy = 0.0;
}

// Normal-shock correction of one face's wave pair (ratioA, ratioB: pressure
// ratios, rewritten in place; the larger stays the larger) with the constants
// gamma, g5, g7 and aRef [m/s] of the upstream mesh. A pair whose squared
// Mach number is below 1 is left as it is.
void shockCorrection(double& ratioA, double& ratioB, double gamma, double g5, double g7, double aRef);
