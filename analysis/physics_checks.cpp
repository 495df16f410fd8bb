#include "analysis/physics_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "duct/condotto.h"
#include "duct/end_condition.h"
#include "duct/gas.h"
#include "numeric/translation.h"
#include "run/run_inputs.h"
#include "run/run_simulation.h"

namespace {

constexpr int frontWidth = 6;               // meshes on each side that span a front
constexpr int trackSteps = 30;              // steps followed on each side of the steepest one
constexpr int leastTracked = 10;            // fewest steps that give a speed
constexpr double plateauShare = 0.25;       // the most a plateau's pressure strays, as a share of the front's rise
constexpr double edgeShare = 0.2;           // a front ends where its pressure step falls below this share of the steepest

// Particle velocity at the left end of a mesh: u = g5 aRef (X+ - X-),
// X = P^(1/g7) of the rightward (pRefLeft) and leftward (pIncLeft) waves [m/s].
double leftVelocity(const Tmesh& m) {
    const double e = 1.0 / m.g7;
    return m.g5 * m.aRef * (std::pow(m.pRefLeft, e) - std::pow(m.pIncLeft, e));
}

// Gas velocity of mesh i, the mean of its two ends' [m/s]; the right end of
// mesh i is the left end of mesh i + 1, and of the last mesh its own waves.
double meanVelocity(const Tcondotto& duct, int i) {
    const Tmesh& m = duct.mesh[i];
    const double e = 1.0 / m.g7;
    const double right = m.g5 * m.aRef * (std::pow(m.pIncRight, e) - std::pow(m.pRefRight, e));
    return 0.5 * (leftVelocity(m) + right);
}

// Speed [m/s] of an isentropic compression jump from the gas ahead (u1, a1,
// gamma) to the pressure ratio p2/p1 behind it: the mean of the two sides'
// characteristic speeds, with the state behind on the same right-running
// simple wave as the state ahead (u - g5 a kept, g5 = 2/(gamma - 1)):
//   a2 = a1 (p2/p1)^((gamma-1)/(2 gamma)),  u2 = u1 + g5 (a2 - a1),
//   W = ((u1 + a1) + (u2 + a2)) / 2 = u1 + a1 + (g5 + 1)(a2 - a1)/2
// (the simple-wave relations of one-dimensional unsteady flow, e.g. J. D.
// Anderson, Modern Compressible Flow, the chapter on unsteady wave motion).
double isentropicJumpSpeed(double u1, double a1, double gamma, double ratio) {
    const double g5 = 2.0 / (gamma - 1.0);
    const double a2 = a1 * std::pow(ratio, (gamma - 1.0) / (2.0 * gamma));
    const double u2 = u1 + g5 * (a2 - a1);
    return 0.5 * ((u1 + a1) + (u2 + a2));
}

// Classical choked mass flow [kg/s] of a reservoir at pressure ratio p,
// temperature t [K] and purity x through the area a [m2].
double chokedMassFlow(double p, double t, double x, double a) {
    const GasProperties g = mixtureLaw(x);
    const double cv = g.cp - g.gasR;
    const double gamma = g.cp / cv;
    return a * p * p0 * std::sqrt(gamma / (g.gasR * t)) *
           std::pow(2.0 / (gamma + 1.0), (gamma + 1.0) / (2.0 * (gamma - 1.0)));
}

// Classical choked mass flow [kg/s] from the gas at the duct end back into
// the plenum: the stagnation state of the duct end of the step, from the
// waves at mesh 1's left end (X_i arriving, X_r = endXRef sent back) and the
// duct gas's reference sound speed endARef, with the gas of purity x that
// mesh 1 held during the step.
double chokedBackFlow(const Tmesh& mesh1, const Tboundary& valve, double x, double a) {
    const GasProperties g = mixtureLaw(x);
    const double cv = g.cp - g.gasR;
    const double gamma = g.cp / cv;
    const double g5 = 2.0 / (gamma - 1.0), g7 = 2.0 * gamma / (gamma - 1.0);
    const double aRef = valve.endARef;
    const double tRef = aRef * aRef / (gamma * g.gasR);
    const double xi = std::pow(mesh1.pIncLeft, 1.0 / g7), xr = valve.endXRef;
    const double xs = xi + xr - 1.0;
    const double w = g5 * aRef * (xi - xr);
    const double x0Squared = xs * xs + w * w / (g5 * aRef * aRef);
    return chokedMassFlow(std::pow(x0Squared, 0.5 * g7), x0Squared * tRef, x, a);
}

CheckResult result(std::string name, double value, double tolerance, int samples, std::string note) {
    return {name, value, tolerance, value <= tolerance, samples, std::move(note)};
}

std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4g", v);
    std::string s = buf;
    std::replace(s.begin(), s.end(), ',', '.');  // whatever the C locale says
    return s;
}

} // namespace

