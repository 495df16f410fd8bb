// Checks of the physics of a run, gathered step by step by an observer.
//
// 1. Mass of the whole system (plenum + duct):
//      r_m(k) = [M_pl(0) - M_pl(k)] - [M_d(k) - M_d(0)] - sum_j dM_out(j)
//    relative to M_pl(0) + M_d(0); the duct mass M_d is the sum of the mesh
//    masses and dM_out what left through the open end (bound[N].dMass).
//    Every boundary's flux leaves one side and enters the other, so the
//    balance holds to rounding; the value is max_k |r_m(k)|.
// 2. Choked inflow: in every step with a sonic throat and gas flowing into
//    the duct, the mass flow dM/dt against the classical formula for the
//    plenum state the step started from (P_pl, T_pl, purity x_pl) and the
//    valve area A_v:
//      mdot = A_v p sqrt(gamma/(R T)) (2/(gamma+1))^((gamma+1)/(2(gamma-1)))   [kg/s]
//    p = 101325 P_pl, with R, cp by the mixture law of x_pl, cv = cp - R,
//    gamma = cp/cv; the value is the largest relative difference.
// 3. Shock speed: the steepest right-running compression front of the run
//    is followed over the steps around it; its speed (least squares of its
//    sub-mesh position against time) against the normal-shock speed of the
//    pressure ratio across it,
//      W = u1 + a1 sqrt(1 + (gamma1+1)/(2 gamma1) (p2/p1 - 1))   [m/s]
//    with state 1 the gas ahead (right) of the front and p2 the pressure
//    behind it; the value is |W_front - W|/W.
// 4. Energy of the whole system, in the energies the scheme balances: each
//    step changes a mesh's m (cv T + k) by its boundary energies plus its
//    friction heat, with cv the mesh's cv before the step (the plenum
//    likewise with m cv T). Summed over the system the boundary energies
//    cancel but for the open end:
//      r_e = sum_k [dE_pl + sum_i (dE_i - Q_i) + dE_out]
//    relative to the initial energy of plenum and duct; the value is
//    max_k |r_e(k)|.
#pragma once

#include <string>
#include <vector>

#include "run/plenum.h"
#include "run/run_observer.h"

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
    // of the formula (1.5e-15 measured). A check with no step to measure
    // (samples 0) passes and says so in its note.
    static constexpr double massTolerance = 1e-12;
    static constexpr double chokedTolerance = 1e-9;
    static constexpr double shockTolerance = 0.05;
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
    struct MeshState {
        double mass, cv, temperature, kinEnergy;
    };
    // The steepest right-running compression front of one step.
    struct Front {
        double jump = 0;      // p_i - p_(i+1) [-]
        int index = 0;        // i: the front lies between meshes i and i+1
        double pAhead = 0, pBehind = 0;  // [-]
        double aAhead = 0, uAhead = 0, gammaAhead = 0;  // [m/s], [m/s], [-]
    };

    void findFront(const Tcondotto& duct, int step);
    double trackedSpeed(int k0, int& samples) const;

    Plenum before_{};                  // the plenum the step started from
    std::vector<MeshState> meshes_;    // the meshes before the step
    double initialMass_ = 0, initialEnergy_ = 0, initialPlenumMass_ = 0, initialDuctMass_ = 0;
    double outMass_ = 0, leak_ = 0, leakPerStep_ = 0;
    double massResidual_ = 0, energyResidual_ = 0, maxMassResidual_ = 0, maxEnergyResidual_ = 0;
    double frictionHeat_ = 0;
    double chokedMax_ = 0;
    int chokedSteps_ = 0, steps_ = 0, nMesh_ = 0;
    double dx_ = 0, dt_ = 0;
    std::vector<Front> fronts_;        // per step, index step - 1
    std::vector<float> pressures_;     // mean pressure ratio per step and mesh, step-major
};
