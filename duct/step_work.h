// Working space of the time step's batched passes (time_step.cpp): the bases,
// exponents and results of the powers of all meshes, and what each stage's
// pieces carry from one batch to the next, by mesh (or boundary) number.
// Only valid within one pass of one step; not part of the duct's state.
#pragma once

#include <cstddef>
#include <memory>

#include "duct/condotto.h"
#include "duct/friction.h"
#include "duct/mesh_boundary.h"
#include "duct/mesh_update.h"

// One array of the working space: n elements, zero, allocated once when the
// duct is built. It stands for its first element's address, as the fixed
// arrays it replaces did, so the passes index it and hand it to the power
// batches alike; like them it checks no index (the passes keep to 0..N and
// to the lanes of 0..N-1).
template <class T>
class WorkArray {
public:
    explicit WorkArray(std::size_t n) : items_(std::make_unique<T[]>(n)) {}
    operator T*() const { return items_.get(); }

private:
    std::unique_ptr<T[]> items_;
};

struct StepWork {
    // Room for a duct of nMesh meshes: indices 0..nMesh.
    explicit StepWork(int nMesh)
        : size(static_cast<std::size_t>(nMesh < 0 ? 0 : nMesh) + 1), scalar(size), a(size), b(size), travel(size),
          heat(size), still(size), loss(size), flow(size), areaRatio(size), waves(size), xsDLane(size),
          update(size), x(4 * size), y(4 * size), r(4 * size), x2(2 * size), y2(2 * size), r2(2 * size), px(size),
          py1(size), py2(size), pr1(size), pr2(size) {}

    std::size_t size;
    // Per mesh or boundary: 0 batched, 1 computed on the mesh-by-mesh path.
    WorkArray<unsigned char> scalar;
    // Transport and friction: the waves the transport hands on, the
    // waveTravel it found, and the friction's pieces.
    WorkArray<double> a, b, travel, heat;
    WorkArray<unsigned char> still;  // no flow: |A - B| < 1e-11
    WorkArray<FrictionLoss> loss;
    // Boundaries.
    WorkArray<BoundaryFlow> flow;
    WorkArray<double> areaRatio;  // A[D]/A[U]
    WorkArray<FaceWaves> waves;
    WorkArray<int> xsDLane;  // the lane of Xs[D]^g7, -1 where Xs[U]^g7 serves
    // Mesh update: the new state before it is stored.
    WorkArray<MeshUpdateState> update;
    // Lanes: one, two or four per mesh, and pairs of exponents per base.
    WorkArray<double> x, y, r;
    WorkArray<double> x2, y2, r2;
    WorkArray<double> px, py1, py2, pr1, pr2;
};
