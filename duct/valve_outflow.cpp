#include "duct/valve_outflow.h"

#include <cmath>

#include "duct/gas.h"
#include "duct/warning.h"

namespace {

constexpr int maxIterations = 20;
constexpr double convergedResidual = 1e-8;  // r below this ends an iteration
constexpr double warningResidual = 1e-2;    // r above this sounds the beep

// F, F' of the current iterate; 'evaluated' tells that both have been
// computed at least once (until then no correction is formed).
struct OutflowState {
    double f = residualNotEvaluated;
    double df = 1.0;
    bool evaluated = false;
};

// X_r may not rise above X_i, which would turn the flow towards the duct.
// X_r equal to X_i stays; there is no lower bound.
double boundedXr(double xr, double xi) { return xr > xi ? 0.9999999 * xi : xr; }

// One guarded evaluation for a subsonic throat at v.xr, with
//   X_s = X_i + X_r - 1,  w_d = g5 aRef_d (X_i - X_r)                     [m/s]
//   X_t = X_p                                     (throat at plenum pressure)
//   w_t = w_d (A_d/A_v) (X_s/X_p)^g5              (mass balance)          [m/s]
//   F  = g5 aRef_d^2 (X_s^2 - X_p^2) + w_d^2 - w_t^2  (energy balance)    [m2/s2]
//   throatMach = |w_t|/(aRef_d X_t)
//   F' = 2 g5 aRef_d^2 X_s - 2 g5 aRef_d w_d - 2 w_t w_t',
//   w_t' = g5 (A_d/A_v) X_p^-g5 (X_s^(g5-1) w_d - aRef_d X_s^g5)
// stored in this order. This evaluation is guarded like the choked one: an
// iterate far from the solution can give a negative X_s, whose power with the
// non-integral g5 would otherwise end the whole time step. A FloatError ends
// the evaluation where it happened; the rest keeps its previous value.
void evaluateSubsonic(const OutflowGas& g, OutflowVariables& v, OutflowState& s, double& throatMach) {
    try {
        const double g5 = g.g5;
        v.xt = g.xp;
        const double xs = g.xi + v.xr - 1.0;
        const double wd = g5 * g.aRefD * (g.xi - v.xr);
        v.wt = checked(wd * g.areaRatio * power(quot(xs, g.xp), g5));
        s.f = checked(g5 * g.aRefD * g.aRefD * (xs * xs - g.xp * g.xp) + wd * wd - v.wt * v.wt);
        throatMach = quot(std::fabs(v.wt), g.aRefD * v.xt);
        const double wtDerivative = checked(g5 * g.areaRatio * power(g.xp, -g5) *
                                            (power(xs, g5 - 1.0) * wd - g.aRefD * power(xs, g5)));
        s.df = checked(2.0 * g5 * g.aRefD * g.aRefD * xs - 2.0 * g5 * g.aRefD * wd - 2.0 * v.wt * wtDerivative);
        s.evaluated = true;
    } catch (const FloatError&) {
        // The evaluation ends here; the iteration goes on with what is stored.
    }
}

// One guarded evaluation for a sonic throat at v.xr:
//   throatMach = 1
//   B = (A_d/A_v) X_s^g5 w_d/aRef_d,  X_t = B^(1/g6),  w_t = aRef_d X_t   [-, -, m/s]
//   F  = g5 X_s^2 + (w_d/aRef_d)^2 - g6 X_t^2     (energy balance / aRef_d^2) [-]
//   F' = 2 g5 X_s - 2 g5 w_d/aRef_d - 2 g6 X_t X_t',
//   X_t' = (g5/g6) B^(1/g6 - 1) (A_d/A_v) (X_s^(g5-1) w_d/aRef_d - X_s^g5)
// stored in this order. A FloatError ends the evaluation where it happened;
// the rest keeps its previous value.
void evaluateChoked(const OutflowGas& g, OutflowVariables& v, OutflowState& s, double& throatMach) {
    try {
        throatMach = 1.0;
        const double g5 = g.g5, g6 = g.g6;
        const double xs = g.xi + v.xr - 1.0;
        const double wdRel = quot(g5 * g.aRefD * (g.xi - v.xr), g.aRefD);  // w_d/aRef_d
        const double xsG5 = power(xs, g5);
        const double b = checked(g.areaRatio * xsG5 * wdRel);
        const double invG6 = quot(1.0, g6);
        v.xt = power(b, invG6);
        v.wt = checked(g.aRefD * v.xt);
        s.f = checked(g5 * xs * xs + wdRel * wdRel - g6 * v.xt * v.xt);
        const double xtDerivative =
            checked(quot(g5, g6) * power(b, invG6 - 1.0) * g.areaRatio * (power(xs, g5 - 1.0) * wdRel - xsG5));
        s.df = checked(2.0 * g5 * xs - 2.0 * g5 * wdRel - 2.0 * g6 * v.xt * xtDerivative);
        s.evaluated = true;
    } catch (const FloatError&) {
        // The evaluation ends here; the iteration goes on with what is stored.
    }
}

// The Newton scheme of both outflow cases:
//   X_r = startXr if > 0, else 1; bound; evaluate;
//   up to 20 times: X_r -= F/F'; bound; evaluate; r = |F|; stop if r < 1e-8.
// v.onBound tells whether the bound held the last correction.
template <class Evaluate>
double newtonOnXr(const OutflowGas& g, double startXr, OutflowVariables& v, double& throatMach,
                  Evaluate evaluate) {
    v.xr = boundedXr(startXr > 0.0 ? startXr : 1.0, g.xi);
    OutflowState s;
    evaluate(g, v, s, throatMach);
    double r = residualNotEvaluated;
    for (int k = 1; k <= maxIterations; ++k) {
        const double xr = checked(v.xr - newtonCorrection(s.evaluated, s.f, s.df));
        v.xr = boundedXr(xr, g.xi);
        v.onBound = v.xr != xr;
        evaluate(g, v, s, throatMach);
        r = std::fabs(s.f);
        if (r < convergedResidual) break;
    }
    return r;
}

} // namespace

