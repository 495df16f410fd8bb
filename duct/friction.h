// Wall friction within one mesh, for one time step.
//
// The wave transport hands over the amplitude ratios A (rightward wave
// arriving at the right end) and B (leftward wave arriving at the left end).
// The friction correction superposes them as if they met in one place, takes
// the pressure loss of the wall shear over the step off the superposition,
// splits it again and stores the mesh's incident waves pIncRight = A'^g7 and
// pIncLeft = B'^g7, with the friction heat that the mesh update adds to the
// mesh's energy:
//   S = A + B - 1,  p = p0 S^g7 [Pa],  rho = rhoRef S^g5 [kg/m3],  u = g5 aRef (A - B) [m/s]
//   dp = |2 f rho u^3 dt/d| [Pa],  p' = p - dp,  X' = (p'/p0)^(1/g7),  u' = u + (p' - p)/(rho u)
//   A' = (1 + X' + u'/(g5 aRef))/2,  B' = 1 + X' - A',  Q = |f area rho u^3 dt/2| [J]
// Waves with |A - B| < 1e-11 carry no flow: both incident waves take A^g7 and
// no heat arises.
//
// The correction is written once, as the pieces between its powers below;
// frictionCorrection runs them for one mesh with power() between them, the
// time step's batched pass runs each piece for every mesh and evaluates the
// powers between them in batches (power_batch.h), so both give the same bits.
#pragma once

#include <cmath>

#include "duct/condotto.h"
#include "duct/gas.h"

// Wall-friction correction of the transported waves a, b (amplitude ratios)
// with friction coefficient friction [-] over dt [s]. Stores pIncRight,
// pIncLeft and frictionHeat [J]. Catches nothing: a fault (for instance a
// friction loss larger than the pressure) reaches the caller and nothing of
// the mesh is written.
void frictionCorrection(Tmesh& mesh, double a, double b, double friction, double dt);

// ------------------------------------------- the pieces between the powers --

// Waves so close that the mesh holds no flow: |A - B| < 1e-11. Its incident
// waves are then both A^g7.
inline bool withoutFlow(double a, double b) { return std::fabs(a - b) < 1e-11; }

// The base of S^g7 and S^g5:  S = A + B - 1.
inline double frictionSuperposition(double a, double b) { return a + b - 1.0; }

// The superposition and its loss, from sG7 = S^g7 and sG5 = S^g5.
struct FrictionLoss {
    double p;    // p0 S^g7                   [Pa]
    double rho;  // rhoRef S^g5               [kg/m3]
    double u;    // g5 aRef (A - B)           [m/s]
    double u3;   // u^3, with the sign of u   [m3/s3]
    double pc;   // p' = p - |2 f rho u^3 dt/d| [Pa]

    // The base of X' = (p'/p0)^(1/g7).
    double correctedBase() const { return pc / p0; }
};

inline FrictionLoss frictionLoss(const Tmesh& m, double a, double b, double sG7, double sG5, double friction,
                                 double dt) {
    FrictionLoss l;
    l.p = p0 * sG7;
    l.rho = m.rhoRef * sG5;
    l.u = m.g5 * m.aRef * (a - b);
    l.u3 = l.u * l.u * l.u;
    // dp = |2 f rho u^3 dt/d|  [Pa]
    const double dp = std::fabs(quot(2.0 * friction * l.rho * l.u3 * dt, m.diameter));
    l.pc = checked(l.p - dp, "pressione con attrito");
    return l;
}

// The corrected waves split again, from xc = X' (the bases of A'^g7 and B'^g7):
//   u' = u + (p' - p)/(rho u), so the flow slows whatever its direction,
//   A' = (1 + X' + u'/(g5 aRef))/2,  B' = 1 + X' - A'.
struct FrictionSplit {
    double ac;  // A' [-]
    double bc;  // B' [-]
};

inline FrictionSplit frictionSplit(const Tmesh& m, const FrictionLoss& l, double xc) {
    const double uc = checked(l.u + quot(l.pc - l.p, l.rho * l.u), "velocita' con attrito");
    const double ac = (1.0 + xc + quot(uc, m.g5 * m.aRef)) / 2.0;
    return {ac, 1.0 + xc - ac};
}

// Friction heat with the velocity before the correction:  Q = |f area rho u^3 dt/2|  [J]
inline double frictionHeat(const Tmesh& m, const FrictionLoss& l, double friction, double dt) {
    return checked(std::fabs(friction * m.area * l.rho * l.u3 * dt / 2.0), "calore d'attrito");
}

// What the correction stores in the mesh.
inline void storeFriction(Tmesh& m, double pIncRight, double pIncLeft, double heat) {
    m.pIncRight = pIncRight;
    m.pIncLeft = pIncLeft;
    m.frictionHeat = heat;
}

// ------------------------------------------------ the wall-shear form --
//
// The wall shear tau = f rho u^2/2 (f the Fanning coefficient) acts on the
// wall area pi d dx of the mesh, so the gas of the mesh (rho area dx) loses
// momentum at the rate tau pi d dx = (2 f u |u|/d) rho area dx:
//   du/dt = -2 f u |u|/d  [m/s2]
// taken implicitly over the step, so that the flow slows but never turns:
//   u' = u/(1 + 2 f |u| dt/d)  [m/s]
// The wall does no work, so the mesh's total energy is unchanged and the
// kinetic energy lost, tau pi d dx |u| dt over the step, stays in the gas as
// heat at constant density, p = (gamma - 1) rho e:
//   dp = (gamma - 1) rho (u^2 - u'^2)/2  [Pa],  p' = p + dp
//   X' = (p'/p0)^(1/g7),  A' = (1 + X' + u'/(g5 aRef))/2,  B' = 1 + X' - A'
// The mesh update's total-energy balance already counts that heat (its
// kinetic energy falls with the slower waves at the mesh's boundaries), so
// frictionHeat is 0: adding the dissipation again would heat the gas twice.
// Waves without flow are treated as frictionCorrection treats them. Runs
// mesh by mesh only (the time step's passes leave it to the scalar path).
void wallShearCorrection(Tmesh& mesh, double a, double b, double friction, double dt);
