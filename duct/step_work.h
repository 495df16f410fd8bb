// Working space of the time step's batched passes (time_step.cpp): the bases,
// exponents and results of the powers of all meshes, and what each stage's
// pieces carry from one batch to the next, by mesh (or boundary) number.
// Only valid within one pass of one step; not part of the duct's state.
#pragma once

#include "duct/condotto.h"
#include "duct/friction.h"
#include "duct/mesh_boundary.h"
#include "duct/mesh_update.h"

struct StepWork {
    static constexpr int size = maxMeshes + 1;
    // Per mesh or boundary: 0 batched, 1 computed on the mesh-by-mesh path.
    unsigned char scalar[size];
    // Transport and friction: the waves the transport hands on, the
    // waveTravel it found, and the friction's pieces.
    double a[size], b[size], travel[size], heat[size];
    unsigned char still[size];  // no flow: |A - B| < 1e-11
    FrictionLoss loss[size];
    // Boundaries.
    BoundaryFlow flow[size];
    double areaRatio[size];  // A[D]/A[U]
    FaceWaves waves[size];
    int xsDLane[size];  // the lane of Xs[D]^g7, -1 where Xs[U]^g7 serves
    // Mesh update: the new state before it is stored.
    MeshUpdateState update[size];
    // Lanes: one, two or four per mesh, and pairs of exponents per base.
    double x[4 * size], y[4 * size], r[4 * size];
    double x2[2 * size], y2[2 * size], r2[2 * size];
    double px[size], py1[size], py2[size], pr1[size], pr2[size];
};