OutflowGas outflowGas(double plenumPressure, double valveArea, const Tmesh& mesh) {
    const GasProperties gas = mixtureLaw(mesh.purity);
    const WaveConstants w = waveConstants(gas.gamma);
    OutflowGas g{};
    g.cp = gas.cp;
    g.g5 = w.g5;
    g.g6 = w.g6;
    g.g7 = w.g7;
    g.tRefD = mesh.tRef;
    g.aRefD = soundSpeed(gas.gamma, gas.gasR, mesh.tRef);
    g.rhoRefD = quot(p0, gas.gasR * mesh.tRef);
    g.xp = amplitudeRatio(plenumPressure, g.g7);
    g.xi = amplitudeRatio(mesh.pIncLeft, g.g7);
    g.areaRatio = quot(mesh.area, valveArea);
    g.valveArea = valveArea;
    return g;
}

double subsonicOutflow(const OutflowGas& g, double startXr, OutflowVariables& v, double& throatMach) {
    return newtonOnXr(g, startXr, v, throatMach, evaluateSubsonic);
}

double chokedOutflow(const OutflowGas& g, double startXr, OutflowVariables& v, double& throatMach) {
    return newtonOnXr(g, startXr, v, throatMach, evaluateChoked);
}

ValveFlow valveOutflow(double plenumPressure, double valveArea, Tmesh& mesh, Tboundary& boundary) {
    const OutflowGas g = outflowGas(plenumPressure, valveArea, mesh);
    const double storedXr = boundary.endXRef;
    // A throat value that no evaluation reaches keeps the stored one.
    OutflowVariables v{storedXr, boundary.throatX, -boundary.throatVelocity};
    double r = subsonicOutflow(g, storedXr, v, boundary.throatMach);
    if (boundary.throatMach > 1.0 || v.onBound) r = chokedOutflow(g, storedXr, v, boundary.throatMach);
    if (r > warningResidual) systemBeep(WarningKind::valveOutflow);

    //   pRefLeft = X_r^g7,  pLeft = X_s^g7
    //   T_d = X_s^2 t1                                          [K]
    //   h0 = cp T_d + w_d^2/2, of the gas leaving the duct end  [J/kg]
    //   u_d = -w_d                                              [m/s]
    //   mdot = -rhoRef_d X_t^g5 A_v w_t, out of the duct        [kg/s]
    const double xs = g.xi + v.xr - 1.0;
    const double pRefLeft = pressureRatio(v.xr, g.g7);
    const double pLeft = pressureRatio(xs, g.g7);
    const double wd = checked(g.g5 * g.aRefD * (g.xi - v.xr));
    const double h0 = checked(g.cp * xs * xs * g.tRefD + wd * wd / 2.0);
    const double massFlow = checked(-g.rhoRefD * power(v.xt, g.g5) * valveArea * v.wt);

    mesh.pRefLeft = pRefLeft;
    mesh.pLeft = pLeft;
    boundary.endXRef = v.xr;
    boundary.endARef = g.aRefD;
    boundary.throatX = v.xt;
    boundary.throatVelocity = -v.wt;
    // throatMach keeps the value of the last evaluation (1 after chokedOutflow).
    return ValveFlow{massFlow, h0, -wd};
}
