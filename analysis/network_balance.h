// The mass and energy balances of a whole system of ducts (a run of
// run/system_run.h), gathered step by step by an observer.
//
// Mass: the gas of every duct's meshes and of every plenum, against what
// left through the ends that meet the outside (open, reservoir and anechoic
// ends; the valve ends exchange with the plenums, counted inside, the
// junction ports with the other ducts, the closed ends with nothing):
//   r_m(k) = M(0) - M(k) - sum_j sum_outer dM_out(j)
// relative to M(0); the value is max_k |r_m(k)|.
// Energy, in the energies the scheme balances (as the single duct's check,
// analysis/physics_checks.h): each step changes a mesh's m (cv T + k) by its
// boundary energies plus its friction heat and its heat through the wall,
// cv the mesh's before the step, a plenum's m cv T likewise by its valves'
// energies; summed over the system only the outer ends remain:
//   r_e = sum_k [sum_plenums dE + sum_meshes (dE - Q_friction - Q_wall) + sum_outer dE_out]
// relative to the initial energy of all meshes and plenums; the value is
// max_k |r_e(k)|.
// The junctions store nothing, so any mass or energy they lose or make shows
// in both.
#pragma once

#include <vector>

#include "analysis/physics_checks.h"
#include "run/plenum.h"
#include "run/run_observer.h"

class NetworkBalanceChecker final : public RunObserver {
public:
    // Rounded sums of the same kind as the single duct's balances: the same
    // tolerances (physics_checks.h).
    static constexpr double massTolerance = PhysicsChecker::massTolerance;
    static constexpr double energyTolerance = PhysicsChecker::energyTolerance;

    void onSystemStart(const SystemStepView& system) override;
    void onStep(const StepView& view) override;

    // The mass balance, then the energy balance.
    std::vector<CheckResult> results() const;

private:
    std::vector<std::vector<MeshBefore>> meshes_;  // by duct, the meshes before the step
    std::vector<Plenum> plenums_;                 // before the step
    double initialMass_ = 0, initialEnergy_ = 0;
    double outMass_ = 0, energyResidual_ = 0;
    double maxMassResidual_ = 0, maxEnergyResidual_ = 0;
    double frictionHeat_ = 0, wallHeat_ = 0;
    int steps_ = 0;
};
