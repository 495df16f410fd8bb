// Checks of the physics of a run, gathered step by step by an observer.
//
// 1. Mass of the whole system (plenum + duct):
//      r_m(k) = [M_pl(0) - M_pl(k)] - [M_d(k) - M_d(0)] - sum_j dM_out(j)
//    relative to M_pl(0) + M_d(0); the duct mass M_d is the sum of the mesh
//    masses and dM_out what left through the open end (bound[N].dMass).
//    Every boundary's flux leaves one side and enters the other, so the
//    balance holds to rounding; the value is max_k |r_m(k)|.
// 2. Choked flow through the valve, either way: in every step with a sonic
//    throat, the mass flow |dM/dt| against the classical formula for the
//    stagnation state (p_0, T_0) upstream of the throat and the valve's
//    effective area A_v = Cd A (Cd of the direction that crossed, 1 unless
//    the model gives discharge coefficients):
//      mdot = A_v p_0 sqrt(gamma/(R T_0)) (2/(gamma+1))^((gamma+1)/(2(gamma-1)))   [kg/s]
//    Into the duct the upstream gas is the plenum at rest, as the step
//    started from: p_0 = 101325 P_pl, T_0 = T_pl, R and cp by the mixture law
//    of its purity. Back into the plenum it is the gas at the duct end, mesh
//    1's gas of the step (its purity before the update): from the wave
//    sent into mesh 1 (X_r) and the one arriving (X_i), the superposition
//    X_s = X_i + X_r - 1, the velocity w = g5 a_ref (X_i - X_r) and the
//    stagnation amplitude X_0^2 = X_s^2 + w^2/(g5 a_ref^2), so that
//    T_0 = X_0^2 T_ref and p_0 = 101325 X_0^g7 (a_ref = endARef, T_ref =
//    a_ref^2/(gamma R)). cv = cp - R, gamma = cp/cv; the value is the
//    largest relative difference.
// 3. Front speed: the steepest right-running compression front of the run
//    is followed over the steps around it, and its speed (least squares of
//    its sub-mesh position against time) is set against the speed of an
//    isentropic compression jump between the state ahead of its foot (1)
//    and the plateau behind it (2), the mean of the two characteristic
//    speeds
//      W_i = ((u1 + a1) + (u2 + a2)) / 2   [m/s]
//    (the speed of a discontinuity across which the Riemann invariant
//    u - g5 a is kept). The scheme moves its fronts so: its shock correction
//    acts only on meshes above Mach 1, which these fronts never reach, and
//    a front smeared over a few meshes runs with its characteristics. The
//    normal-shock speed of the same pressure ratio,
//      W_s = u1 + a1 sqrt(1 + (gamma1+1)/(2 gamma1) (p2/p1 - 1))   [m/s],
//    is given beside it: it lies above W_i by a share growing as
//    (p2/p1 - 1)^2 (0.9 % at 2 atm, 7 % at 20 atm). The foot is the first
//    mesh ahead where the pressure no longer falls; the plateau the first
//    mesh behind where it no longer rises by a fifth of the front's steepest
//    step, and only a front whose six meshes behind that stay within a
//    quarter of its rise counts (a rise that goes on to the valve is a wave
//    still forming). In a duct started in sections the fronts count from
//    the step at which the sections' jumps have split apart (see onStart).
//    The value is |W - W_i|/W_i.
// 4. Energy of the whole system, in the energies the scheme balances: each
//    step changes a mesh's m (cv T + k) by its boundary energies plus its
//    friction heat and the heat through its wall (W_i, 0 without a wall
//    exchange), with cv the mesh's cv before the step (the plenum
//    likewise with m cv T). Summed over the system the boundary energies
//    cancel but for the open end:
//      r_e = sum_k [dE_pl + sum_i (dE_i - Q_i - W_i) + dE_out]
//    relative to the initial energy of plenum and duct; the value is
//    max_k |r_e(k)|.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "run/plenum.h"
#include "run/run_observer.h"

class Tcondotto;
struct Tmesh;

// A mesh as the energy balances remember it from the step before.
struct MeshBefore {
    double mass, cv, temperature, kinEnergy;  // [kg], [J/(kg K)], [K], [J/kg]
};
MeshBefore meshBefore(const Tmesh& m);

