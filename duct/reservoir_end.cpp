#include "duct/reservoir_end.h"

#include "duct/gas.h"
#include "duct/valve_end.h"

void startValveRecord(Tboundary& boundary, double p) {
    boundary.endARef = 340.0;  // [m/s]
    boundary.throatVelocity = 0.0;
    boundary.endXRef = restEndXRef(p);
    boundary.throatX = 1.0;
    boundary.throatMach = 0.0;
}

void reservoirEnd(Tmesh& mesh, Tboundary& boundary, double dt, const Reservoir& reservoir) {
    if (boundary.endARef == 0.0) startValveRecord(boundary, mesh.pressure);
    // The throat is the duct end: A_v = A_d, Cd 1; a rest reset starts the
    // next iterations from a duct at rest at the reservoir's pressure.
    valveEnd(mesh, boundary, reservoir.pressure, reservoir.temperature, reservoir.purity, mesh.area, dt, 1.0, 1.0,
             reservoir.pressure);
}
