#include "duct/wave_transport.h"

#include <cmath>

#include "duct/gas.h"
#include "duct/warning.h"

namespace {

// Stand-in for a quotient X/g whose g is 0; only the cases that do not use
// that quotient meet it.
constexpr double unusedQuotient = 1e100;

// The new wave pair of one mesh from the four amplitude ratios at its ends.
struct TransportedWaves {
    double a;  // rightward wave arriving at the right end [-]
    double b;  // leftward wave arriving at the left end   [-]
};

// Each new wave is the linear interpolation, along the mesh, between its
// entering (in) and its arriving (out) amplitude ratio, at the foot of the
// characteristic that reaches its end in dt, with the characteristic speed
// a +- u = aRef (g6 X+ - g4 X- - 1) taken at the new values:
//   A = XRout - gR (g6 A - g4 B - 1),   gR = k (XRout - XRin)
//   B = XLout - gL (g6 B - g4 A - 1),   gL = k (XLout - XLin),   k = aRef dt/dx
// The case is chosen by exact equality of the amplitude ratios.
TransportedWaves solveCharacteristics(const Tmesh& m, double k, double xRin, double xRout, double xLin,
                                      double xLout) {
    const double gR = k * (xRout - xRin);
    const double gL = xLout != xLin ? k * (xLout - xLin) : 0.0;
    const double hR = gR != 0.0 ? quot(xRout, gR) : unusedQuotient;
    const double hL = gL != 0.0 ? quot(xLout, gL) : unusedQuotient;

    const bool rightUnchanged = xRin == xRout;
    const bool leftUnchanged = xLin == xLout;
    if (rightUnchanged && leftUnchanged) return {xRout, xLin};
    if (rightUnchanged) {
        // gR = 0:  A = XRin,  B (1/gL + g6) = 1 + hL + g4 A
        const double a = xRin;
        return {a, quot(1.0 + hL + m.g4 * a, quot(1.0, gL) + m.g6)};
    }
    if (leftUnchanged) {
        // gL = 0:  B = XLin,  A (1/gR + g6) = 1 + hR + g4 B
        const double b = xLin;
        return {quot(1.0 + hR + m.g4 * b, quot(1.0, gR) + m.g6), b};
    }
    // Both relations coupled:  A P - B = (1 + hR)/g4,  B Q - A = (1 + hL)/g4
    //   P = (1/gR + g6)/g4,  Q = (1/gL + g6)/g4,  D = g4 (P Q - 1)
    //   A = (1 + hL + Q + Q hR)/D,  B = (1 + hR + P + P hL)/D
    const double p = quot(quot(1.0, gR) + m.g6, m.g4);
    const double q = quot(quot(1.0, gL) + m.g6, m.g4);
    const double d = m.g4 * (p * q - 1.0);
    return {quot(1.0 + hL + q + q * hR, d), quot(1.0 + hR + p + p * hL, d)};
}

// The transport proper; every fault raises and ends it where it happens.
void transport(Tmesh& m, double dx, double dt, double& a, double& b, const WaveAmplitudes* amplitudes) {
    // Amplitude ratios X = P^(1/g7) of the four wave fields, each formed once
    // (or kept from the last mesh update, the same values).
    double xRin, xRout, xLin, xLout;
    if (amplitudes && amplitudes->holds(m)) {
        xRin = amplitudes->xRin;
        xRout = amplitudes->xRout;
        xLin = amplitudes->xLin;
        xLout = amplitudes->xLout;
    } else {
        const double invG7 = quot(1.0, m.g7);
        xRin = power(m.pRefLeft, invG7);    // rightward wave entering at the left end
        xRout = power(m.pIncRight, invG7);  // rightward wave arriving at the right end
        xLin = power(m.pRefRight, invG7);   // leftward wave entering at the right end
        xLout = power(m.pIncLeft, invG7);   // leftward wave arriving at the left end
    }

    // Flow estimated from the entering waves:
    //   a = aRef (XRin + XLin - 1)  [m/s],  u = g5 aRef (XRin - XLin)  [m/s]
    // waveTravel = max(a + u, a - u) dt  [m]
    const double xSum = xRin + xLin - 1.0;
    const double sound = m.aRef * xSum;
    const double u = m.g5 * m.aRef * (xRin - xLin);
    const double forward = (sound + u) * dt;
    const double backward = (sound - u) * dt;
    m.waveTravel = checked(backward > forward ? backward : forward, "percorso d'onda");

    // Step too long for the mesh; then sonic flow, |u/a| = |g5 (XRin - XLin)/(XRin + XLin - 1)| >= 1.
    if (!(dx > m.waveTravel)) systemBeep(WarningKind::stepTooLong, &m);
    if (std::fabs(quot(m.g5 * (xRin - xLin), xSum)) >= 1.0) systemBeep(WarningKind::sonicFlow, &m);

    const double k = quot(m.aRef * dt, dx);  // [-]
    const TransportedWaves w = solveCharacteristics(m, k, xRin, xRout, xLin, xLout);
    // Written only now, so a failed mesh leaves the previous values.
    checked(w.a, "onda trasportata A");
    checked(w.b, "onda trasportata B");
    a = w.a;
    b = w.b;
}

} // namespace

