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
// bits as mesh by mesh. The wave transport (from the amplitude ratios the
// last mesh update kept), the friction's loss, split and heat, the
// boundaries' reflected waves and Mach numbers, and the mesh update's
// balances and reference state run as vector lanes over all meshes
// (transport_lanes.h, friction_lanes.h, boundary_lanes.h, update_lanes.h),
// in the scalar pieces' order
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
// The duct's corrected forms (the wall-shear friction, the waves held to the
// meshes' mass) have no passes: with either on, its stage runs mesh by mesh.
//
// On a duct with a team of threads (setStepThreads) every pass splits its
// meshes (or boundaries) into one run a thread, each run's working values at
// entries of its own meshes, and the next pass starts when all runs are
// done; the ends run on the calling thread between the boundaries and the
// mesh update. A run that meets a fault stops; the fault of the run nearest
// the valve end is raised, the one the mesh-by-mesh order meets first. The
// transport's runs after the first start without the waves of the run
// before: a mesh of theirs that would take those (its transport failed
// before any of its run succeeded), like a warning, sends the step's
// transport and friction to the mesh-by-mesh path.
#include "duct/time_step.h"

#include <algorithm>
#include <limits>
#include <system_error>

#include "duct/boundary_lanes.h"
#include "duct/contact_boundary.h"
#include "duct/friction.h"
#include "duct/friction_lanes.h"
#include "duct/gas.h"
#include "duct/mesh_boundary.h"
#include "duct/mesh_update.h"
#include "duct/step_team.h"
#include "duct/step_work.h"
#include "duct/wall_exchange.h"
#include "duct/transport_lanes.h"
#include "duct/update_lanes.h"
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

// The gas of a purity (mixtureLaw), its wave constants and 1/g7 as
// quot(1, g7) gives it, for a run of meshes that mostly share their purity
// (nearly all hold pure air or pure exhaust gas): the same values, without
// the calls when the purity is the one before.
class GasOfPurity {
public:
    struct Gas {
        GasProperties gas;
        WaveConstants wave;
        double invG7;
    };

    const Gas& operator()(double purity) {
        if (!valid_ || purity != purity_) {
            valid_ = false;
            gas_.gas = mixtureLaw(purity);
            gas_.wave = waveConstants(gas_.gas.gamma);
            gas_.invG7 = quot(1.0, gas_.wave.g7);
            purity_ = purity;
            valid_ = true;
        }
        return gas_;
    }

private:
    bool valid_ = false;
    double purity_ = 0.0;
    Gas gas_{};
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
        if (duct.wallShearFriction)
            wallShearCorrection(m, a, b, duct.friction, dt);
        else
            frictionCorrection(m, a, b, duct.friction, dt);
    }
}

// A run of meshes (or boundaries) first..last of one pass; a pass on several
// threads gives each thread one run, and every array of the working space
// that a run writes is indexed by its own meshes, so the runs never write
// the same entry.
struct Span {
    int first, last;
    std::size_t count() const { return static_cast<std::size_t>(last - first + 1); }
};