// What a step's meshes add to the balances: their mass [kg], the change of
// their internal and kinetic energy since the step before,
// cv_old (m T - m_old T_old) + (m e_k - m_old e_k,old) [J], and the heat of
// friction and of the wall added in the step [J].
struct MeshStepSums {
    double mass = 0, energyChange = 0, frictionHeat = 0, wallHeat = 0;
};
// Adds the duct's meshes 1..nMesh to sums, one after the other, and makes
// before[i - 1] mesh i as it is now.
void addMeshStep(const Tcondotto& duct, std::span<MeshBefore> before, MeshStepSums& sums);

struct CheckResult {
    std::string name;      // Italian
    double value = 0;      // what was measured, in the unit of the tolerance
    double tolerance = 0;
    bool passed = false;   // value <= tolerance
    int samples = 0;       // steps that entered the check
    std::string note;      // Italian, what the value is or why nothing was measured
};

class PhysicsChecker final : public RunObserver {
public:
    // Tolerances. Mass: the default run stays below 3e-15 of the initial
    // mass over its 2500 steps (2.7e-15; 2e-15 to 3e-15 for exhaust gas,
    // 4 atm, 0.5 atm, a 50 mm duct); 1e-12 leaves room for longer ducts
    // while any flux lost or counted twice (a mesh holds 1e-3 of the
    // system, one step's valve flow 1e-5) stands out by orders of
    // magnitude. Energy: the balanced energies are rounded sums of the same
    // kind (5e-16 on the default run, below 2e-15 on the others), so the
    // same 1e-12. Choked flow: the solver's sonic throat is the closed form
    // of the formula (1.5e-15 measured); back into the plenum the throat
    // comes from a Newton iteration that stops at a residual of 1e-8 in an
    // energy balance of order g5 X^2 = 5, about 2e-9 of the flow (1.8e-9
    // measured at 0.5 atm), so 1e-7 once a back-flow step is choked. Front
    // speed: 0.36 % on the default run, within 1.6 % from 1.5 to 20 atm and
    // for exhaust gas over 18 m; 3 % leaves room for friction while a front
    // a tenth too slow or fast still fails. A check with no step to measure
    // (samples 0) passes and says so in its note.
    static constexpr double massTolerance = 1e-12;
    static constexpr double chokedTolerance = 1e-9;
    static constexpr double chokedBackTolerance = 1e-7;
    static constexpr double shockTolerance = 0.03;
    static constexpr double energyTolerance = 1e-12;

    void onStart(const RunInputs& inputs, const Tcondotto& duct) override;
    void onStep(const StepView& view) override;

    // The four checks in the order above, after the run (or after as many
    // steps as ran).
    std::vector<CheckResult> results() const;

    // Test only: counts kg per step as leaving the duct unseen, a broken
    // balance that the mass check must catch.
    void injectMassLeakForTest(double kgPerStep) { leakPerStep_ = kgPerStep; }

private:
    // The steepest right-running compression front of one step.
    struct Front {
        double jump = 0;      // p_i - p_(i+1) [-]
        int index = 0;        // i: the front lies between meshes i and i+1
        double pAhead = 0, pBehind = 0;  // at the foot and on the plateau [-]
        double aAhead = 0, uAhead = 0, gammaAhead = 0;  // [m/s], [m/s], [-]
        double aBehind = 0, uBehind = 0;                // [m/s]
        bool plateau = false;  // the rise behind it ends before the valve
    };

    void findFront(const Tcondotto& duct, int step);
    double trackedSpeed(int k0, int& samples) const;

    Plenum before_{};                  // the plenum the step started from
    std::vector<MeshBefore> meshes_;   // the meshes before the step
    double initialMass_ = 0, initialEnergy_ = 0, initialPlenumMass_ = 0, initialDuctMass_ = 0;
    double outMass_ = 0, leak_ = 0, leakPerStep_ = 0;
    double massResidual_ = 0, energyResidual_ = 0, maxMassResidual_ = 0, maxEnergyResidual_ = 0;
    double frictionHeat_ = 0;
    double wallHeat_ = 0;          // heat through the wall into the duct's gas over the run [J]
    bool wallExchange_ = false;    // the duct has a wall exchange
    double chokedMax_ = 0;
    double purity1_ = 1;               // mesh 1's purity before the step
    int chokedInSteps_ = 0, chokedOutSteps_ = 0, steps_ = 0, nMesh_ = 0;
    double dx_ = 0, dt_ = 0;
    int stepCount_ = 0;
    std::vector<Front> fronts_;        // per step, index step - 1
    int firstFront_ = 0;               // the first step (0-based) whose front counts
    std::vector<float> pressures_;     // mean pressure ratio per step and mesh, step-major
};
