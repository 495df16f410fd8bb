// The arithmetic of the mesh update's pieces (mesh_update.h) for many meshes
// at once on the vector units of the power kernel in use (power_batch.h),
// lane by lane in the order of operations of the scalar pieces, with plain
// multiplies, adds, IEEE divisions and square roots (no fused multiply-add),
// so each lane gives the same bits as meshBalances and meshReference. The
// checks of the scalar pieces (a zero divisor, a negative square root, a
// result that is not finite) become masks: a lane that one of them flags
// gets NaN in its first result and the caller sends the mesh to the scalar
// path, where the fault raises with its own message. Lanes of meshes that
// the caller skips are computed anyway and ignored; nothing traps on them.
#pragma once

#include <cstddef>

// What the balances read of the meshes, by lane.
struct UpdateLaneMeshes {
    const double* mass;          // m0 [kg]
    const double* kinEnergy;     // k0 [J/kg]
    const double* temperature;   // T0 [K]
    const double* purity;        // x0 [-]
    const double* cv;            // [J/(kg K)]
    const double* frictionHeat;  // the step's heat: frictionHeat + wallHeat of the mesh [J]
};

// What the balances read of the boundaries: boundary k at index k, so lane i
// lies between boundaries i and i + 1 (n + 1 entries for n lanes).
struct UpdateLaneBounds {
    const double* dMass;      // [kg]
    const double* kinEnergy;  // [J/kg]
    const double* dEnergy;    // [J]
    const double* dAirMass;   // [kg]
};

// The balances, by lane.
struct UpdateLaneBalances {
    double* mass;         // [kg]
    double* kinEnergy;    // [J/kg]
    double* temperature;  // [K], NaN where meshBalances would raise
    double* purity;       // [-]
};

// For i < n: the balances of meshBalances.
void meshBalanceLanes(std::size_t n, const UpdateLaneMeshes& m, const UpdateLaneBounds& b,
                      const UpdateLaneBalances& out);

// The reference state, by lane.
struct UpdateLaneReference {
    double* xMean;   // [-], NaN where meshReference would raise
    double* tRef;    // [K]
    double* aRef;    // [m/s]
    double* rhoRef;  // [kg/m3]
};

// For i < n, from x4 = the interleaved quadruples XRin, XRout, XLout, XLin
// and the new temperature [K], gamma and gas constant [J/(kg K)]: xMean and
// the reference state of meshReference (xMean also NaN where one of the four
// is NaN).
void meshReferenceLanes(std::size_t n, const double* x4, const double* temperature, const double* gamma,
                        const double* gasR, const UpdateLaneReference& out);
