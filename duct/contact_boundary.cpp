#include "duct/contact_boundary.h"

#include <algorithm>
#include <cmath>

#include "duct/gas.h"
#include "duct/mesh_boundary.h"

namespace {

// One face of the boundary: the end of one mesh, with its three wave fields
// and the mesh whose gas they are in.
struct Face {
    double& incident;       // wave arriving at the boundary   [-]
    double& reflected;      // wave leaving into the mesh      [-]
    double& superposition;  // superposition pressure ratio    [-]
    const Tmesh& mesh;
};

// Newton's method on y = ln P stops once a step is below this share of
// max(1, |y|): the next step would change y by about its square.
constexpr double newtonTolerance = 1e-14;
constexpr int newtonIterations = 60;

} // namespace

ContactSuperposition contactSuperposition(double s, double cL, double g7L, double cR, double g7R) {
    if (!(s > 0.0)) raiseFloat(FloatFault::invalidOperation, "confine di contatto: nessuna pressione positiva");
    // One g7: cL Xs + cR Xs = S.
    if (g7L == g7R) {
        const double xs = quot(s, cL + cR);
        return {xs, xs};
    }
    // Two: G(y) = cL e^(y/g7L) + cR e^(y/g7R) - S = 0, y = ln P, started from
    // the one-g7 solution with the flow-weighted mean g7.
    const double iL = quot(1.0, g7L), iR = quot(1.0, g7R);
    const double c = cL + cR;
    double y = checked((cL * g7L + cR * g7R) / c * std::log(quot(s, c)), "confine di contatto");
    for (int k = 0; k < newtonIterations; ++k) {
        const double eL = checked(std::exp(y * iL), "confine di contatto");
        const double eR = checked(std::exp(y * iR), "confine di contatto");
        const double g = cL * eL + cR * eR - s;
        const double dG = cL * eL * iL + cR * eR * iR;  // dG/dy > 0
        const double step = quot(g, dG);
        y -= step;
        if (std::fabs(step) <= newtonTolerance * std::max(1.0, std::fabs(y)))
            return {checked(std::exp(y * iL), "confine di contatto"), checked(std::exp(y * iR), "confine di contatto")};
    }
    raiseFloat(FloatFault::invalidOperation, "confine di contatto: iterazione senza convergenza");
}

void contactBoundary(Tmesh& left, Tmesh& right, Tboundary& boundary, double dt) {
    // Incident amplitude ratios, each in its own gas: Xi = Pi^(1/g7).
    const double xiL = amplitudeRatio(left.pIncRight, left.g7);
    const double xiR = amplitudeRatio(right.pIncLeft, right.g7);

    // One pressure and one volume flow: cL XsL + cR XsR = S, c = A g5 aRef [m3/s].
    const double cL = checked(left.area * left.g5 * left.aRef, "confine di contatto");
    const double cR = checked(right.area * right.g5 * right.aRef, "confine di contatto");
    const double s = checked(cL * (2.0 * xiL - 1.0) + cR * (2.0 * xiR - 1.0), "confine di contatto");
    const ContactSuperposition xs = contactSuperposition(s, cL, left.g7, cR, right.g7);
    const double xrL = xs.left + 1.0 - xiL;
    const double xrR = xs.right + 1.0 - xiR;
    left.pRefRight = pressureRatio(xrL, left.g7);
    right.pRefLeft = pressureRatio(xrR, right.g7);

    // Volume flow to the right, A u = cL (XiL - XrL) [m3/s]: none, nothing crosses.
    const double flowRight = cL * (xiL - xrL);
    if (flowRight == 0.0) {
        left.pRight = pressureRatio(xs.left, left.g7);
        right.pLeft = pressureRatio(xs.right, right.g7);
        boundary.dMass = boundary.dEnergy = boundary.dAirMass = boundary.kinEnergy = 0.0;
        return;
    }

    const BoundaryFlow flow = flowRight > 0.0 ? BoundaryFlow::rightward : BoundaryFlow::leftward;
    Face leftFace{left.pIncRight, left.pRefRight, left.pRight, left};
    Face rightFace{right.pIncLeft, right.pRefLeft, right.pLeft, right};
    const bool rightward = flow == BoundaryFlow::rightward;
    Face& up = rightward ? leftFace : rightFace;
    Face& dn = rightward ? rightFace : leftFace;
    FaceWaves w = rightward ? FaceWaves{xiL, xiR, xrL, xrR} : FaceWaves{xiR, xiL, xrR, xrL};

    if (upstreamMach(up.mesh, w) > 1.0) {
        // Each face is corrected by itself in its own gas, then its amplitude
        // ratios taken again.
        const Tmesh& mu = up.mesh;
        const Tmesh& md = dn.mesh;
        shockCorrection(up.incident, up.reflected, mu.gamma, mu.g5, mu.g7, mu.aRef);
        shockCorrection(dn.incident, dn.reflected, md.gamma, md.g5, md.g7, md.aRef);
        w.xiU = amplitudeRatio(up.incident, mu.g7);
        w.xrU = amplitudeRatio(up.reflected, mu.g7);
        w.xiD = amplitudeRatio(dn.incident, md.g7);
        w.xrD = amplitudeRatio(dn.reflected, md.g7);
    }

    // Superposition ratios Ps = Xs^g7 of each face, and Xs[U]^g5 for the density.
    double psU = 0.0, xsUG5 = 0.0;
    power2(w.upstreamSum(), up.mesh.g7, up.mesh.g5, psU, xsUG5);
    up.superposition = psU;
    dn.superposition = pressureRatio(w.downstreamSum(), dn.mesh.g7);

    storeTransfers(boundary, boundaryTransfers(up.mesh, up.mesh.area, w, xsUG5, dt), flow);
}

void contactResplit(Tmesh& m, double aRefBefore, WaveAmplitudes& amplitudes) {
    if (aRefBefore == m.aRef) return;
    const double k = quot(aRefBefore, m.aRef);
    // The amplitude ratios as the update formed them, else from the waves.
    if (!amplitudes.holds(m)) {
        const double inv = quot(1.0, m.g7);
        amplitudes = WaveAmplitudes{m.g7,
                                    m.pRefLeft,
                                    m.pIncRight,
                                    m.pIncLeft,
                                    m.pRefRight,
                                    power(m.pRefLeft, inv),
                                    power(m.pIncRight, inv),
                                    power(m.pIncLeft, inv),
                                    power(m.pRefRight, inv)};
    }
    const auto split = [&](double& xp, double& xm) {
        const double xs = xp + xm - 1.0;
        const double xpNew = (1.0 + xs + k * (xp - xm)) / 2.0;
        xm = 1.0 + xs - xpNew;
        xp = xpNew;
    };
    split(amplitudes.xRin, amplitudes.xLout);   // left end: pRefLeft, pIncLeft
    split(amplitudes.xRout, amplitudes.xLin);   // right end: pIncRight, pRefRight
    m.pRefLeft = amplitudes.pRefLeft = pressureRatio(amplitudes.xRin, m.g7);
    m.pIncLeft = amplitudes.pIncLeft = pressureRatio(amplitudes.xLout, m.g7);
    m.pIncRight = amplitudes.pIncRight = pressureRatio(amplitudes.xRout, m.g7);
    m.pRefRight = amplitudes.pRefRight = pressureRatio(amplitudes.xLin, m.g7);
}
