// Working space of the time step's batched passes (time_step.cpp): the bases,
// exponents and results of the powers of all meshes, and what each stage's
// pieces carry from one batch to the next, by mesh (or boundary) number.
// Only valid within one pass of one step; not part of the duct's state.
#pragma once

#include <memory>
#include <variant>

#include "duct/condotto.h"
#include "duct/friction.h"
#include "duct/mesh_boundary.h"
#include "duct/mesh_update.h"
#include "duct/step_team.h"
#include "duct/time_step.h"

template <int MostMeshes>
struct StepWorkOf {
    static constexpr int size = MostMeshes + 1;
    // Per mesh or boundary: 0 batched, 1 computed on the mesh-by-mesh path.
    unsigned char scalar[size];
    // Transport and friction: the waves the transport hands on, the
    // waveTravel it found, and the friction's pieces.
    double a[size], b[size], travel[size], heat[size];
    unsigned char still[size];  // no flow: |A - B| < 1e-11
    FrictionLoss loss[size];
    // Transport: what its lanes read and give, by lane.
    double tXRin[size], tXRout[size], tXLin[size], tXLout[size], tARef[size], tG4[size], tG5[size], tG6[size];
    double tA[size], tB[size], tTravel[size];
    // Friction: the constants of the meshes and the loss, by lane.
    double fG5aRef[size], fRhoRef[size], fDiameter[size], fArea[size], fG7[size];
    double fP[size], fRho[size], fU[size], fU3[size], fPc[size];
    // Boundaries.
    BoundaryFlow flow[size];
    double areaRatio[size];  // A[D]/A[U]
    FaceWaves waves[size];
    int xsDLane[size];  // the lane of Xs[D]^g7, -1 where Xs[U]^g7 serves
    // Mesh update: the fields its lanes read, and the new state before it
    // is stored, by lane (mesh i at i - 1, boundary k at k).
    double oldMass[size], oldKinEnergy[size], oldTemperature[size], oldPurity[size], oldCv[size], oldHeat[size];
    double dMass[size + maxStepThreads], dKinEnergy[size + maxStepThreads], dEnergy[size + maxStepThreads],
        dAirMass[size + maxStepThreads];
    double newMass[size], newKinEnergy[size], newTemperature[size], newPurity[size];
    double gasR[size], cp[size], cv[size], gamma[size], g4[size], g5[size], g6[size], g7[size];
    double xMean[size], tRef[size], aRef[size], rhoRef[size];
    // Lanes: one, two or four per mesh, and pairs of exponents per base.
    double x[4 * size], y[4 * size], r[4 * size];
    double x2[2 * size], y2[2 * size], r2[2 * size];
    double px[size], py1[size], py2[size], pr1[size], pr2[size];
};

// The capacity of one working space, from the fewest meshes it must hold:
// the next count whose arrays of size + 1 entries have 89 entries beyond a
// multiple of 512 (as 600 meshes have), so that the arrays' addresses lie
// well apart in their lowest 12 bits and a store to one lane does not seem
// to the processor to meet a load of the same lane of the next array.
constexpr int workCapacity(int meshes) {
    int n = meshes;
    while ((n + 1) % 512 != 89) ++n;
    return n;
}

// The working space of a duct of nMesh meshes, allocated once with the duct:
// the smallest of a few capacities that holds indices 0..nMesh. Each is a
// record of fixed arrays, so that the passes, made for each capacity, reach
// every array at a fixed offset from one address (arrays allocated one by
// one cost the batched passes some 10 % in the extra loads).
struct StepWork {
    using Small = StepWorkOf<workCapacity(600)>;  // 600: the default duct and the long one of old
    using Medium = StepWorkOf<workCapacity(2000)>;
    using Large = StepWorkOf<workCapacity(4000)>;
    using Largest = StepWorkOf<workCapacity(maxMeshes)>;

    explicit StepWork(int nMesh) {
        if (nMesh <= Small::size - 1)
            arrays = std::make_unique<Small>();
        else if (nMesh <= Medium::size - 1)
            arrays = std::make_unique<Medium>();
        else if (nMesh <= Large::size - 1)
            arrays = std::make_unique<Large>();
        else
            arrays = std::make_unique<Largest>();
    }

    std::variant<std::unique_ptr<Small>, std::unique_ptr<Medium>, std::unique_ptr<Large>, std::unique_ptr<Largest>>
        arrays;
    // The threads that share the passes (setStepThreads); none: the calling thread alone.
    std::unique_ptr<StepTeam> team;
};
