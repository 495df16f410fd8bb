#include "analysis/network_balance.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "duct/condotto.h"
#include "duct/end_condition.h"
#include "numeric/translation.h"
#include "run/system_input.h"

namespace {

// An end through which gas leaves the system or enters it from outside.
bool outer(EndKind kind) { return kind == EndKind::open || kind == EndKind::reservoir || kind == EndKind::anechoic; }

std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4g", v);
    std::string s = buf;
    std::replace(s.begin(), s.end(), ',', '.');  // whatever the C locale says
    return s;
}

} // namespace

void NetworkBalanceChecker::onSystemStart(const SystemStepView& system) {
    meshes_.assign(system.ducts.size(), {});
    initialMass_ = initialEnergy_ = 0;
    for (std::size_t d = 0; d < system.ducts.size(); ++d) {
        const Tcondotto& duct = *system.ducts[d];
        meshes_[d].resize(static_cast<std::size_t>(duct.nMesh));
        for (int i = 1; i <= duct.nMesh; ++i) {
            const Tmesh& m = duct.mesh[i];
            meshes_[d][i - 1] = meshBefore(m);
            initialMass_ += m.mass;
            initialEnergy_ += m.mass * (m.cv * m.temperature + m.kinEnergy);
        }
    }
    plenums_.assign(system.plenums.begin(), system.plenums.end());
    for (const Plenum& p : plenums_) {
        initialMass_ += p.mass;
        initialEnergy_ += p.mass * p.cv * p.temperature;
    }
    outMass_ = energyResidual_ = maxMassResidual_ = maxEnergyResidual_ = frictionHeat_ = wallHeat_ = 0;
    steps_ = 0;
}

void NetworkBalanceChecker::onStep(const StepView& view) {
    if (!view.system || view.system->ducts.size() != meshes_.size()) return;
    const SystemStepView& system = *view.system;
    steps_ = view.step;
    MeshStepSums sums;
    double outEnergy = 0;
    for (std::size_t d = 0; d < system.ducts.size(); ++d) {
        addMeshStep(*system.ducts[d], meshes_[d], sums);
        // What crossed the outer ends, positive into the duct: out of the
        // system with the opposite sign.
        const EndTransfers& t = system.transfers[d];
        if (outer(system.endKinds[2 * d])) {
            outMass_ -= t.left.mass;
            outEnergy -= t.left.energy;
        }
        if (outer(system.endKinds[2 * d + 1])) {
            outMass_ -= t.right.mass;
            outEnergy -= t.right.energy;
        }
    }
    double mass = sums.mass, plenumChange = 0;
    for (std::size_t p = 0; p < plenums_.size() && p < system.plenums.size(); ++p) {
        const Plenum& now = system.plenums[p];
        Plenum& before = plenums_[p];
        mass += now.mass;
        plenumChange += before.cv * (now.mass * now.temperature - before.mass * before.temperature);
        before = now;
    }
    maxMassResidual_ = std::max(maxMassResidual_, std::abs(initialMass_ - mass - outMass_));
    energyResidual_ += plenumChange + sums.energyChange - sums.frictionHeat - sums.wallHeat + outEnergy;
    maxEnergyResidual_ = std::max(maxEnergyResidual_, std::abs(energyResidual_));
    frictionHeat_ += sums.frictionHeat;
    wallHeat_ += sums.wallHeat;
}

std::vector<CheckResult> NetworkBalanceChecker::results() const {
    const auto result = [&](std::string name, double value, double tolerance, std::string note) {
        return CheckResult{std::move(name), value, tolerance, value <= tolerance, steps_, std::move(note)};
    };
    return {result(coreText("verifiche", "bilancio di massa del sistema"), maxMassResidual_ / initialMass_,
                   massTolerance,
                   fillText(coreText("verifiche", "scarto massimo relativo alla massa iniziale %1 kg di tutti i "
                                                  "condotti e plenum"),
                            {number(initialMass_)})),
            result(coreText("verifiche", "bilancio di energia del sistema"), maxEnergyResidual_ / initialEnergy_,
                   energyTolerance,
                   fillText(coreText("verifiche", "scarto massimo relativo all'energia iniziale %1 J di tutti i "
                                                  "condotti e plenum; calore d'attrito %2 J, dalla parete %3 J"),
                            {number(initialEnergy_), number(frictionHeat_), number(wallHeat_)}))};
}
