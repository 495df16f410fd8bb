// The step runs in a fixed order, so that every incident wave is computed
// from the state of the previous step before any boundary acts, every
// boundary sees the new incident waves and the previous gas properties, and
// every mesh update sees all the fluxes of this step:
//   1. the valve area of the step, and the heat through the wall
//      (wall_exchange.h), when the duct has a wall exchange;
//   2. wave transport (wave_transport.h) and friction (friction.h) of meshes 1..N;
//   3. the boundaries between meshes 1..N-1 (mesh_boundary.h, or
//      contact_boundary.h when the duct matches its contacts);
//   4. the right end, at mesh N;
//   5. the left end, at mesh 1 (end_condition.h);
//   6. the mesh update of meshes 1..N (mesh_update.h; a duct matched at
//      contacts then re-splits each mesh's waves for its new aRef).
//
// With a vector kernel (power_batch.h) the friction, the boundaries and the
// mesh update run as passes over all meshes. Each of the three stages is
// written once, as pieces split at its powers (in its own header), and the
// mesh-by-mesh function runs those pieces with power() between them; a pass
// runs each piece for every mesh, gathers the bases and exponents into the
// duct's working space (step_work.h), evaluates them in one batch, goes on
// to the next piece, and finally stores the results mesh by mesh in the
// original order. The meshes of a pass do not read what the others write,
// and every value comes from the same pieces, so the results are the same
// bits as mesh by mesh. The friction's loss, split and heat and the
// boundaries' reflected waves and Mach numbers run as vector lanes over all
// meshes (friction_lanes.h, boundary_lanes.h), in the scalar pieces' order
// of operations, their checks as masks that mark the mesh as below. A
// mesh (or boundary) whose computation meets anything unusual (a power that
// the batch hands to the scalar code and that raises, any other fault, a
// shock correction) is marked and, at its turn in the storing loop, computed
// entirely by the mesh-by-mesh function: a fault then raises there with its
// own message, after the meshes before it were stored and before any mesh
// after it was, as without the passes. The transport beeps are counted first
// with a sink of the step's own; a step where any mesh would beep runs the
// transport and friction mesh by mesh, so the warnings reach the run's sink
// in their order and a sink that throws acts where it acted before.
#include "duct/time_step.h"

#include "duct/boundary_lanes.h"
#include "duct/contact_boundary.h"
#include "duct/friction.h"
#include "duct/friction_lanes.h"
#include "duct/gas.h"
#include "duct/mesh_boundary.h"
#include "duct/mesh_update.h"
#include "duct/step_work.h"
#include "duct/wall_exchange.h"
#include "duct/warning.h"
#include "duct/wave_transport.h"
#include "numeric/power_batch.h"