// The transport of meshes first..last (powers only on the first step: the
// amplitude ratios come from the last mesh update), with the waves it hands
// on (a mesh whose transport fails keeps those of the nearest preceding one,
// 1 and 1 before any). waveTravel is stored only when the friction of the
// mesh is, so a step that fails leaves the meshes after the failing one as
// they were. Returns false where the friction cannot follow as a pass: a
// mesh would warn, or (in a run after the first) a mesh whose transport
// failed before any of its run succeeded would take the waves of the run
// before, which this run does not know.
template <class Work>
bool transportPass(Tcondotto& duct, Work& w, double dt, Span span) {
    const RangeSpan<Tmesh, 1> mesh = duct.mesh.span();
    const RangeSpan<WaveAmplitudes, 1> amplitudes = duct.amplitudes.span();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::size_t o = static_cast<std::size_t>(span.first - 1);  // the run's first lane

    // The lanes, from the amplitude ratios the last mesh update kept (NaN,
    // and so the scalar transport, where they no longer hold).
    for (int i = span.first; i <= span.last; ++i) {
        const Tmesh& m = mesh[i];
        const WaveAmplitudes& x = amplitudes[i];
        const int l = i - 1;
        const bool holds = x.holds(m);
        w.tXRin[l] = holds ? x.xRin : nan;
        w.tXRout[l] = x.xRout;
        w.tXLin[l] = x.xLin;
        w.tXLout[l] = x.xLout;
        w.tARef[l] = m.aRef;
        w.tG4[l] = m.g4;
        w.tG5[l] = m.g5;
        w.tG6[l] = m.g6;
    }
    waveTransportLanes(span.count(),
                       {w.tXRin + o, w.tXRout + o, w.tXLin + o, w.tXLout + o, w.tARef + o, w.tG4 + o, w.tG5 + o,
                        w.tG6 + o},
                       duct.dx, dt, w.tA + o, w.tB + o, w.tTravel + o);

    // In order: the lanes' waves, or the scalar transport where a lane
    // was flagged.
    WarningCounter warnings;
    WarningScope scope(&warnings);
    const double start = span.first == 1 ? 1.0 : nan;
    double a = start, b = start;
    bool known = true;
    for (int i = span.first; i <= span.last; ++i) {
        const int l = i - 1;
        if (!faulted(w.tA[l])) {
            a = w.tA[l];
            b = w.tB[l];
            w.travel[i] = w.tTravel[l];
        } else {
            Tmesh& m = mesh[i];
            const double oldTravel = m.waveTravel;
            waveTransport(m, duct.dx, dt, a, b, amplitudes[i]);
            w.travel[i] = m.waveTravel;
            m.waveTravel = oldTravel;
        }
        w.a[i] = a;
        w.b[i] = b;
        known = known && a == a;
    }
    return warnings.count == 0 && known;
}

