// The arithmetic of the friction correction's pieces (friction.h) for many
// meshes at once on the vector units of the power kernel in use
// (power_batch.h), lane by lane in the order of operations of the scalar
// pieces, with plain multiplies, adds and IEEE divisions (no fused
// multiply-add), so each lane gives the same bits as frictionLoss,
// correctedBase, frictionSplit and frictionHeat. The checks of the scalar
// pieces (a zero divisor, a result that is not finite) become masks: a lane
// that one of them flags gets NaN in its first result and the caller sends
// the mesh to the scalar path, where the fault raises with its own message.
// Lanes of meshes that the caller skips (no flow, already on the scalar
// path) are computed anyway and ignored; nothing traps on them.
#pragma once

#include <cstddef>

// The constants of the meshes, by lane.
struct FrictionLaneMeshes {
    const double* g5aRef;    // g5 aRef           [m/s]
    const double* rhoRef;    // [kg/m3]
    const double* diameter;  // [m]
    const double* area;      // [m2]
    const double* g7;        // [-]
};

// What the loss hands to the split, by lane.
struct FrictionLaneLoss {
    double* p;    // p0 S^g7 [Pa]
    double* rho;  // rhoRef S^g5 [kg/m3]
    double* u;    // g5 aRef (A - B) [m/s]
    double* u3;   // u^3 [m3/s3]
    double* pc;   // p' [Pa]
};

// For i < n, from the waves a, b and sG7 = S^g7, sG5 = S^g5: the loss, the
// base p'/p0 of X' (NaN where frictionLoss would raise) and 1/g7 (NaN where
// quot(1, g7) would raise).
void frictionLossLanes(std::size_t n, const double* a, const double* b, const double* sG7, const double* sG5,
                       const FrictionLaneMeshes& m, double friction, double dt, const FrictionLaneLoss& loss,
                       double* base, double* invG7);

// For i < n, from the loss and xc = X': A' (NaN where frictionSplit or
// frictionHeat would raise), B' and the heat [J].
void frictionSplitLanes(std::size_t n, const FrictionLaneLoss& loss, const double* xc, const FrictionLaneMeshes& m,
                        double friction, double dt, double* ac, double* bc, double* heat);