namespace {

// A value of a batch that the scalar power refused (see power_batch.h).
inline bool faulted(double v) { return v != v; }

// 1/g7 as quot(1, g7) gives it, for a run of meshes that mostly share their
// g7 (the same division is not repeated when g7 is the one before).
class InverseG7 {
public:
    double operator()(double g7) {
        if (g7 != g7_) {
            inv_ = quot(1.0, g7);
            g7_ = g7;
        }
        return inv_;
    }

private:
    double g7_ = 0.0;  // quot(1, 0) raises, so 0 is never kept
    double inv_ = 0.0;
};

// Counts the warnings of the transport pass instead of passing them on.
class WarningCounter final : public WarningSink {
public:
    int count = 0;
    void warn(WarningKind, const Tmesh*) override { ++count; }
};

// ------------------------------------------------- transport and friction --

// The transport and friction of every mesh, one mesh after the other. The
// working amplitude ratios that the transport hands to the friction
// correction: a mesh whose transport fails leaves those of the nearest
// preceding mesh that succeeded; before any mesh of the step succeeded they
// are the neutral pair of a wave-free mesh, A = B = 1.
void transportAndFriction(Tcondotto& duct, double dt) {
    double a = 1.0, b = 1.0;
    for (int i = 1; i <= duct.nMesh; ++i) {
        Tmesh& m = duct.mesh[i];
        waveTransport(m, duct.dx, dt, a, b, duct.amplitudes[i]);
        frictionCorrection(m, a, b, duct.friction, dt);
    }
}

// The transport of every mesh (powers only on the first step: the amplitude
// ratios come from the last mesh update), then the friction's pieces in three
// batches:
//   1. S^g7 and S^g5, or A^g7 for waves without flow;
//   2. X' = (p'/p0)^(1/g7);
//   3. A'^g7 and B'^g7.
template <class Work>
void transportAndFrictionPasses(Tcondotto& duct, Work& w, double dt) {
    const RangeSpan<Tmesh, 1> mesh = duct.mesh.span();
    const RangeSpan<WaveAmplitudes, 1> amplitudes = duct.amplitudes.span();
    const int n = duct.nMesh;
    const double friction = duct.friction;

    // The transport of every mesh, with the waves it hands on (a mesh whose
    // transport fails keeps those of the nearest preceding one, 1 and 1
    // before any). waveTravel is stored only when the friction of the mesh
    // is, so a step that fails leaves the meshes after the failing one as
    // they were.
    WarningCounter warnings;
    {
        WarningScope scope(&warnings);
        double a = 1.0, b = 1.0;
        for (int i = 1; i <= n; ++i) {
            Tmesh& m = mesh[i];
            const double oldTravel = m.waveTravel;
            waveTransport(m, duct.dx, dt, a, b, amplitudes[i]);
            w.travel[i] = m.waveTravel;
            m.waveTravel = oldTravel;
            w.a[i] = a;
            w.b[i] = b;
        }
    }
    if (warnings.count != 0) {
        transportAndFriction(duct, dt);
        return;
    }

    // The constants of the meshes by lane, and the loss carried from the
    // second batch to the third, in parts of the working space that those
    // batches do not use (r2 and x2 until the third batch is gathered, the
    // lanes of r beyond n until the mesh update, y2 until the third batch
    // is gathered).
    const std::size_t un = static_cast<std::size_t>(n);
    const FrictionLaneMeshes lm{w.r2, w.r2 + un, w.x2, w.x2 + un, w.py1};
    const FrictionLaneLoss loss{w.r + un, w.r + 2 * un, w.r + 3 * un, w.y2, w.y2 + un};

    // 1. S^g7 and S^g5, or A^g7 alone for waves without flow.
    for (int i = 1; i <= n; ++i) {
        const Tmesh& m = mesh[i];
        const double a = w.a[i], b = w.b[i];
        w.scalar[i] = 0;
        const bool still = withoutFlow(a, b);
        w.still[i] = still;
        w.px[i - 1] = still ? a : frictionSuperposition(a, b);
        w.py1[i - 1] = m.g7;
        w.py2[i - 1] = m.g5;
        w.r2[i - 1] = m.g5 * m.aRef;
        w.r2[n + i - 1] = m.rhoRef;
        w.x2[i - 1] = m.diameter;
        w.x2[n + i - 1] = m.area;
    }
    powerPairBatch(w.px, w.py1, w.py2, w.pr1, w.pr2, un);

    // 2. The loss; X' = (p'/p0)^(1/g7). The lanes give the bases and 1/g7
    // of every mesh (NaN where the scalar pieces would raise).
    frictionLossLanes(un, w.a + 1, w.b + 1, w.pr1, w.pr2, lm, friction, dt, loss, w.x, w.y);
    for (int i = 1; i <= n; ++i) {
        const int l = i - 1;
        if (w.still[i]) {
            if (faulted(w.pr1[l])) w.scalar[i] = 1;
        } else if (faulted(w.pr1[l]) || faulted(w.pr2[l]) || faulted(w.x[l]) || faulted(w.y[l])) {
            w.scalar[i] = 1;
        } else {
            continue;
        }
        w.x[l] = 1.0;
        w.y[l] = 0.0;
    }
    powerBatch(w.x, w.y, w.r, un);

    // 3. The split and the heat; A'^g7 and B'^g7. The lanes give A' (NaN
    // where the scalar pieces would raise), B' and the heat of every mesh.
    frictionSplitLanes(un, loss, w.r, lm, friction, dt, w.x, w.x + un, w.heat + 1);
    for (int i = 1; i <= n; ++i) {
        const int l = 2 * (i - 1);
        w.x2[l] = w.x2[l + 1] = 1.0;
        w.y2[l] = w.y2[l + 1] = 0.0;
        if (w.scalar[i] || w.still[i]) continue;
        if (faulted(w.r[i - 1]) || faulted(w.x[i - 1])) {
            w.scalar[i] = 1;
            continue;
        }
        w.x2[l] = w.x[i - 1];
        w.x2[l + 1] = w.x[n + i - 1];
        w.y2[l] = w.y2[l + 1] = w.py1[i - 1];
    }
    powerBatch(w.x2, w.y2, w.r2, 2 * un);

    // Stored mesh by mesh, in order.
    for (int i = 1; i <= n; ++i) {
        Tmesh& m = mesh[i];
        const int l = 2 * (i - 1);
        m.waveTravel = w.travel[i];
        if (!w.scalar[i] && w.still[i]) {
            storeFriction(m, w.pr1[i - 1], w.pr1[i - 1], 0.0);
        } else if (!w.scalar[i] && !faulted(w.r2[l]) && !faulted(w.r2[l + 1])) {
            storeFriction(m, w.r2[l], w.r2[l + 1], w.heat[i]);
        } else {
            frictionCorrection(m, w.a[i], w.b[i], friction, dt);
        }
    }
}

// ------------------------------------------------------------ boundaries --

// The boundaries between meshes 1..N-1, the pieces in three batches:
//   1. Xi = Pi^(1/g7) on both faces;
//   2. Pr = Xr^g7 on both faces (a Mach number above 1 leaves the boundary
//      to the mesh-by-mesh path, for the shock correction);
//   3. Xs[U]^g7 and Xs[U]^g5, and Xs[D]^g7 where Xs[D] differs.
// Boundary i writes the right-end fields of mesh i and the left-end fields of
// mesh i + 1 and reads their incident waves, which no other boundary writes.
template <class Work>
void boundaryPasses(Tcondotto& duct, Work& w, double dt) {
    const RangeSpan<Tmesh, 1> mesh = duct.mesh.span();
    const RangeSpan<Tboundary, 0> bound = duct.bound.span();
    const int nb = duct.nMesh - 1;
    if (nb < 1) return;

    // The upstream mesh of boundary i gives the constants of both faces.
    auto upstream = [&](int i) -> const Tmesh& { return upstreamMesh(mesh[i], mesh[i + 1], w.flow[i]); };

    // 1. Xi[U] = Pi[U]^(1/g7),  Xi[D] = Pi[D]^(1/g7),  r = A[D]/A[U]
    InverseG7 inverse;
    for (int i = 1; i <= nb; ++i) {
        const Tmesh& left = mesh[i];
        const Tmesh& right = mesh[i + 1];
        const int l = 2 * (i - 1);
        w.x[l] = w.x[l + 1] = 1.0;
        w.y[l] = w.y[l + 1] = 0.0;
        w.scalar[i] = 0;
        const BoundaryFlow flow = boundaryFlow(left, right);
        w.flow[i] = flow;
        if (flow == BoundaryFlow::none) continue;
        try {
            const double invG7 = inverse(upstream(i).g7);
            const bool rightward = flow == BoundaryFlow::rightward;
            const Tmesh& up = rightward ? left : right;
            const Tmesh& dn = rightward ? right : left;
            w.x[l] = rightward ? left.pIncRight : right.pIncLeft;      // upstream incident wave
            w.x[l + 1] = rightward ? right.pIncLeft : left.pIncRight;  // downstream incident wave
            w.y[l] = w.y[l + 1] = invG7;
            w.areaRatio[i] = quot(dn.area, up.area);
            w.py1[i - 1] = up.g5;
        } catch (...) {
            w.scalar[i] = 1;
        }
    }
    powerBatch(w.x, w.y, w.r, static_cast<std::size_t>(2 * nb));

    // 2. The reflected waves and the Mach number;  Pr = Xr^g7. The lanes give
    // Xr[U] (NaN where the scalar pieces would raise or the shock correction
    // acts) and Xr[D] of every boundary, in pr1 and pr2 (free until the third
    // batch).
    reflectedWaveLanes(static_cast<std::size_t>(nb), w.r, w.areaRatio + 1, w.py1, w.pr1, w.pr2);
    for (int i = 1; i <= nb; ++i) {
        const int l = 2 * (i - 1);
        w.x2[l] = w.x2[l + 1] = 1.0;
        w.y2[l] = w.y2[l + 1] = 0.0;
        if (w.scalar[i] || w.flow[i] == BoundaryFlow::none) continue;
        const double xiU = w.r[l], xiD = w.r[l + 1];
        const double xrU = w.pr1[i - 1], xrD = w.pr2[i - 1];
        if (faulted(xiU) || faulted(xiD) || faulted(xrU)) {
            w.scalar[i] = 1;
            continue;
        }
        w.waves[i] = FaceWaves{xiU, xiD, xrU, xrD};
        w.x2[l] = xrU;
        w.x2[l + 1] = xrD;
        w.y2[l] = w.y2[l + 1] = upstream(i).g7;
    }
    powerBatch(w.x2, w.y2, w.r2, static_cast<std::size_t>(2 * nb));

    // 3. Xs[U]^g7, Xs[U]^g5, and Xs[D]^g7 only where the two sums differ.
    int lanes = 0;
    for (int i = 1; i <= nb; ++i) {
        const int l = 2 * (i - 1);
        w.px[i - 1] = 1.0;
        w.py1[i - 1] = w.py2[i - 1] = 0.0;
        w.xsDLane[i] = -1;
        if (w.scalar[i] || w.flow[i] == BoundaryFlow::none) continue;
        if (faulted(w.r2[l]) || faulted(w.r2[l + 1])) {
            w.scalar[i] = 1;
            continue;
        }
        const Tmesh& m = upstream(i);
        const double xsU = w.waves[i].upstreamSum();
        const double xsD = w.waves[i].downstreamSum();
        w.px[i - 1] = xsU;
        w.py1[i - 1] = m.g7;
        w.py2[i - 1] = m.g5;
        if (xsD != xsU) {
            w.x[lanes] = xsD;
            w.y[lanes] = m.g7;
            w.xsDLane[i] = lanes++;
        }
    }
    powerPairBatch(w.px, w.py1, w.py2, w.pr1, w.pr2, static_cast<std::size_t>(nb));
    powerBatch(w.x, w.y, w.r, static_cast<std::size_t>(lanes));

    // The transfers, then stored boundary by boundary.
    for (int i = 1; i <= nb; ++i) {
        Tmesh& left = mesh[i];
        Tmesh& right = mesh[i + 1];
        Tboundary& boundary = bound[i];
        const BoundaryFlow flow = w.flow[i];
        const int l = 2 * (i - 1);
        if (w.scalar[i]) {
            meshBoundary(left, right, boundary, dt);
            continue;
        }
        if (flow == BoundaryFlow::none) {
            stillBoundary(left, right, boundary);
            continue;
        }
        const double psU = w.pr1[i - 1], xsUG5 = w.pr2[i - 1];
        const double psD = w.xsDLane[i] < 0 ? psU : w.r[w.xsDLane[i]];
        const bool rightward = flow == BoundaryFlow::rightward;
        BoundaryTransfers transfers{};
        bool ok = !faulted(psU) && !faulted(xsUG5) && !faulted(psD);
        if (ok) {
            try {
                transfers = boundaryTransfers(upstream(i), rightward ? left.area : right.area, w.waves[i], xsUG5, dt);
            } catch (...) {
                ok = false;
            }
        }
        if (!ok) {
            meshBoundary(left, right, boundary, dt);
            continue;
        }
        const double pRefUp = w.r2[l], pRefDown = w.r2[l + 1];
        (rightward ? left.pRefRight : right.pRefLeft) = pRefUp;
        (rightward ? right.pRefLeft : left.pRefRight) = pRefDown;
        (rightward ? left.pRight : right.pLeft) = psU;
        (rightward ? right.pLeft : left.pRight) = psD;
        storeTransfers(boundary, transfers, flow);
    }
}

// ----------------------------------------------------------- mesh update --

// The mesh update of every mesh, the pieces in two batches:
//   1. the four amplitude ratios P^(1/g7) with the new g7;
//   2. xMean^g7 and xMean^g5.
template <class Work>
void meshUpdatePasses(Tcondotto& duct, Work& w) {
    const RangeSpan<Tmesh, 1> mesh = duct.mesh.span();
    const RangeSpan<Tboundary, 0> bound = duct.bound.span();
    const RangeSpan<WaveAmplitudes, 1> amplitudes = duct.amplitudes.span();
    const int n = duct.nMesh;

    // 1. Balances and the gas of the new purity.
    InverseG7 inverse;
    for (int i = 1; i <= n; ++i) {
        const Tmesh& m = mesh[i];
        const int l = 4 * (i - 1);
        w.scalar[i] = 0;
        try {
            w.update[i] = meshBalance(m, bound[i - 1], bound[i]);
            const double inv = inverse(w.update[i].wave.g7);
            w.x[l] = m.pRefLeft;
            w.x[l + 1] = m.pIncRight;
            w.x[l + 2] = m.pIncLeft;
            w.x[l + 3] = m.pRefRight;
            w.y[l] = w.y[l + 1] = w.y[l + 2] = w.y[l + 3] = inv;
        } catch (...) {
            w.scalar[i] = 1;
            w.x[l] = w.x[l + 1] = w.x[l + 2] = w.x[l + 3] = 1.0;
            w.y[l] = w.y[l + 1] = w.y[l + 2] = w.y[l + 3] = 0.0;
        }
    }
    powerBatch(w.x, w.y, w.r, static_cast<std::size_t>(4 * n));

    // 2. The mean superposition and the reference state; xMean^g7, xMean^g5.
    for (int i = 1; i <= n; ++i) {
        const int l = 4 * (i - 1);
        w.px[i - 1] = 1.0;
        w.py1[i - 1] = w.py2[i - 1] = 0.0;
        if (w.scalar[i]) continue;
        const double xRin = w.r[l], xRout = w.r[l + 1], xLout = w.r[l + 2], xLin = w.r[l + 3];
        if (faulted(xRin) || faulted(xRout) || faulted(xLout) || faulted(xLin)) {
            w.scalar[i] = 1;
            continue;
        }
        try {
            MeshUpdateState& s = w.update[i];
            meshReference(s, xRin, xRout, xLout, xLin);
            w.px[i - 1] = s.xMean;
            w.py1[i - 1] = s.wave.g7;
            w.py2[i - 1] = s.wave.g5;
        } catch (...) {
            w.scalar[i] = 1;
        }
    }
    powerPairBatch(w.px, w.py1, w.py2, w.pr1, w.pr2, static_cast<std::size_t>(n));

    // The density; stored mesh by mesh.
    for (int i = 1; i <= n; ++i) {
        Tmesh& m = mesh[i];
        bool ok = !w.scalar[i] && !faulted(w.pr1[i - 1]) && !faulted(w.pr2[i - 1]);
        double density = 0.0;
        if (ok) {
            try {
                density = meshDensity(w.update[i], w.pr2[i - 1]);
            } catch (...) {
                ok = false;
            }
        }
        if (!ok) {
            meshUpdate(m, bound[i - 1], bound[i], amplitudes[i]);
            continue;
        }
        const int l = 4 * (i - 1);
        storeMeshUpdate(m, w.update[i], w.r[l], w.r[l + 1], w.r[l + 2], w.r[l + 3], w.pr1[i - 1], density,
                        amplitudes[i]);
    }
}

// What crossed boundary b, positive to the right, as sign (+1 or -1) times it.
EndTransfer transferOf(const Tboundary& b, double sign) {
    return {sign * b.dMass, sign * b.dAirMass, sign * b.dEnergy};
}

// Whether the passes run as batches over all meshes (a vector kernel).
bool batchedPasses(const Tcondotto& duct) { return duct.nMesh >= 1 && powerKernel() != PowerKernel::scalar; }

} // namespace