void waveTransport(Tmesh& mesh, double dx, double dt, double& a, double& b) {
    waveTransport(mesh, dx, dt, a, b, WaveAmplitudes{});
}

void waveTransport(Tmesh& mesh, double dx, double dt, double& a, double& b, const WaveAmplitudes& amplitudes) {
    // Every error of the transport, of whatever kind, ends the transport of
    // this mesh and nothing else: the mesh keeps what was stored (waveTravel
    // only if it was reached) and a, b keep the values of the nearest
    // preceding mesh whose transport succeeded. Before any mesh of the step
    // has succeeded that is the neutral pair 1, 1 (a wave-free mesh), which
    // the time step sets at its start.
    try {
        transport(mesh, dx, dt, a, b, &amplitudes);
    } catch (...) {
    }
}

void frictionCorrection(Tmesh& mesh, double a, double b, double friction, double dt) {
    // Waves so close that the mesh holds no flow: no loss, both incident
    // waves take A^g7.
    if (std::fabs(a - b) < 1e-11) {
        const double p = pressureRatio(a, mesh.g7);
        mesh.pIncRight = p;
        mesh.pIncLeft = p;
        mesh.frictionHeat = 0.0;
        return;
    }

    // A and B superposed as if they met in one place:
    //   S = A + B - 1,  p = p0 S^g7 [Pa],  rho = rhoRef S^g5 [kg/m3],  u = g5 aRef (A - B) [m/s]
    const double s = a + b - 1.0;
    double sG7 = 0.0, sG5 = 0.0;
    power2(s, mesh.g7, mesh.g5, sG7, sG5);
    const double p = p0 * sG7;
    const double rho = mesh.rhoRef * sG5;
    const double u = mesh.g5 * mesh.aRef * (a - b);
    const double u3 = u * u * u;  // keeps the sign of u [m3/s3]

    // Friction pressure loss over the step:  dp = |2 f rho u^3 dt/d|  [Pa]
    const double dp = std::fabs(quot(2.0 * friction * rho * u3 * dt, mesh.diameter));

    // Corrected superposition:  p' = p - dp,  X' = (p'/p0)^(1/g7),
    // u' = u + (p' - p)/(rho u), so the flow slows whatever its direction.
    const double pc = checked(p - dp, "pressione con attrito");
    const double xc = amplitudeRatio(pc / p0, mesh.g7);
    const double uc = checked(u + quot(pc - p, rho * u), "velocita' con attrito");

    // Split again:  A' = (1 + X' + u'/(g5 aRef))/2,  B' = 1 + X' - A'
    const double ac = (1.0 + xc + quot(uc, mesh.g5 * mesh.aRef)) / 2.0;
    const double bc = 1.0 + xc - ac;
    const double pIncRight = pressureRatio(ac, mesh.g7);
    const double pIncLeft = pressureRatio(bc, mesh.g7);

    // Friction heat with the velocity before the correction:
    //   Q = |f area rho u^3 dt/2|  [J]
    const double heat = checked(std::fabs(friction * mesh.area * rho * u3 * dt / 2.0), "calore d'attrito");

    mesh.pIncRight = pIncRight;
    mesh.pIncLeft = pIncLeft;
    mesh.frictionHeat = heat;
}
