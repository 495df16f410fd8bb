#include "duct/valve_inflow.h"

#include "duct/gas.h"
#include "duct/warning.h"
#include "numeric/linear_solver.h"

namespace {

constexpr int maxIterations = 20;
constexpr double convergedResidual = 1e-8;  // r below this ends an iteration
constexpr double retryResidual = 1e-3;      // r above this retries from X_r = 1.1
constexpr double warningResidual = 1e-2;    // r above this sounds the beep

// Residuals and Jacobian of the subsonic system. F_i sits at f[i + 1] and
// dF_i/d(variable j) at jac[i + 1][j + 1], variables in the order
// (X_r, a_e, X_t, u_t). A residual no evaluation has reached holds
// residualNotEvaluated; 'evaluated' turns true once one evaluation has got
// through the whole Jacobian, and until then no Newton correction is formed
// (the Jacobian is not there yet), so such an iteration does not move.
struct SubsonicSystem {
    Vector4 f;
    Matrix4 jac;
    bool evaluated = false;
};

// One guarded evaluation of the subsonic system at v, with
//   X_s = X_i + X_r - 1,  u_d = g5 a_e (X_r - X_i),  rhoRef_e = 101325 gamma / a_e^2
//   F0 = rhoRef_p X_t^g5 A_v u_t - rhoRef_e X_s^g5 A_d u_d                  [kg/s]
//   F1 = g5 a_p^2 - g5 a_e^2 X_s^2 - u_d^2                                 [m2/s2]
//   F2 = g5 (a_p^2 - aRef_p^2 X_t^2) - u_t^2                               [m2/s2]
//   F3 = 101325 (X_t^g7 - X_s^g7) + rhoRef_e X_s^g5 u_d (u_t - u_d)        [Pa]
// (g5 a^2 = 2 cp T: F1 and F2 keep cp T + u^2/2 at its plenum value), then
// the exact Jacobian row by row, then throatMach = |u_t|/(aRef_p X_t).
// Each quantity is computed with the checked arithmetic and then stored, in
// this order; a FloatError ends the evaluation where it happened, and what it
// had not yet stored keeps the value of the previous evaluation.
void evaluateSubsonic(const InflowGas& g, const InflowVariables& v, SubsonicSystem& s, double& throatMach) {
    try {
        const double g5 = g.g5, g7 = g.g7;
        const double xs = g.xi + v.xr - 1.0;
        const double ud = g5 * v.ae * (v.xr - g.xi);                 // [m/s]
        const double rhoRefE = quot(p0 * g.gamma, v.ae * v.ae);      // [kg/m3]
        const double xtG5 = power(v.xt, g5);
        const double xsG5 = power(xs, g5);
        const double rhoDuctEnd = rhoRefE * xsG5;                    // [kg/m3]

        s.f[1] = checked(g.rhoRefP * xtG5 * g.valveArea * v.ut - rhoDuctEnd * g.ductArea * ud);
        s.f[2] = checked(g5 * g.ap * g.ap - g5 * v.ae * v.ae * xs * xs - ud * ud);
        s.f[3] = checked(g5 * (g.ap * g.ap - g.aRefP * g.aRefP * v.xt * v.xt) - v.ut * v.ut);
        const double xtG7 = power(v.xt, g7);
        const double xsG7 = power(xs, g7);
        s.f[4] = checked(p0 * (xtG7 - xsG7) + rhoDuctEnd * ud * (v.ut - ud));

        // dX_s/dX_r = 1, du_d/dX_r = g5 a_e, du_d/da_e = u_d/a_e, drhoRef_e/da_e = -2 rhoRef_e/a_e.
        // F0: mass balance.
        const double xsG5m1 = power(xs, g5 - 1.0);
        s.jac[1][1] = checked(-g5 * rhoRefE * g.ductArea * (xsG5m1 * ud + xsG5 * v.ae));
        s.jac[1][2] = quot(rhoDuctEnd * g.ductArea * ud, v.ae);
        const double xtG5m1 = power(v.xt, g5 - 1.0);
        s.jac[1][3] = checked(g5 * g.rhoRefP * xtG5m1 * g.valveArea * v.ut);
        s.jac[1][4] = checked(g.rhoRefP * xtG5 * g.valveArea);
        // F1: energy, plenum to duct end.
        s.jac[2][1] = checked(-2.0 * g5 * v.ae * (v.ae * xs + ud));
        s.jac[2][2] = checked(-2.0 * g5 * v.ae * xs * xs - quot(2.0 * ud * ud, v.ae));
        s.jac[2][3] = 0.0;
        s.jac[2][4] = 0.0;
        // F2: energy, plenum to throat.
        s.jac[3][1] = 0.0;
        s.jac[3][2] = 0.0;
        s.jac[3][3] = checked(-2.0 * g5 * g.aRefP * g.aRefP * v.xt);
        s.jac[3][4] = checked(-2.0 * v.ut);
        // F3: momentum across the widening.
        const double xsG7m1 = power(xs, g7 - 1.0);
        s.jac[4][1] = checked(-p0 * g7 * xsG7m1 +
                              g5 * rhoRefE * (xsG5m1 * ud * (v.ut - ud) + xsG5 * v.ae * (v.ut - 2.0 * ud)));
        s.jac[4][2] = -quot(rhoDuctEnd * ud * v.ut, v.ae);
        const double xtG7m1 = power(v.xt, g7 - 1.0);
        s.jac[4][3] = checked(p0 * g7 * xtG7m1);
        s.jac[4][4] = checked(rhoDuctEnd * ud);
        s.evaluated = true;

        throatMach = quot(std::fabs(v.ut), g.aRefP * v.xt);
    } catch (const FloatError&) {
        // The evaluation ends here; the iteration goes on with what is stored.
    }
}

double maxAbs(const Vector4& f) {
    double r = 0.0;
    for (int i = 1; i <= 4; ++i) r = std::fmax(r, std::fabs(f[i]));
    return r;
}

// The bounds that keep the variables physical after a Newton correction.
void clampSubsonic(InflowVariables& v) {
    if (v.xr <= 0.0) v.xr = 1.1;
    if (v.ae > 2000.0) v.ae = 300.0;  // no lower bound on a_e
    if (v.xt <= 0.0 || v.xt > 3.0) v.xt = 1.0;
    if (v.ut < 0.0) v.ut = 100.0;
}

// The state of the choked iteration; as in SubsonicSystem, 'evaluated' tells
// that F and F' have both been computed at least once.
struct ChokedState {
    double f = residualNotEvaluated;  // [kg/s]
    double df = 1.0;                  // dF/dX_r [kg/s]
    bool evaluated = false;
};

// One guarded evaluation of the choked system at v.xr:
//   X_t = X_p sqrt(g5/(g5 + 1)),  u_t = aRef_p X_t          (sonic throat)
//   S = X_s^2 + g5 (X_r - X_i)^2,  a_e = a_p/sqrt(S)        (F1 = 0 solved for a_e)
//   F = rhoRef_p X_t^g5 A_v u_t - rhoRef_e X_s^g5 A_d u_d   [kg/s]
//   dF/dX_r = dF0/dX_r + dF0/da_e da_e/dX_r,
//   da_e/dX_r = -a_p (X_s + g5 (X_r - X_i))/S^(3/2)
// stored in the order X_t, u_t, a_e, F', F, throatMach = 1. A FloatError ends
// the evaluation where it happened; the rest keeps its previous value.
void evaluateChoked(const InflowGas& g, InflowVariables& v, ChokedState& s, double& throatMach) {
    try {
        const double g5 = g.g5;
        v.xt = checked(g.xp * root(quot(g5, g5 + 1.0)));
        v.ut = checked(g.aRefP * v.xt);

        const double xs = g.xi + v.xr - 1.0;
        const double dxr = v.xr - g.xi;
        const double sum = checked(xs * xs + g5 * dxr * dxr);
        const double sqrtSum = root(sum);
        v.ae = quot(g.ap, sqrtSum);
        const double aeDerivative = -quot(g.ap * (xs + g5 * dxr), sum * sqrtSum);  // [m/s]

        const double ud = g5 * v.ae * dxr;                       // [m/s]
        const double rhoRefE = quot(p0 * g.gamma, v.ae * v.ae);  // [kg/m3]
        const double xsG5 = power(xs, g5);
        const double xsG5m1 = power(xs, g5 - 1.0);
        // d(rhoRef_e u_d)/dX_r = rhoRef_e (g5 a_e - u_d a_e'/a_e)
        s.df = checked(-g.ductArea * rhoRefE *
                       (g5 * xsG5m1 * ud + xsG5 * (g5 * v.ae - quot(ud * aeDerivative, v.ae))));
        s.f = checked(g.rhoRefP * power(v.xt, g5) * g.valveArea * v.ut - rhoRefE * xsG5 * g.ductArea * ud);
        s.evaluated = true;
        throatMach = 1.0;
    } catch (const FloatError&) {
        // The evaluation ends here; the iteration goes on with what is stored.
    }
}

// Steps 2 and 3 of the inflow solve: subsonic, and choked when the subsonic
// throat came out supersonic, choked starting from the stored X_r again.
double solveInflow(const InflowGas& g, const InflowStart& start, InflowVariables& v, double& throatMach) {
    double r = subsonicInflow(g, start, v, throatMach);
    if (throatMach > 1.0) r = chokedInflow(g, start.endXRef, v, throatMach);
    return r;
}

} // namespace