void PhysicsChecker::onStart(const RunInputs& inputs, const Tcondotto& duct) {
    before_ = startPlenum(inputs.gasFlag, inputs.volume, inputs.pressure, inputs.model.plenumTemperature);
    nMesh_ = duct.nMesh;
    dx_ = duct.dx;
    dt_ = inputs.model.dt;
    stepCount_ = stepCountOf(inputs);
    meshes_.assign(static_cast<std::size_t>(nMesh_), MeshBefore{});
    initialPlenumMass_ = before_.mass;
    initialDuctMass_ = 0;
    initialEnergy_ = before_.mass * before_.cv * before_.temperature;
    for (int i = 1; i <= nMesh_; ++i) {
        const Tmesh& m = duct.mesh[i];
        meshes_[i - 1] = meshBefore(m);
        initialDuctMass_ += m.mass;
        initialEnergy_ += m.mass * (m.cv * m.temperature + m.kinEnergy);
    }
    initialMass_ = initialPlenumMass_ + initialDuctMass_;
    outMass_ = leak_ = massResidual_ = energyResidual_ = maxMassResidual_ = maxEnergyResidual_ = 0;
    frictionHeat_ = chokedMax_ = wallHeat_ = 0;
    wallExchange_ = duct.wall.model != WallModel::off;
    chokedInSteps_ = chokedOutSteps_ = steps_ = 0;
    purity1_ = duct.mesh[1].purity;
    fronts_.assign(static_cast<std::size_t>(stepCount_), Front{});
    // A duct started in sections holds jumps that split, in the first steps,
    // into a shock and a rarefaction: until the slowest sound speed a of the
    // sections' gases has carried them frontWidth meshes apart, and for the
    // steps followed before a front, their fronts are not yet fronts.
    firstFront_ = 0;
    if (!inputs.model.sections.empty()) {
        double slowest = std::numeric_limits<double>::infinity();  // [m/s]
        for (const InitialSection& s : inputs.model.sections) {
            const GasProperties gas = mixtureLaw(s.purity);
            slowest = std::min(slowest, std::sqrt(gas.gamma * gas.gasR * s.temperature));
        }
        firstFront_ = static_cast<int>(std::ceil(frontWidth * dx_ / (slowest * dt_))) + trackSteps;
    }
    pressures_.assign(static_cast<std::size_t>(stepCount_) * nMesh_, 0.0f);
}

void PhysicsChecker::onStep(const StepView& view) {
    const Tcondotto& duct = *view.duct;
    const Plenum& plenum = *view.plenum;
    const int n = duct.nMesh;
    if (view.step < 1 || view.step > stepCount_ || n != nMesh_) return;
    steps_ = view.step;

    // Choked flow through the valve against the classical formula.
    const Tboundary& valve = duct.bound[0];
    if (view.valveArea >= closedValveArea && view.valveMass != 0 && valve.throatMach == 1.0) {
        // The effective flow area of the direction that crossed: Cd A.
        const double expected =
            view.valveMass > 0
                ? chokedMassFlow(before_.pressure, before_.temperature, before_.purity, view.valveCdIn * view.valveArea)
                : chokedBackFlow(duct.mesh[1], valve, purity1_, view.valveCdOut * view.valveArea);
        chokedMax_ = std::max(chokedMax_, std::abs(std::abs(view.valveMass) / dt_ - expected) / expected);
        ++(view.valveMass > 0 ? chokedInSteps_ : chokedOutSteps_);
    }
    purity1_ = duct.mesh[1].purity;

    // Mass and energy of the whole system.
    MeshStepSums sums;
    addMeshStep(duct, meshes_, sums);
    const double ductMass = sums.mass, energyChange = sums.energyChange, heat = sums.frictionHeat,
                 wallHeat = sums.wallHeat;
    const Tboundary& open = duct.bound[n];
    outMass_ += open.dMass;
    leak_ += leakPerStep_;
    massResidual_ = (initialPlenumMass_ - plenum.mass) - (ductMass - leak_ - initialDuctMass_) - outMass_;
    maxMassResidual_ = std::max(maxMassResidual_, std::abs(massResidual_));

    const double plenumChange = before_.cv * (plenum.mass * plenum.temperature - before_.mass * before_.temperature);
    energyResidual_ += plenumChange + energyChange - heat - wallHeat + open.dEnergy;
    maxEnergyResidual_ = std::max(maxEnergyResidual_, std::abs(energyResidual_));
    frictionHeat_ += heat;
    wallHeat_ += wallHeat;
    before_ = plenum;

    findFront(duct, view.step);
}

