#include "duct/friction.h"

void frictionCorrection(Tmesh& mesh, double a, double b, double friction, double dt) {
    if (withoutFlow(a, b)) {
        const double p = pressureRatio(a, mesh.g7);
        storeFriction(mesh, p, p, 0.0);
        return;
    }
    double sG7 = 0.0, sG5 = 0.0;
    power2(frictionSuperposition(a, b), mesh.g7, mesh.g5, sG7, sG5);
    const FrictionLoss loss = frictionLoss(mesh, a, b, sG7, sG5, friction, dt);
    const double xc = amplitudeRatio(loss.correctedBase(), mesh.g7);
    const FrictionSplit split = frictionSplit(mesh, loss, xc);
    const double pIncRight = pressureRatio(split.ac, mesh.g7);
    const double pIncLeft = pressureRatio(split.bc, mesh.g7);
    storeFriction(mesh, pIncRight, pIncLeft, frictionHeat(mesh, loss, friction, dt));
}