InflowGas inflowGas(double plenumPressure, double plenumTemperature, double plenumPurity, double valveArea,
                    const Tmesh& mesh) {
    const GasProperties gas = mixtureLaw(plenumPurity);
    const WaveConstants w = waveConstants(gas.gamma);
    InflowGas g{};
    g.gasR = gas.gasR;
    g.cp = gas.cp;
    g.gamma = gas.gamma;
    g.g5 = w.g5;
    g.g7 = w.g7;
    g.xp = amplitudeRatio(plenumPressure, g.g7);
    g.ap = soundSpeed(g.gamma, g.gasR, plenumTemperature);
    g.aRefP = quot(g.ap, g.xp);
    const double tRefP = quot(plenumTemperature, g.xp * g.xp);  // [K]
    g.rhoRefP = quot(p0, g.gasR * tRefP);
    g.xi = amplitudeRatio(mesh.pIncLeft, g.g7);
    g.ductArea = mesh.area;
    g.valveArea = valveArea;
    return g;
}

double subsonicInflow(const InflowGas& g, const InflowStart& start, InflowVariables& v, double& throatMach) {
    v.xr = start.endXRef == 0.0 ? 1.0 : start.endXRef;
    v.ae = std::fabs(start.endARef) < 20.0 ? 300.0 : start.endARef;
    v.xt = std::fabs(start.throatX) < 0.1 ? 1.0 : start.throatX;
    v.ut = start.throatVelocity >= 0.0 && start.throatVelocity <= 1000.0 ? start.throatVelocity : 1.0;

    SubsonicSystem s;
    s.f.fill(residualNotEvaluated);
    evaluateSubsonic(g, v, s, throatMach);

    // A singular Jacobian leaves delta as the previous iteration's
    // correction, which is then subtracted again; in the first iteration
    // that is a zero correction.
    Vector4 delta;
    InflowVariables kept = v;
    double best = 0.0;
    double r = residualNotEvaluated;
    for (int k = 1; k <= maxIterations; ++k) {
        if (s.evaluated) {
            std::uint8_t status = linearSolved;
            solveLinearSystem(4, s.jac, s.f, delta, status);
        }
        v.xr = checked(v.xr - delta[1]);
        v.ae = checked(v.ae - delta[2]);
        v.xt = checked(v.xt - delta[3]);
        v.ut = checked(v.ut - delta[4]);
        clampSubsonic(v);
        evaluateSubsonic(g, v, s, throatMach);
        r = maxAbs(s.f);
        if (k == 1 || r < best) {
            best = r;
            kept = v;
        }
        if (r < convergedResidual) break;
    }
    // Settle on the best iterate seen; its throatMach is re-evaluated, but the
    // residual handed back stays the final one of the loop.
    if (r > best) {
        v = kept;
        evaluateSubsonic(g, v, s, throatMach);
    }
    return r;
}