// The boundary i with the largest p_i - p_(i+1) at which the gas behind
// (left) also moves faster than the gas ahead: a compression running right.
// (A leftward expansion has the same sign of pressure step but the opposite
// one of velocity.)
void PhysicsChecker::findFront(const Tcondotto& duct, int step) {
    const int n = duct.nMesh;
    float* p = pressures_.data() + static_cast<std::size_t>(step - 1) * n;
    for (int i = 1; i <= n; ++i) p[i - 1] = static_cast<float>(duct.mesh[i].pressure);
    Front& f = fronts_[step - 1];
    f = Front{};
    for (int i = 1 + frontWidth; i + 1 + frontWidth <= n; ++i) {
        const double jump = duct.mesh[i].pressure - duct.mesh[i + 1].pressure;
        if (jump <= f.jump) continue;
        if (!(leftVelocity(duct.mesh[i]) > leftVelocity(duct.mesh[i + 1]))) continue;
        f.jump = jump;
        f.index = i;
    }
    if (f.index == 0) return;
    // The whole smeared front: back to its plateau, where the pressure no
    // longer rises by a share of the steepest step, and on beyond its foot
    // to the gas it has not reached, where the pressure no longer falls. A
    // front whose rise goes on back to the valve is still forming there
    // and has no plateau.
    const double least = edgeShare * f.jump;
    int behind = f.index, ahead = f.index + 1;
    while (behind > 1 && duct.mesh[behind - 1].pressure - duct.mesh[behind].pressure > least) --behind;
    while (ahead < n && duct.mesh[ahead + 1].pressure < duct.mesh[ahead].pressure) ++ahead;
    // A plateau: the frontWidth meshes behind the top stay within a quarter
    // of the front's rise of the top's pressure.
    const double rise = duct.mesh[behind].pressure - duct.mesh[ahead].pressure;
    f.plateau = behind > frontWidth;
    for (int j = behind - frontWidth; f.plateau && j < behind; ++j)
        f.plateau = std::abs(duct.mesh[j].pressure - duct.mesh[behind].pressure) <= plateauShare * rise;
    const Tmesh& b = duct.mesh[behind];
    const Tmesh& a = duct.mesh[ahead];
    f.pBehind = b.pressure;
    f.pAhead = a.pressure;
    f.gammaAhead = a.gamma;
    f.aAhead = std::sqrt(a.gamma * a.gasR * a.temperature);
    f.uAhead = meanVelocity(duct, ahead);
    f.aBehind = std::sqrt(b.gamma * b.gasR * b.temperature);
    f.uBehind = meanVelocity(duct, behind);
}

// Speed [m/s] of the front of step k0 (0-based), followed step by step to
// the largest pressure step near its previous place; its place within the
// mesh boundary from a parabola through the three steps around the largest.
double PhysicsChecker::trackedSpeed(int k0, int& samples) const {
    const int n = nMesh_;
    auto place = [&](int k, int& i) {  // i: in the previous index, out the new one; returns x [m]
        const float* p = pressures_.data() + static_cast<std::size_t>(k) * n;
        int best = -1;
        double bestJump = 0;
        for (int j = std::max(2, i - 2); j <= std::min(n - 2, i + 3); ++j) {
            const double jump = double(p[j - 1]) - double(p[j]);
            if (jump > bestJump) {
                bestJump = jump;
                best = j;
            }
        }
        if (best < 0) return std::nan("");
        const double dm = double(p[best - 2]) - double(p[best - 1]), d0 = bestJump,
                     dp = double(p[best]) - double(p[best + 1]);
        const double curvature = dm - 2.0 * d0 + dp;
        const double offset = curvature < 0 ? std::clamp(0.5 * (dm - dp) / curvature, -0.5, 0.5) : 0.0;
        i = best;
        return (best + offset) * dx_;
    };
    std::vector<double> ts, xs;
    int i = fronts_[k0].index;
    for (int k = k0; k >= std::max(0, k0 - trackSteps); --k) {
        const double x = place(k, i);
        if (std::isnan(x) || i <= frontWidth || i + 1 + frontWidth > n) break;
        ts.push_back((k + 1) * dt_);
        xs.push_back(x);
    }
    i = fronts_[k0].index;
    for (int k = k0 + 1; k < std::min(steps_, k0 + 1 + trackSteps); ++k) {
        const double x = place(k, i);
        if (std::isnan(x) || i <= frontWidth || i + 1 + frontWidth > n) break;
        ts.push_back((k + 1) * dt_);
        xs.push_back(x);
    }
    samples = static_cast<int>(ts.size());
    if (samples < leastTracked) return std::nan("");
    double mt = 0, mx = 0;
    for (int j = 0; j < samples; ++j) {
        mt += ts[j];
        mx += xs[j];
    }
    mt /= samples;
    mx /= samples;
    double stt = 0, stx = 0;
    for (int j = 0; j < samples; ++j) {
        stt += (ts[j] - mt) * (ts[j] - mt);
        stx += (ts[j] - mt) * (xs[j] - mx);
    }
    return stx / stt;
}

