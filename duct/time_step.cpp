// The step runs in a fixed order, so that every incident wave is computed
// from the state of the previous step before any boundary acts, every
// boundary sees the new incident waves and the previous gas properties, and
// every mesh update sees all the fluxes of this step:
//   1. the valve area of the step;
//   2. wave transport and friction of meshes 1..N;
//   3. the boundaries between meshes 1..N-1;
//   4. the open end of mesh N;
//   5. the valve end: closed below 1e-10 m2, open otherwise;
//   6. the mesh update of meshes 1..N.
#include "duct/time_step.h"

#include "duct/mesh_boundary.h"
#include "duct/mesh_update.h"
#include "duct/open_end.h"
#include "duct/valve_end.h"
#include "duct/wave_transport.h"

namespace {
constexpr double closedValveArea = 1e-10;  // below this the valve counts as shut [m2]
}

void timeStep(Tcondotto& duct, double& valveMass, double& valveAirMass, double plenumPressure,
              double plenumTemperature, double plenumPurity, double valveArea, double dt, double& valveEnergy) {
    duct.valveArea = valveArea;
    const int n = duct.nMesh;

    // The working amplitude ratios that the transport hands to the friction
    // correction. A mesh whose transport fails leaves those of the nearest
    // preceding mesh that succeeded; before any mesh of the step succeeded
    // they are the neutral pair of a wave-free mesh, A = B = 1.
    double a = 1.0, b = 1.0;
    for (int i = 1; i <= n; ++i) {
        Tmesh& m = duct.mesh[i];
        waveTransport(m, duct.dx, dt, a, b, duct.amplitudes[i]);
        frictionCorrection(m, a, b, duct.friction, dt);
    }
    for (int i = 1; i <= n - 1; ++i) meshBoundary(duct.mesh[i], duct.mesh[i + 1], duct.bound[i], dt);

    // With no mesh (a negative length) this is where the step fails, with a range error.
    openEnd(duct.mesh[n], duct.bound[n], dt);

    Tmesh& first = duct.mesh[1];
    Tboundary& valve = duct.bound[0];
    if (valveArea < closedValveArea)
        closedValveEnd(first, valve);
    else
        valveEnd(first, valve, plenumPressure, plenumTemperature, plenumPurity, valveArea, dt);

    for (int i = 1; i <= n; ++i) meshUpdate(duct.mesh[i], duct.bound[i - 1], duct.bound[i], duct.amplitudes[i]);

    valveMass = valve.dMass;
    valveAirMass = valve.dAirMass;
    valveEnergy = valve.dEnergy;
}
