#include "duct/mesh_boundary.h"

#include <cmath>

#include "duct/gas.h"

namespace {

// One face of the boundary: the end of one mesh, with its three wave fields.
struct Face {
    double& incident;       // wave arriving at the boundary   [-]
    double& reflected;      // wave leaving into the mesh      [-]
    double& superposition;  // superposition pressure ratio    [-]
    double area;            // flow area of the mesh           [m2]
};

// Directed flow from the upstream face up to the downstream face dn, with the
// constants of the upstream mesh m for both faces (so the downstream face's
// waves are read and written with m's g7).
void directedFlow(Face up, Face dn, const Tmesh& m, BoundaryFlow flow, Tboundary& boundary, double dt) {
    const double invG7 = quot(1.0, m.g7);

    // Area ratio r = A[D]/A[U]; amplitude ratios Xi = Pi^(1/g7).
    const double r = quot(dn.area, up.area);
    const double xiU = power(up.incident, invG7);
    const double xiD = power(dn.incident, invG7);
    FaceWaves w = reflectedWaves(r, xiU, xiD);
    const double mach = upstreamMach(m, w);

    up.reflected = pressureRatio(w.xrU, m.g7);
    dn.reflected = pressureRatio(w.xrD, m.g7);

    if (mach > 1.0) {
        // Each face is corrected by itself, then its amplitude ratios taken again.
        shockCorrection(up.incident, up.reflected, m.gamma, m.g5, m.g7, m.aRef);
        shockCorrection(dn.incident, dn.reflected, m.gamma, m.g5, m.g7, m.aRef);
        w.xiU = power(up.incident, invG7);
        w.xiD = power(dn.incident, invG7);
        w.xrU = power(up.reflected, invG7);
        w.xrD = power(dn.reflected, invG7);
    }

    // Superposition ratios Ps = Xs^g7; where the two sums are bitwise equal
    // one power serves both faces.
    const double xsU = w.upstreamSum();
    const double xsD = w.downstreamSum();
    double psU = 0.0, xsUG5 = 0.0;  // Xs[U]^g7 and Xs[U]^g5, one logarithm
    power2(xsU, m.g7, m.g5, psU, xsUG5);
    up.superposition = psU;
    dn.superposition = xsD == xsU ? psU : pressureRatio(xsD, m.g7);

    storeTransfers(boundary, boundaryTransfers(m, up.area, w, xsUG5, dt), flow);
}

} // namespace

void meshBoundary(Tmesh& left, Tmesh& right, Tboundary& boundary, double dt) {
    Face leftFace{left.pIncRight, left.pRefRight, left.pRight, left.area};
    Face rightFace{right.pIncLeft, right.pRefLeft, right.pLeft, right.area};
    switch (boundaryFlow(left, right)) {
    case BoundaryFlow::none: stillBoundary(left, right, boundary); return;
    case BoundaryFlow::rightward: directedFlow(leftFace, rightFace, left, BoundaryFlow::rightward, boundary, dt); return;
    case BoundaryFlow::leftward: directedFlow(rightFace, leftFace, right, BoundaryFlow::leftward, boundary, dt); return;
    }
}

void shockCorrection(double& ratioA, double& ratioB, double gamma, double g5, double g7, double aRef) {
    // P1 the larger, P2 the smaller ratio; each result goes back to the field
    // its value came from.
    const bool aLarger = ratioA > ratioB;
    double& p1 = aLarger ? ratioA : ratioB;
    double& p2 = aLarger ? ratioB : ratioA;

    // X = P^(1/g7),  Xs = X1 + X2 - 1,  Ma2 = (u/a)^2 with u = g5 aRef (X1 - X2), a = aRef Xs
    const double invG7 = quot(1.0, g7);
    const double x1 = power(p1, invG7);
    const double x2 = power(p2, invG7);
    const double xs = x1 + x2 - 1.0;
    const double mach = quot(g5 * aRef * (x1 - x2), aRef * xs);
    const double ma2 = checked(mach * mach, "numero di Mach");
    if (std::fabs(ma2) < 1.0) return;

    // Behind the normal shock:
    //   Mb2 = (Ma2 + 2/(gamma - 1))/(2 gamma Ma2/(gamma - 1) - 1)
    //   ps  = 2 gamma Ma2/(gamma + 1) - (gamma - 1)/(gamma + 1)      static pressure ratio
    //   k   = ((gamma - 1)/2) sqrt(Mb2)
    //   Xs' = Xs ps^((gamma - 1)/(2 gamma))
    //   P1  = ((1 + Xs' + k Xs')/2)^g7,  P2 = ((1 + Xs' - k Xs')/2)^g7
    const double gm1 = gamma - 1.0;
    const double gp1 = gamma + 1.0;
    const double mb2 = quot(ma2 + quot(2.0, gm1), quot(2.0 * gamma * ma2, gm1) - 1.0);
    const double ps = quot(2.0 * gamma * ma2, gp1) - quot(gm1, gp1);
    const double k = gm1 / 2.0 * root(mb2);
    const double xsShock = checked(xs * power(ps, quot(gm1, 2.0 * gamma)), "ampiezza dopo l'urto");
    const double newP1 = pressureRatio((1.0 + xsShock + k * xsShock) / 2.0, g7);
    const double newP2 = pressureRatio((1.0 + xsShock - k * xsShock) / 2.0, g7);
    p1 = newP1;
    p2 = newP2;
}
