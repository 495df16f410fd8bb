#include "duct/closed_end.h"

#include "duct/gas.h"

void closedEnd(Tmesh& mesh, Tboundary& boundary) {
    // u = 0 at the wall:  Xr = Xi,  Xs = 2 Xi - 1,  pLeft = Xs^g7
    const double x = amplitudeRatio(mesh.pIncLeft, mesh.g7);
    mesh.pLeft = pressureRatio(2.0 * x - 1.0, mesh.g7);
    mesh.pRefLeft = mesh.pIncLeft;
    boundary.dMass = 0.0;
    boundary.dEnergy = 0.0;
    boundary.dAirMass = 0.0;
    boundary.kinEnergy = 0.0;
}
