#include "duct/friction.h"

namespace {

// No flow through the mesh: both waves leave at the pressure that a stands
// for, with no heat. Tells whether it was so (and stored).
bool storedWithoutFlow(Tmesh& mesh, double a, double b) {
    if (!withoutFlow(a, b)) return false;
    const double p = pressureRatio(a, mesh.g7);
    storeFriction(mesh, p, p, 0.0);
    return true;
}

} // namespace

void frictionCorrection(Tmesh& mesh, double a, double b, double friction, double dt) {
    if (storedWithoutFlow(mesh, a, b)) return;
    double sG7 = 0.0, sG5 = 0.0;
    power2(frictionSuperposition(a, b), mesh.g7, mesh.g5, sG7, sG5);
    const FrictionLoss loss = frictionLoss(mesh, a, b, sG7, sG5, friction, dt);
    const double xc = amplitudeRatio(loss.correctedBase(), mesh.g7);
    const FrictionSplit split = frictionSplit(mesh, loss, xc);
    const double pIncRight = pressureRatio(split.ac, mesh.g7);
    const double pIncLeft = pressureRatio(split.bc, mesh.g7);
    storeFriction(mesh, pIncRight, pIncLeft, frictionHeat(mesh, loss, friction, dt));
}

void wallShearCorrection(Tmesh& mesh, double a, double b, double friction, double dt) {
    if (storedWithoutFlow(mesh, a, b)) return;
    double sG7 = 0.0, sG5 = 0.0;
    power2(frictionSuperposition(a, b), mesh.g7, mesh.g5, sG7, sG5);
    const double p = p0 * sG7;                 // [Pa]
    const double rho = mesh.rhoRef * sG5;      // [kg/m3]
    const double u = mesh.g5 * mesh.aRef * (a - b);  // [m/s]
    const double uc = checked(quot(u, 1.0 + quot(2.0 * friction * std::fabs(u) * dt, mesh.diameter)),
                              "velocita' con attrito");
    const double pc = checked(p + (mesh.gamma - 1.0) * rho * (u * u - uc * uc) / 2.0, "pressione con attrito");
    const double xc = amplitudeRatio(pc / p0, mesh.g7);
    const double ac = (1.0 + xc + quot(uc, mesh.g5 * mesh.aRef)) / 2.0;
    const double bc = 1.0 + xc - ac;
    storeFriction(mesh, pressureRatio(ac, mesh.g7), pressureRatio(bc, mesh.g7), 0.0);
}
