// The boundary between two neighbouring meshes, left L (lower index) and
// right R, for one time step.
//
// Its two faces are the right end of L (pIncRight, pRefRight, pRight) and the
// left end of R (pIncLeft, pRefLeft, pLeft). The gas crosses from the face
// with the larger incident wave; the reflected waves give both faces the same
// superposition amplitude and pass the same volume flow through both
// cross-sections. When the flow at the upstream face is supersonic both wave
// pairs are corrected with the normal-shock relations.
//
// The boundary is written once, as the pieces between its powers below;
// meshBoundary runs them for one boundary with power() between them, the
// time step's batched pass runs each piece for every boundary and evaluates
// the powers between them in batches (power_batch.h), so both give the same
// bits. The shock correction runs on the mesh-by-mesh path only.
#pragma once

#include <cmath>

#include "duct/condotto.h"
#include "numeric/checked_math.h"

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

// ------------------------------------------- the pieces between the powers --

// The direction of the flow: from the face with the larger incident wave
// (none with equal ones).
enum class BoundaryFlow : unsigned char { none, rightward, leftward };

inline BoundaryFlow boundaryFlow(const Tmesh& left, const Tmesh& right) {
    const double a = left.pIncRight, b = right.pIncLeft;
    if (a == b) return BoundaryFlow::none;
    return a > b ? BoundaryFlow::rightward : BoundaryFlow::leftward;
}

// The upstream mesh, whose constants serve both faces.
inline const Tmesh& upstreamMesh(const Tmesh& left, const Tmesh& right, BoundaryFlow flow) {
    return flow == BoundaryFlow::leftward ? right : left;
}

// The amplitude ratios of both faces, U upstream and D downstream.
struct FaceWaves {
    double xiU, xiD;  // incident, Xi = Pi^(1/g7)  [-]
    double xrU, xrD;  // reflected                 [-]

    // Superposition sums Xs[U] = Xi[U] + Xr[U] - 1, Xs[D] = Xr[D] + Xi[D] - 1:
    // the bases of Ps = Xs^g7 (and of Xs[U]^g5). Without a shock correction
    // they are equal by construction, and bitwise equal with equal areas.
    double upstreamSum() const { return xiU + xrU - 1.0; }
    double downstreamSum() const { return xrD + xiD - 1.0; }
};

// Reflected waves with Xi[U] + Xr[U] = Xi[D] + Xr[D] (one superposition
// amplitude) and A[U] (Xi[U] - Xr[U]) = A[D] (Xr[D] - Xi[D]) (one volume flow),
// r = A[D]/A[U]:
//   Xr[U] = ((1 - r) Xi[U] + 2 r Xi[D])/(1 + r)
//   Xr[D] = (2 Xi[U] - (1 - r) Xi[D])/(1 + r)
// The results are the bases of Pr = Xr^g7.
inline FaceWaves reflectedWaves(double r, double xiU, double xiD) {
    const double xrU = quot((1.0 - r) * xiU + 2.0 * r * xiD, 1.0 + r);
    const double xrD = quot(2.0 * xiU - (1.0 - r) * xiD, 1.0 + r);
    return {xiU, xiD, xrU, xrD};
}

// Mach number at the upstream face, m the upstream mesh; above 1 the shock
// correction acts:  M = |g5 (Xi[U] - Xr[U])/(Xi[U] + Xr[U] - 1)|
inline double upstreamMach(const Tmesh& m, const FaceWaves& w) {
    return std::fabs(quot(m.g5 * (w.xiU - w.xrU), w.xiU + w.xrU - 1.0));
}

// What crosses the boundary, positive from upstream to downstream (kinEnergy
// has no direction).
struct BoundaryTransfers {
    double dMass;      // [kg]
    double kinEnergy;  // [J/kg]
    double dEnergy;    // [J]
    double dAirMass;   // [kg]
};

// The transfers of the upstream face, m the upstream mesh of area upArea
// [m2], xsUG5 = Xs[U]^g5:
//   u = g5 aRef (Xi[U] - Xr[U]) [m/s],  rho = rhoRef Xs[U]^g5 [kg/m3],
//   dm = rho A[U] u dt [kg],  e = u^2/2 [J/kg],  dE = (cp T + e) dm [J],  dmAir = x dm [kg]
inline BoundaryTransfers boundaryTransfers(const Tmesh& m, double upArea, const FaceWaves& w, double xsUG5,
                                           double dt) {
    const double u = m.g5 * m.aRef * (w.xiU - w.xrU);
    const double rho = m.rhoRef * xsUG5;
    BoundaryTransfers t;
    t.dMass = checked(rho * upArea * u * dt, "massa al confine");
    t.kinEnergy = checked(u * u / 2.0, "energia cinetica al confine");
    t.dEnergy = checked((m.cp * m.temperature + t.kinEnergy) * t.dMass, "energia al confine");
    t.dAirMass = checked(m.purity * t.dMass, "massa d'aria al confine");
    return t;
}

// Stores the transfers in the boundary, positive to the right.
inline void storeTransfers(Tboundary& boundary, const BoundaryTransfers& t, BoundaryFlow flow) {
    const bool right = flow == BoundaryFlow::rightward;
    boundary.dMass = right ? t.dMass : -t.dMass;
    boundary.kinEnergy = t.kinEnergy;
    boundary.dEnergy = right ? t.dEnergy : -t.dEnergy;
    boundary.dAirMass = right ? t.dAirMass : -t.dAirMass;
}