double stepInterior(Tcondotto& duct, double dt) {
    const double wallHeat = wallExchangeStage(duct, dt);  // [J], 0 without a wall exchange
    const int n = duct.nMesh;
    // A duct matched at contacts runs mesh by mesh with every kernel.
    if (batchedPasses(duct) && !duct.contactBoundary) {
        std::visit(
            [&](auto& work) {
                transportAndFrictionPasses(duct, *work, dt);
                boundaryPasses(duct, *work, dt);
            },
            duct.work->arrays);
    } else {
        transportAndFriction(duct, dt);
        for (int i = 1; i <= n - 1; ++i)
            if (duct.contactBoundary)
                contactBoundary(duct.mesh[i], duct.mesh[i + 1], duct.bound[i], dt);
            else
                meshBoundary(duct.mesh[i], duct.mesh[i + 1], duct.bound[i], dt);
    }
    return wallHeat;
}

EndTransfers stepEnds(Tcondotto& duct, const EndCondition& leftEnd, const EndCondition& rightEnd, double dt) {
    const int n = duct.nMesh;
    // With no mesh (a negative length) this is where the step fails, with a range error.
    endStep(rightEnd, DuctSide::right, duct.mesh[n], duct.bound[n], dt);
    endStep(leftEnd, DuctSide::left, duct.mesh[1], duct.bound[0], dt);
    return {transferOf(duct.bound[0], 1.0), transferOf(duct.bound[n], -1.0)};
}

