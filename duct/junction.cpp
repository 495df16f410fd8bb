#include "duct/junction.h"

#include <cmath>
#include <cstddef>

#include "duct/gas.h"
#include "duct/junction_constant_pressure.h"
#include "duct/junction_losses.h"
#include "duct/warning.h"
#include "numeric/checked_math.h"

namespace {

// The most evaluations of the flow sum in one solve; regula falsi (Illinois)
// on a bracket narrows it well within this.
constexpr int maxEvaluations = 200;

// The mass flows into the junction balance when their sum is below this
// fraction of the largest port flow (the outflows are then scaled to the
// inflow exactly, see solveJunction).
constexpr double balanceTolerance = 1e-14;

// The inflowing gas mixed in the junction, for the ports that flow out.
struct Mixture {
    double h0;      // stagnation enthalpy [J/kg]
    double purity;  // [-]
    GasProperties gas;
    double t0;      // stagnation temperature h0/cp [K]
};

// A port that flows into the junction carries its duct's gas:
//   u = M a = M aRef Xs = g5 aRef (Xi - Xr)  [m/s],  rho = rhoRef Xs^g5  [kg/m3],
//   mdot = rho A u  [kg/s]
void inflow(const JunctionPortGas& g, JunctionPortFlow& f) {
    f.velocity = checked(f.mach * g.aRef * f.xs, "velocita' alla giunzione");
    const double rho = g.rhoRef * power(f.xs, g.g5);
    f.massFlow = checked(rho * g.area * f.velocity, "portata alla giunzione");
}

// A port that flows out of the junction (M < 0) carries the mixture, which
// expands from its stagnation state to the port's static pressure:
//   T = T0/(1 + (gamma - 1)/2 M^2)  [K],  p = p0 Xs^g7  [Pa],  rho = p/(R T)  [kg/m3],
//   u = M sqrt(gamma R T)  [m/s],  mdot = rho A u  [kg/s]
// so that cp T + u^2/2 = cp T0 = h0: the mixture's energy goes on unchanged.
void outflow(const JunctionPortGas& g, const Mixture& mix, JunctionPortFlow& f) {
    const double gm = mix.gas.gamma;
    const double t = quot(mix.t0, 1.0 + (gm - 1.0) / 2.0 * f.mach * f.mach);
    const double rho = quot(p0 * pressureRatio(f.xs, g.g7), mix.gas.gasR * t);
    f.velocity = checked(f.mach * root(gm * mix.gas.gasR * t), "velocita' alla giunzione");
    f.massFlow = checked(rho * g.area * f.velocity, "portata alla giunzione");
}

Mixture mixtureOf(double mass, double energy, double airMass, const Junction& j) {
    Mixture m{};
    if (mass > 0.0) {
        m.h0 = quot(energy, mass);
        m.purity = quot(airMass, mass);
        m.gas = mixtureLaw(m.purity);
        m.t0 = quot(m.h0, m.gas.cp);
    } else {
        // Nothing flows in: the gas mixed in the last step, which serves only
        // to give the size of the outflows at an end of the bracket.
        m.purity = j.purity;
        m.gas = mixtureLaw(m.purity);
        m.t0 = j.temperature;
        m.h0 = m.gas.cp * m.t0;
    }
    return m;
}

// The sum of the mass flows into the junction at the junction pressure pJ
// [kg/s], with every port's flow stored in junction.flow; largest is the
// largest |mdot| of a port.
double flowSum(Junction& j, double pJ, double& largest) {
    const std::size_t n = j.gas.size();
    double mass = 0.0, energy = 0.0, air = 0.0;  // inflow rates [kg/s], [W], [kg/s]
    for (std::size_t i = 0; i < n; ++i) {
        const JunctionPortGas& g = j.gas[i];
        JunctionPortFlow& f = j.flow[i];
        f = junctionPortFlow(j.model, g, pJ);
        f.velocity = f.massFlow = 0.0;
        if (f.mach > 0.0) {
            inflow(g, f);
            mass += f.massFlow;
            energy += f.massFlow * (g.cp * g.temperature + f.velocity * f.velocity / 2.0);
            air += f.massFlow * g.purity;
        }
    }
    const Mixture mix = mixtureOf(mass, energy, air, j);
    double sum = mass;
    largest = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        JunctionPortFlow& f = j.flow[i];
        if (f.mach < 0.0) {
            outflow(j.gas[i], mix, f);
            sum += f.massFlow;
        }
        largest = std::fmax(largest, std::fabs(f.massFlow));
    }
    return checked(sum, "bilancio di massa della giunzione");
}

// The junction pressure of the linear (acoustic) theory: with small waves
// each port's inflow is about rhoRef A g5 aRef (2 Xi - 1 - Xs), and their sum
// vanishes at the weighted mean
//   Xs = sum w_i (2 Xi - 1) / sum w_i,   w_i = rhoRef A g5 aRef,
// taken to the g7 of the first port. The start of the solve.
double acousticPressure(const Junction& j) {
    double wSum = 0.0, wxSum = 0.0;
    for (const JunctionPortGas& g : j.gas) {
        const double w = g.rhoRef * g.area * g.g5 * g.aRef;
        wSum += w;
        wxSum += w * (2.0 * g.xi - 1.0);
    }
    return pressureRatio(quot(wxSum, wSum), j.gas.front().g7);
}

} // namespace

const char* junctionModelName(JunctionModel model) {
    switch (model) {
    case JunctionModel::constantPressure: return "pressione_costante";
    case JunctionModel::pressureLoss: return "perdite";
    }
    return "";
}