std::vector<CheckResult> PhysicsChecker::results() const {
    std::vector<CheckResult> out;
    out.push_back(result(coreText("verifiche", "bilancio di massa del sistema"), maxMassResidual_ / initialMass_,
                         massTolerance, steps_,
                         fillText(coreText("verifiche", "scarto massimo relativo alla massa iniziale %1 kg"),
                                  {number(initialMass_)})));

    const int chokedSteps = chokedInSteps_ + chokedOutSteps_;
    if (chokedSteps > 0)
        out.push_back(result(coreText("verifiche", "portata in flusso critico"), chokedMax_,
                             chokedOutSteps_ > 0 ? chokedBackTolerance : chokedTolerance, chokedSteps,
                             fillText(chokedSteps == 1
                                          ? coreText("verifiche", "scarto relativo massimo dalla formula della "
                                                                  "portata critica in %1 passo (%2 verso il "
                                                                  "condotto, %3 verso il plenum)")
                                          : coreText("verifiche", "scarto relativo massimo dalla formula della "
                                                                  "portata critica in %1 passi (%2 verso il "
                                                                  "condotto, %3 verso il plenum)"),
                                      {std::to_string(chokedSteps), std::to_string(chokedInSteps_),
                                       std::to_string(chokedOutSteps_)})));
    else
        out.push_back(result(coreText("verifiche", "portata in flusso critico"), 0.0, chokedTolerance, 0,
                             coreText("verifiche", "nessun passo in flusso critico: niente da verificare")));

    // The steepest front with a plateau whose neighbourhood lies inside the duct.
    int k0 = -1;
    for (int k = firstFront_; k < steps_; ++k)
        if (fronts_[k].index > 0 && fronts_[k].plateau && (k0 < 0 || fronts_[k].jump > fronts_[k0].jump)) k0 = k;
    int tracked = 0;
    const double speed = k0 >= 0 ? trackedSpeed(k0, tracked) : std::nan("");
    if (k0 >= 0 && !std::isnan(speed)) {
        const Front& f = fronts_[k0];
        const double ratio = f.pBehind / f.pAhead;
        const double jump = isentropicJumpSpeed(f.uAhead, f.aAhead, f.gammaAhead, ratio);
        const double shock = f.uAhead + f.aAhead * std::sqrt(1.0 + (f.gammaAhead + 1.0) / (2.0 * f.gammaAhead) *
                                                                       (ratio - 1.0));
        out.push_back(result(coreText("verifiche", "velocità del fronte più ripido"), std::abs(speed - jump) / jump,
                             shockTolerance, tracked,
                             fillText(coreText("verifiche", "fronte a %1 ms, rapporto di pressione %2: %3 m/s contro "
                                                            "%4 m/s del salto isentropico (urto normale: %5 m/s)"),
                                      {number((k0 + 1) * dt_ * 1e3), number(ratio), number(speed), number(jump),
                                       number(shock)})));
    } else {
        out.push_back(result(coreText("verifiche", "velocità del fronte più ripido"), 0.0, shockTolerance, 0,
                             coreText("verifiche", "nessun fronte di compressione seguibile lungo il condotto")));
    }

    std::string energyNote = fillText(coreText("verifiche", "scarto massimo relativo all'energia iniziale %1 J; "
                                                            "calore d'attrito %2 J"),
                                      {number(initialEnergy_), number(frictionHeat_)});
    if (wallExchange_)
        energyNote += fillText(coreText("verifiche", "; calore attraverso la parete %1 J"), {number(wallHeat_)});
    out.push_back(result(coreText("verifiche", "bilancio di energia del sistema"), maxEnergyResidual_ / initialEnergy_,
                         energyTolerance, steps_, energyNote));
    return out;
}

MeshBefore meshBefore(const Tmesh& m) { return {m.mass, m.cv, m.temperature, m.kinEnergy}; }

void addMeshStep(const Tcondotto& duct, std::span<MeshBefore> before, MeshStepSums& sums) {
    for (int i = 1; i <= duct.nMesh; ++i) {
        const Tmesh& m = duct.mesh[i];
        MeshBefore& old = before[static_cast<std::size_t>(i - 1)];
        sums.mass += m.mass;
        sums.energyChange += old.cv * (m.mass * m.temperature - old.mass * old.temperature) +
                             (m.mass * m.kinEnergy - old.mass * old.kinEnergy);
        sums.frictionHeat += m.frictionHeat;
        sums.wallHeat += m.wallHeat;
        old = meshBefore(m);
    }
}