void stepMeshUpdate(Tcondotto& duct) {
    const int n = duct.nMesh;
    if (duct.contactBoundary) {
        // Mesh by mesh, each mesh's waves re-split for its new aRef.
        for (int i = 1; i <= n; ++i) {
            Tmesh& m = duct.mesh[i];
            const double aRefBefore = m.aRef;  // [m/s]
            meshUpdate(m, duct.bound[i - 1], duct.bound[i], duct.amplitudes[i]);
            contactResplit(m, aRefBefore, duct.amplitudes[i]);
        }
        return;
    }
    if (batchedPasses(duct))
        std::visit([&](auto& work) { meshUpdatePasses(duct, *work); }, duct.work->arrays);
    else
        for (int i = 1; i <= n; ++i) meshUpdate(duct.mesh[i], duct.bound[i - 1], duct.bound[i], duct.amplitudes[i]);
}

EndTransfers timeStep(Tcondotto& duct, const EndCondition& leftEnd, const EndCondition& rightEnd, double dt) {
    duct.valveArea = valveAreaOf(leftEnd, rightEnd);
    const double wallHeat = stepInterior(duct, dt);
    EndTransfers transfers = stepEnds(duct, leftEnd, rightEnd, dt);
    stepMeshUpdate(duct);
    transfers.wallHeat = wallHeat;
    return transfers;
}