std::optional<JunctionModel> junctionModelOf(std::string_view name) {
    for (JunctionModel m : {JunctionModel::constantPressure, JunctionModel::pressureLoss})
        if (name == junctionModelName(m)) return m;
    return std::nullopt;
}

JunctionPortFlow junctionPortFlow(JunctionModel model, const JunctionPortGas& gas, double pJ) {
    switch (model) {
    case JunctionModel::constantPressure: return constantPressurePort(gas, pJ);
    case JunctionModel::pressureLoss: return pressureLossPort(gas, pJ);
    }
    return constantPressurePort(gas, pJ);
}

void solveJunction(Junction& j, double dt) {
    const std::size_t n = j.gas.size();

    // Xi of every port, and the bracket of P_J: the ports' rest pressures
    // (2 Xi - 1)^g7, where each port's flow stops.
    double pLow = 0.0, pHigh = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        JunctionPortGas& g = j.gas[i];
        g.xi = amplitudeRatio(g.incident, g.g7);
        const double c = 2.0 * g.xi - 1.0;
        if (!(c > 0.0)) raiseFloat(FloatFault::invalidOperation, "onda alla giunzione");
        const double rest = pressureRatio(c, g.g7);
        pLow = i == 0 ? rest : std::fmin(pLow, rest);
        pHigh = i == 0 ? rest : std::fmax(pHigh, rest);
    }

    // P_J: every port at rest when the bracket is one point (the same wave
    // arrives at every port), else regula falsi from the acoustic estimate;
    // the ports' flows stay those of the last trial, pJ.
    double pJ = pLow, largest = 0.0;
    if (pLow == pHigh) {
        for (std::size_t i = 0; i < n; ++i) j.flow[i] = JunctionPortFlow{2.0 * j.gas[i].xi - 1.0, 0.0, false, 0.0, 0.0};
    } else {
        double a = pLow, b = pHigh;
        double fa = flowSum(j, a, largest);
        double fb = flowSum(j, b, largest);
        double x = std::fmin(std::fmax(acousticPressure(j), a), b);
        int side = 0;  // -1: a was replaced last, 1: b was (Illinois' halving)
        for (int k = 0; k < maxEvaluations; ++k) {
            const double fx = flowSum(j, x, largest);
            pJ = x;
            if (fx == 0.0 || std::fabs(fx) <= balanceTolerance * largest) break;
            if (fx > 0.0) {
                a = x;
                fa = fx;
                if (side == -1) fb /= 2.0;
                side = -1;
            } else {
                b = x;
                fb = fx;
                if (side == 1) fa /= 2.0;
                side = 1;
            }
            if (b - a <= 4e-16 * b) break;
            // The secant through the bracket's ends (fa >= 0 >= fb).
            double next = b - fb * (b - a) / (fb - fa);
            if (!(next > a && next < b)) next = a + (b - a) / 2.0;
            x = next;
        }
    }

    // The transfers of the step, into the junction. Inflow first; then the
    // outflow carries the mixture, scaled to the inflowing mass:
    //   dm_j = mdot_j dt sum dm_in / (-sum mdot_out dt),  dE_j = h0 dm_j,  dmAir_j = x dm_j
    double massIn = 0.0, energyIn = 0.0, airIn = 0.0, massOut = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const JunctionPortGas& g = j.gas[i];
        const JunctionPortFlow& f = j.flow[i];
        JunctionAnswer& r = j.answers[i];
        r.solved = true;
        r.kinEnergy = checked(f.velocity * f.velocity / 2.0, "energia cinetica alla giunzione");
        r.dMass = r.dEnergy = r.dAirMass = 0.0;
        if (f.mach > 0.0) {
            r.dMass = checked(f.massFlow * dt, "massa alla giunzione");
            r.dEnergy = checked((g.cp * g.temperature + r.kinEnergy) * r.dMass, "energia alla giunzione");
            r.dAirMass = checked(g.purity * r.dMass, "massa d'aria alla giunzione");
            massIn += r.dMass;
            energyIn += r.dEnergy;
            airIn += r.dAirMass;
        } else if (f.mach < 0.0) {
            massOut -= f.massFlow * dt;
        }
    }
    const bool flows = massIn > 0.0 && massOut > 0.0;
    const double h0 = flows ? quot(energyIn, massIn) : 0.0;     // [J/kg]
    const double purity = flows ? quot(airIn, massIn) : j.purity;  // [-]
    const double scale = flows ? quot(massIn, massOut) : 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const JunctionPortGas& g = j.gas[i];
        const JunctionPortFlow& f = j.flow[i];
        JunctionAnswer& r = j.answers[i];
        if (!flows) {
            // A residual flow on one side only (the root between two rounded
            // values): nothing crosses.
            r.dMass = r.dEnergy = r.dAirMass = 0.0;
        } else if (f.mach < 0.0) {
            r.dMass = checked(f.massFlow * dt * scale, "massa alla giunzione");
            r.dEnergy = checked(h0 * r.dMass, "energia alla giunzione");
            r.dAirMass = checked(purity * r.dMass, "massa d'aria alla giunzione");
        }
        // Xr = Xs + 1 - Xi;  Pr = Xr^g7,  Ps = Xs^g7
        r.reflected = pressureRatio(f.xs + 1.0 - g.xi, g.g7);
        r.superposition = pressureRatio(f.xs, g.g7);
        if (f.sonic) systemBeep(WarningKind::sonicFlow, g.mesh);
    }

    j.pressure = pJ;
    j.purity = purity;
    if (flows) j.temperature = quot(h0, mixtureLaw(purity).cp);
}