// The friction's pieces of meshes first..last in three batches:
//   1. S^g7 and S^g5, or A^g7 for waves without flow;
//   2. X' = (p'/p0)^(1/g7);
//   3. A'^g7 and B'^g7.
template <class Work>
void frictionPass(Tcondotto& duct, Work& w, double dt, Span span) {
    const RangeSpan<Tmesh, 1> mesh = duct.mesh.span();
    const double friction = duct.friction;
    const std::size_t c = span.count();
    const std::size_t o = static_cast<std::size_t>(span.first - 1);  // the run's first lane
    // x, y and r from the run's own block of four lanes a mesh, as every
    // pass uses them, so that a pass on several threads keeps each block
    // on its thread: lane l of mesh first + l, and c + l for B'.
    double* const X = w.x + 4 * o;
    double* const Y = w.y + 4 * o;
    double* const R = w.r + 4 * o;

    // The constants of the meshes by lane, and the loss carried from the
    // second batch to the third.
    const FrictionLaneMeshes lm{w.fG5aRef + o, w.fRhoRef + o, w.fDiameter + o, w.fArea + o, w.fG7 + o};
    const FrictionLaneLoss loss{w.fP + o, w.fRho + o, w.fU + o, w.fU3 + o, w.fPc + o};

    // 1. S^g7 and S^g5, or A^g7 alone for waves without flow.
    for (int i = span.first; i <= span.last; ++i) {
        const Tmesh& m = mesh[i];
        const int l = i - 1;
        const double a = w.a[i], b = w.b[i];
        w.scalar[i] = 0;
        const bool still = withoutFlow(a, b);
        w.still[i] = still;
        w.px[l] = still ? a : frictionSuperposition(a, b);
        w.py1[l] = m.g7;
        w.py2[l] = m.g5;
        w.fG5aRef[l] = m.g5 * m.aRef;
        w.fRhoRef[l] = m.rhoRef;
        w.fDiameter[l] = m.diameter;
        w.fArea[l] = m.area;
        w.fG7[l] = m.g7;
    }
    powerPairBatch(w.px + o, w.py1 + o, w.py2 + o, w.pr1 + o, w.pr2 + o, c);

    // 2. The loss; X' = (p'/p0)^(1/g7). The lanes give the bases and 1/g7
    // of every mesh (NaN where the scalar pieces would raise).
    frictionLossLanes(c, w.a + span.first, w.b + span.first, w.pr1 + o, w.pr2 + o, lm, friction, dt, loss, X, Y);
    for (int i = span.first; i <= span.last; ++i) {
        const int l = i - 1, k = i - span.first;
        if (w.still[i]) {
            if (faulted(w.pr1[l])) w.scalar[i] = 1;
        } else if (faulted(w.pr1[l]) || faulted(w.pr2[l]) || faulted(X[k]) || faulted(Y[k])) {
            w.scalar[i] = 1;
        } else {
            continue;
        }
        X[k] = 1.0;
        Y[k] = 0.0;
    }
    powerBatch(X, Y, R, c);

    // 3. The split and the heat; A'^g7 and B'^g7. The lanes give A' (NaN
    // where the scalar pieces would raise), B' and the heat of every mesh.
    frictionSplitLanes(c, loss, R, lm, friction, dt, X, X + c, w.heat + span.first);
    for (int i = span.first; i <= span.last; ++i) {
        const int l = 2 * (i - 1);
        w.x2[l] = w.x2[l + 1] = 1.0;
        w.y2[l] = w.y2[l + 1] = 0.0;
        if (w.scalar[i] || w.still[i]) continue;
        const int k = i - span.first;
        if (faulted(R[k]) || faulted(X[k])) {
            w.scalar[i] = 1;
            continue;
        }
        w.x2[l] = X[k];
        w.x2[l + 1] = X[c + k];
        w.y2[l] = w.y2[l + 1] = w.fG7[i - 1];
    }
    powerBatch(w.x2 + 2 * o, w.y2 + 2 * o, w.r2 + 2 * o, 2 * c);

    // Stored mesh by mesh, in order.
    for (int i = span.first; i <= span.last; ++i) {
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
// This runs boundaries first..last of them.
template <class Work>
void boundaryPass(Tcondotto& duct, Work& w, double dt, Span span) {
    const RangeSpan<Tmesh, 1> mesh = duct.mesh.span();
    const RangeSpan<Tboundary, 0> bound = duct.bound.span();
    if (span.last < span.first) return;
    const std::size_t c = span.count();
    const std::size_t o = static_cast<std::size_t>(span.first - 1);  // the run's first lane
    // x, y and r from the run's own block of four lanes a mesh (as the
    // other passes use them): lanes 2l and 2l + 1 of boundary first + l.
    double* const X = w.x + 4 * o;
    double* const Y = w.y + 4 * o;
    double* const R = w.r + 4 * o;
    double* const X2 = w.x2 + 2 * o;
    double* const Y2 = w.y2 + 2 * o;
    double* const R2 = w.r2 + 2 * o;

    // The upstream mesh of boundary i gives the constants of both faces.
    auto upstream = [&](int i) -> const Tmesh& { return upstreamMesh(mesh[i], mesh[i + 1], w.flow[i]); };

    // 1. Xi[U] = Pi[U]^(1/g7),  Xi[D] = Pi[D]^(1/g7),  r = A[D]/A[U]
    InverseG7 inverse;
    for (int i = span.first; i <= span.last; ++i) {
        const Tmesh& left = mesh[i];
        const Tmesh& right = mesh[i + 1];
        const int l = 2 * (i - span.first);
        X[l] = X[l + 1] = 1.0;
        Y[l] = Y[l + 1] = 0.0;
        w.scalar[i] = 0;
        const BoundaryFlow flow = boundaryFlow(left, right);
        w.flow[i] = flow;
        if (flow == BoundaryFlow::none) continue;
        try {
            const double invG7 = inverse(upstream(i).g7);
            const bool rightward = flow == BoundaryFlow::rightward;
            const Tmesh& up = rightward ? left : right;
            const Tmesh& dn = rightward ? right : left;
            X[l] = rightward ? left.pIncRight : right.pIncLeft;      // upstream incident wave
            X[l + 1] = rightward ? right.pIncLeft : left.pIncRight;  // downstream incident wave
            Y[l] = Y[l + 1] = invG7;
            w.areaRatio[i] = quot(dn.area, up.area);
            w.py1[i - 1] = up.g5;
        } catch (...) {
            w.scalar[i] = 1;
        }
    }
    powerBatch(X, Y, R, 2 * c);

    // 2. The reflected waves and the Mach number;  Pr = Xr^g7. The lanes give
    // Xr[U] (NaN where the scalar pieces would raise or the shock correction
    // acts) and Xr[D] of every boundary, in pr1 and pr2 (free until the third
    // batch).
    reflectedWaveLanes(c, R, w.areaRatio + span.first, w.py1 + o, w.pr1 + o, w.pr2 + o);
    for (int i = span.first; i <= span.last; ++i) {
        const int l = 2 * (i - span.first);
        X2[l] = X2[l + 1] = 1.0;
        Y2[l] = Y2[l + 1] = 0.0;
        if (w.scalar[i] || w.flow[i] == BoundaryFlow::none) continue;
        const double xiU = R[l], xiD = R[l + 1];
        const double xrU = w.pr1[i - 1], xrD = w.pr2[i - 1];
        if (faulted(xiU) || faulted(xiD) || faulted(xrU)) {
            w.scalar[i] = 1;
            continue;
        }
        w.waves[i] = FaceWaves{xiU, xiD, xrU, xrD};
        X2[l] = xrU;
        X2[l + 1] = xrD;
        Y2[l] = Y2[l + 1] = upstream(i).g7;
    }
    powerBatch(X2, Y2, R2, 2 * c);

    // 3. Xs[U]^g7, Xs[U]^g5, and Xs[D]^g7 only where the two sums differ,
    // packed from the run's first lane of x (free after the first batch).
    int lanes = 0;
    for (int i = span.first; i <= span.last; ++i) {
        const int l = 2 * (i - span.first);
        w.px[i - 1] = 1.0;
        w.py1[i - 1] = w.py2[i - 1] = 0.0;
        w.xsDLane[i] = -1;
        if (w.scalar[i] || w.flow[i] == BoundaryFlow::none) continue;
        if (faulted(R2[l]) || faulted(R2[l + 1])) {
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
            X[lanes] = xsD;
            Y[lanes] = m.g7;
            w.xsDLane[i] = lanes++;
        }
    }
    powerPairBatch(w.px + o, w.py1 + o, w.py2 + o, w.pr1 + o, w.pr2 + o, c);
    powerBatch(X, Y, R, static_cast<std::size_t>(lanes));

    // The transfers, then stored boundary by boundary.
    for (int i = span.first; i <= span.last; ++i) {
        Tmesh& left = mesh[i];
        Tmesh& right = mesh[i + 1];
        Tboundary& boundary = bound[i];
        const BoundaryFlow flow = w.flow[i];
        const int l = 2 * (i - span.first);
        if (w.scalar[i]) {
            meshBoundary(left, right, boundary, dt);
            continue;
        }
        if (flow == BoundaryFlow::none) {
            stillBoundary(left, right, boundary);
            continue;
        }
        const double psU = w.pr1[i - 1], xsUG5 = w.pr2[i - 1];
        const double psD = w.xsDLane[i] < 0 ? psU : R[w.xsDLane[i]];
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
        const double pRefUp = R2[l], pRefDown = R2[l + 1];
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
// The balances before the first batch and the reference state between the
// two run as vector lanes (update_lanes.h) over the fields the pass copies
// into the working space first. This runs meshes first..last, the part-th
// run of the pass: the boundaries first - 1..last of its meshes are copied
// from entry first - 1 + part on, so that the copies of two runs (which
// share a boundary) lie apart.
template <class Work>
void meshUpdatePass(Tcondotto& duct, Work& w, Span span, int part) {
    const RangeSpan<Tmesh, 1> mesh = duct.mesh.span();
    const RangeSpan<Tboundary, 0> bound = duct.bound.span();
    const RangeSpan<WaveAmplitudes, 1> amplitudes = duct.amplitudes.span();
    if (span.last < span.first) return;
    const std::size_t c = span.count();
    const std::size_t o = static_cast<std::size_t>(span.first - 1);  // the run's first lane

    // The fields the balances read, by lane.
    const std::size_t bo = o + static_cast<std::size_t>(part);  // the copy of boundary first - 1
    for (int k = span.first - 1; k <= span.last; ++k) {
        const Tboundary& b = bound[k];
        const std::size_t j = bo + static_cast<std::size_t>(k - (span.first - 1));
        w.dMass[j] = b.dMass;
        w.dKinEnergy[j] = b.kinEnergy;
        w.dEnergy[j] = b.dEnergy;
        w.dAirMass[j] = b.dAirMass;
    }
    for (int i = span.first; i <= span.last; ++i) {
        const Tmesh& m = mesh[i];
        const int l = i - 1;
        w.oldMass[l] = m.mass;
        w.oldKinEnergy[l] = m.kinEnergy;
        w.oldTemperature[l] = m.temperature;
        w.oldPurity[l] = m.purity;
        w.oldCv[l] = m.cv;
        // The step's heat sources, friction's and the wall's, summed as the
        // scalar balance sums them first.
        w.oldHeat[l] = m.frictionHeat + m.wallHeat;
    }

    // 1. The balances; the gas of the new purity; P^(1/g7) of the four waves.
    meshBalanceLanes(c, {w.oldMass + o, w.oldKinEnergy + o, w.oldTemperature + o, w.oldPurity + o, w.oldCv + o,
                         w.oldHeat + o},
                     {w.dMass + bo, w.dKinEnergy + bo, w.dEnergy + bo, w.dAirMass + bo},
                     {w.newMass + o, w.newKinEnergy + o, w.newTemperature + o, w.newPurity + o});
    GasOfPurity gasOf;
    for (int i = span.first; i <= span.last; ++i) {
        const Tmesh& m = mesh[i];
        const int l = 4 * (i - 1);
        w.scalar[i] = 0;
        w.x[l] = w.x[l + 1] = w.x[l + 2] = w.x[l + 3] = 1.0;
        w.y[l] = w.y[l + 1] = w.y[l + 2] = w.y[l + 3] = 0.0;
        if (faulted(w.newTemperature[i - 1])) {
            w.scalar[i] = 1;
            continue;
        }
        try {
            const GasOfPurity::Gas& gas = gasOf(w.newPurity[i - 1]);
            const int k = i - 1;
            w.gasR[k] = gas.gas.gasR;
            w.cp[k] = gas.gas.cp;
            w.cv[k] = gas.gas.cv;
            w.gamma[k] = gas.gas.gamma;
            w.g4[k] = gas.wave.g4;
            w.g5[k] = gas.wave.g5;
            w.g6[k] = gas.wave.g6;
            w.g7[k] = gas.wave.g7;
            const double inv = gas.invG7;
            w.x[l] = m.pRefLeft;
            w.x[l + 1] = m.pIncRight;
            w.x[l + 2] = m.pIncLeft;
            w.x[l + 3] = m.pRefRight;
            w.y[l] = w.y[l + 1] = w.y[l + 2] = w.y[l + 3] = inv;
        } catch (...) {
            w.scalar[i] = 1;
        }
    }
    powerBatch(w.x + 4 * o, w.y + 4 * o, w.r + 4 * o, 4 * c);

    // 2. The mean superposition and the reference state (NaN xMean also
    // where an amplitude ratio faulted); xMean^g7, xMean^g5.
    meshReferenceLanes(c, w.r + 4 * o, w.newTemperature + o, w.gamma + o, w.gasR + o,
                       {w.xMean + o, w.tRef + o, w.aRef + o, w.rhoRef + o});
    for (int i = span.first; i <= span.last; ++i) {
        const int l = i - 1;
        w.px[l] = 1.0;
        w.py1[l] = w.py2[l] = 0.0;
        if (w.scalar[i]) continue;
        if (faulted(w.xMean[l])) {
            w.scalar[i] = 1;
            continue;
        }
        w.px[l] = w.xMean[l];
        w.py1[l] = w.g7[l];
        w.py2[l] = w.g5[l];
    }
    powerPairBatch(w.px + o, w.py1 + o, w.py2 + o, w.pr1 + o, w.pr2 + o, c);

    // The density; stored mesh by mesh.
    for (int i = span.first; i <= span.last; ++i) {
        Tmesh& m = mesh[i];
        const int l = i - 1;
        bool ok = !w.scalar[i] && !faulted(w.pr1[l]) && !faulted(w.pr2[l]);
        MeshUpdateState s;
        double density = 0.0;
        if (ok) {
            s.mass = w.newMass[l];
            s.kinEnergy = w.newKinEnergy[l];
            s.temperature = w.newTemperature[l];
            s.purity = w.newPurity[l];
            s.gas.gasR = w.gasR[l];
            s.gas.cp = w.cp[l];
            s.gas.cv = w.cv[l];
            s.gas.gamma = w.gamma[l];
            s.wave.g4 = w.g4[l];
            s.wave.g5 = w.g5[l];
            s.wave.g6 = w.g6[l];
            s.wave.g7 = w.g7[l];
            s.xMean = w.xMean[l];
            s.ref.tRef = w.tRef[l];
            s.ref.aRef = w.aRef[l];
            s.ref.rhoRef = w.rhoRef[l];
            try {
                density = meshDensity(s, w.pr2[l]);
            } catch (...) {
                ok = false;
            }
        }
        if (!ok) {
            meshUpdate(m, bound[i - 1], bound[i], amplitudes[i]);
            continue;
        }
        const int q = 4 * l;
        storeMeshUpdate(m, s, w.r[q], w.r[q + 1], w.r[q + 2], w.r[q + 3], w.pr1[l], density, amplitudes[i]);
    }
}

// What crossed boundary b, positive to the right, as sign (+1 or -1) times it.
EndTransfer transferOf(const Tboundary& b, double sign) {
    return {sign * b.dMass, sign * b.dAirMass, sign * b.dEnergy};
}

// Meshes (or boundaries) 1..count shared among parts: the part-th run.
Span partOf(int count, int part, int parts) {
    return {1 + part * count / parts, (part + 1) * count / parts};
}

// The transport, friction and boundary passes, on the duct's team when it
// has one: each pass gives each thread one run of meshes, and the next pass
// starts when all are done.
template <class Work>
void wavePasses(Tcondotto& duct, Work& w, StepTeam* team, double dt) {
    const int n = duct.nMesh;
    // The wall-shear friction has no pass: transport and friction then run
    // mesh by mesh.
    if (!team) {
        if (duct.wallShearFriction)
            transportAndFriction(duct, dt);
        else if (transportPass(duct, w, dt, Span{1, n}))
            frictionPass(duct, w, dt, Span{1, n});
        else
            transportAndFriction(duct, dt);
        boundaryPass(duct, w, dt, Span{1, n - 1});
        return;
    }
    const int parts = team->size();
    if (duct.wallShearFriction) {
        transportAndFriction(duct, dt);
        auto boundaries = [&](int part) { boundaryPass(duct, w, dt, partOf(n - 1, part, parts)); };
        team->run(boundaries);
        return;
    }
    bool clean[maxStepThreads] = {};
    auto transport = [&](int part) { clean[part] = transportPass(duct, w, dt, partOf(n, part, parts)); };
    team->run(transport);
    bool all = true;
    for (int part = 0; part < parts; ++part) all = all && clean[part];
    if (all) {
        auto friction = [&](int part) { frictionPass(duct, w, dt, partOf(n, part, parts)); };
        team->run(friction);
    } else {
        transportAndFriction(duct, dt);
    }
    auto boundaries = [&](int part) { boundaryPass(duct, w, dt, partOf(n - 1, part, parts)); };
    team->run(boundaries);
}

template <class Work>
void meshUpdatePasses(Tcondotto& duct, Work& w, StepTeam* team) {
    const int n = duct.nMesh;
    if (!team) {
        meshUpdatePass(duct, w, Span{1, n}, 0);
        return;
    }
    const int parts = team->size();
    auto update = [&](int part) { meshUpdatePass(duct, w, partOf(n, part, parts), part); };
    team->run(update);
}

// Whether the passes run as batches over all meshes (a vector kernel).
bool batchedPasses(const Tcondotto& duct) { return duct.nMesh >= 1 && powerKernel() != PowerKernel::scalar; }

// The team the duct's passes share their meshes among, if any: none once
// its workers' CPUs turned out busy with other work (stalled).
StepTeam* teamOf(const Tcondotto& duct) {
    StepTeam* const team = duct.nMesh >= maxStepThreads ? duct.work->team.get() : nullptr;
    return team && !team->stalled() ? team : nullptr;
}

} // namespace

void setStepThreads(Tcondotto& duct, int threads) {
    if (!duct.work) return;
    threads = std::clamp(threads, 1, maxStepThreads);
    if (threads == stepThreads(duct)) return;
    duct.work->team.reset();
    if (threads == 1) return;
    try {
        duct.work->team = std::make_unique<StepTeam>(threads);
    } catch (const std::system_error&) {
        // No thread to spare: the steps run on the calling thread alone,
        // with the same results.
    }
}

int stepThreads(const Tcondotto& duct) { return duct.work && duct.work->team ? duct.work->team->size() : 1; }

double stepInterior(Tcondotto& duct, double dt) {
    const double wallHeat = wallExchangeStage(duct, dt);  // [J], 0 without a wall exchange
    const int n = duct.nMesh;
    // A duct matched at contacts runs mesh by mesh with every kernel.
    if (batchedPasses(duct) && !duct.contactBoundary) {
        std::visit([&](auto& work) { wavePasses(duct, *work, teamOf(duct), dt); }, duct.work->arrays);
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
        // Mesh by mesh, each mesh's waves re-split for its new aRef (after
        // the update that holds them to the mesh's mass, with that on).
        for (int i = 1; i <= n; ++i) {
            Tmesh& m = duct.mesh[i];
            const double aRefBefore = m.aRef;  // [m/s]
            if (duct.massConsistentWaves)
                massConsistentUpdate(m, duct.bound[i - 1], duct.bound[i], duct.amplitudes[i]);
            else
                meshUpdate(m, duct.bound[i - 1], duct.bound[i], duct.amplitudes[i]);
            contactResplit(m, aRefBefore, duct.amplitudes[i]);
        }
        return;
    }
    if (duct.massConsistentWaves)
        for (int i = 1; i <= n; ++i)
            massConsistentUpdate(duct.mesh[i], duct.bound[i - 1], duct.bound[i], duct.amplitudes[i]);
    else if (batchedPasses(duct))
        std::visit([&](auto& work) { meshUpdatePasses(duct, *work, teamOf(duct)); }, duct.work->arrays);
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