double chokedInflow(const InflowGas& g, double startXr, InflowVariables& v, double& throatMach) {
    v.xr = startXr == 0.0 ? 1.0 : startXr;
    ChokedState s;
    evaluateChoked(g, v, s, throatMach);
    double r = residualNotEvaluated;
    for (int k = 1; k <= maxIterations; ++k) {
        v.xr = checked(v.xr - newtonCorrection(s.evaluated, s.f, s.df));
        if (v.xr <= 0.0) v.xr = 1.1;
        evaluateChoked(g, v, s, throatMach);
        r = std::fabs(s.f);
        if (r < convergedResidual) break;
    }
    return r;
}

ValveFlow valveInflow(double plenumPressure, double plenumTemperature, double plenumPurity, double valveArea,
                      Tmesh& mesh, Tboundary& boundary) {
    const InflowGas g = inflowGas(plenumPressure, plenumTemperature, plenumPurity, valveArea, mesh);
    const double storedXr = boundary.endXRef;
    InflowStart start{storedXr, boundary.endARef, boundary.throatX, boundary.throatVelocity};
    InflowVariables v{};
    double r = solveInflow(g, start, v, boundary.throatMach);
    if (r > retryResidual && storedXr < 1.0) {
        // Once more from X_r = 1.1, the other start values unchanged.
        boundary.endXRef = 1.1;
        start.endXRef = 1.1;
        r = solveInflow(g, start, v, boundary.throatMach);
    }
    if (r > warningResidual) systemBeep(WarningKind::valveInflow);

    //   pRefLeft = X_r^g7,  pLeft = X_s^g7
    //   u_d = g5 a_e (X_r - X_i)                                [m/s]
    //   T_d = X_s^2 tRef_e,  tRef_e = a_e^2/(gamma R)            [K]
    //   h0 = cp T_d + u_d^2/2                                   [J/kg]
    //   mdot = rhoRef_p X_t^g5 A_v u_t, through the throat      [kg/s]
    const double xs = g.xi + v.xr - 1.0;
    const double pRefLeft = pressureRatio(v.xr, g.g7);
    const double pLeft = pressureRatio(xs, g.g7);
    const double ud = checked(g.g5 * v.ae * (v.xr - g.xi));
    const double tDuctEnd = checked(xs * xs * quot(v.ae * v.ae, g.gamma * g.gasR));
    const double h0 = checked(g.cp * tDuctEnd + ud * ud / 2.0);
    const double massFlow = checked(g.rhoRefP * power(v.xt, g.g5) * valveArea * v.ut);

    mesh.pRefLeft = pRefLeft;
    mesh.pLeft = pLeft;
    boundary.endXRef = v.xr;
    boundary.endARef = v.ae;
    boundary.throatX = v.xt;
    boundary.throatVelocity = v.ut;
    // throatMach keeps the value of the last evaluation (1 after chokedInflow).
    return ValveFlow{massFlow, h0, ud};
}
