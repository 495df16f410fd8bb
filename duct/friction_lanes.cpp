// The lanes of friction_lanes.h, written once over Highway's portable
// vectors and compiled for AVX2 (4 lanes) and AVX-512 (8 lanes), as the
// power kernels are (power_batch.cpp); the width follows powerKernel(), and
// the scalar kernel runs the scalar pieces themselves, lane by lane.
#ifndef HWY_DISABLED_TARGETS
#define HWY_DISABLED_TARGETS (HWY_SSSE3 | HWY_SSE4)
#endif

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "duct/friction_lanes.cpp"
#include <hwy/foreach_target.h>  // re-includes this file per target

#include <hwy/highway.h>

#include "duct/lane_memory-inl.h"

#ifndef CONDOTTO_FRICTION_LANES_ONCE
#define CONDOTTO_FRICTION_LANES_ONCE

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "duct/friction_lanes.h"
#include "duct/gas.h"
#include "numeric/power_batch.h"

#endif

#if HWY_TARGET != HWY_SCALAR
HWY_BEFORE_NAMESPACE();
namespace friction_lanes {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using D = hn::ScalableTag<double>;
using lane_memory::HWY_NAMESPACE::finite;
using lane_memory::HWY_NAMESPACE::load;
using lane_memory::HWY_NAMESPACE::store;



void lossLanes(std::size_t n, const double* a, const double* b, const double* sG7, const double* sG5,
               const FrictionLaneMeshes& m, double friction, double dt, const FrictionLaneLoss& loss, double* base,
               double* invG7) {
    const D d;
    const auto vp0 = hn::Set(d, p0);
    const auto vTwoF = hn::Set(d, 2.0 * friction);
    const auto vDt = hn::Set(d, dt);
    const auto one = hn::Set(d, 1.0);
    const auto zero = hn::Zero(d);
    const auto nan = hn::Set(d, std::numeric_limits<double>::quiet_NaN());
    for (std::size_t i = 0; i < n; i += hn::Lanes(d)) {
        // p = p0 S^g7,  rho = rhoRef S^g5,  u = g5 aRef (A - B),  u3 = u u u
        const auto p = hn::Mul(vp0, load(d, sG7, i, n));
        const auto rho = hn::Mul(load(d, m.rhoRef, i, n), load(d, sG5, i, n));
        const auto u = hn::Mul(load(d, m.g5aRef, i, n), hn::Sub(load(d, a, i, n), load(d, b, i, n)));
        const auto u3 = hn::Mul(hn::Mul(u, u), u);
        // dp = |2 f rho u^3 dt/d|,  p' = p - dp
        const auto diameter = load(d, m.diameter, i, n);
        const auto q = hn::Div(hn::Mul(hn::Mul(hn::Mul(vTwoF, rho), u3), vDt), diameter);
        const auto pc = hn::Sub(p, hn::Abs(q));
        const auto g7 = load(d, m.g7, i, n);
        const auto inv = hn::Div(one, g7);
        const auto bad = hn::Or(hn::Or(hn::Eq(diameter, zero), hn::Not(finite(d, q))), hn::Not(finite(d, pc)));
        const auto badInv = hn::Or(hn::Eq(g7, zero), hn::Not(finite(d, inv)));
        store(d, p, loss.p, i, n);
        store(d, rho, loss.rho, i, n);
        store(d, u, loss.u, i, n);
        store(d, u3, loss.u3, i, n);
        store(d, pc, loss.pc, i, n);
        store(d, hn::IfThenElse(bad, nan, hn::Div(pc, vp0)), base, i, n);
        store(d, hn::IfThenElse(badInv, nan, inv), invG7, i, n);
    }
}

void splitLanes(std::size_t n, const FrictionLaneLoss& loss, const double* xc, const FrictionLaneMeshes& m,
                double friction, double dt, double* ac, double* bc, double* heat) {
    const D d;
    const auto vF = hn::Set(d, friction);
    const auto vDt = hn::Set(d, dt);
    const auto one = hn::Set(d, 1.0);
    const auto two = hn::Set(d, 2.0);
    const auto zero = hn::Zero(d);
    const auto nan = hn::Set(d, std::numeric_limits<double>::quiet_NaN());
    for (std::size_t i = 0; i < n; i += hn::Lanes(d)) {
        const auto p = load(d, loss.p, i, n);
        const auto rho = load(d, loss.rho, i, n);
        const auto u = load(d, loss.u, i, n);
        const auto u3 = load(d, loss.u3, i, n);
        const auto pc = load(d, loss.pc, i, n);
        const auto x = load(d, xc, i, n);
        const auto g5aRef = load(d, m.g5aRef, i, n);
        // u' = u + (p' - p)/(rho u)
        const auto rhoU = hn::Mul(rho, u);
        const auto du = hn::Div(hn::Sub(pc, p), rhoU);
        const auto uc = hn::Add(u, du);
        // A' = (1 + X' + u'/(g5 aRef))/2,  B' = 1 + X' - A'
        const auto w = hn::Div(uc, g5aRef);
        const auto onePlusX = hn::Add(one, x);
        const auto a = hn::Div(hn::Add(onePlusX, w), two);
        const auto b = hn::Sub(onePlusX, a);
        // Q = |f area rho u^3 dt/2|
        const auto q = hn::Abs(
            hn::Div(hn::Mul(hn::Mul(hn::Mul(hn::Mul(vF, load(d, m.area, i, n)), rho), u3), vDt), two));
        auto bad = hn::Or(hn::Eq(rhoU, zero), hn::Not(finite(d, du)));
        bad = hn::Or(bad, hn::Not(finite(d, uc)));
        bad = hn::Or(bad, hn::Or(hn::Eq(g5aRef, zero), hn::Not(finite(d, w))));
        bad = hn::Or(bad, hn::Not(finite(d, q)));
        store(d, hn::IfThenElse(bad, nan, a), ac, i, n);
        store(d, b, bc, i, n);
        store(d, q, heat, i, n);
    }
}

} // namespace HWY_NAMESPACE
} // namespace friction_lanes
HWY_AFTER_NAMESPACE();
#endif  // HWY_TARGET != HWY_SCALAR

#if HWY_ONCE

#include "duct/friction.h"

namespace {

// A mesh holding what the friction pieces read of a lane: g5 aRef as aRef
// with g5 = 1 (1 x is x exactly, so the pieces' g5 aRef is the lane's).
Tmesh laneMesh(const FrictionLaneMeshes& m, std::size_t i) {
    Tmesh mesh{};
    mesh.g5 = 1.0;
    mesh.aRef = m.g5aRef[i];
    mesh.rhoRef = m.rhoRef[i];
    mesh.diameter = m.diameter[i];
    mesh.area = m.area[i];
    return mesh;
}

// The scalar pieces themselves, lane by lane; a piece that raises leaves
// its lane NaN.
void scalarLoss(std::size_t n, const double* a, const double* b, const double* sG7, const double* sG5,
                const FrictionLaneMeshes& m, double friction, double dt, const FrictionLaneLoss& loss, double* base,
                double* invG7) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (std::size_t i = 0; i < n; ++i) {
        try {
            invG7[i] = quot(1.0, m.g7[i]);
        } catch (...) {
            invG7[i] = nan;
        }
        try {
            const FrictionLoss l = frictionLoss(laneMesh(m, i), a[i], b[i], sG7[i], sG5[i], friction, dt);
            loss.p[i] = l.p;
            loss.rho[i] = l.rho;
            loss.u[i] = l.u;
            loss.u3[i] = l.u3;
            loss.pc[i] = l.pc;
            base[i] = l.correctedBase();
        } catch (...) {
            loss.pc[i] = base[i] = nan;
        }
    }
}

void scalarSplit(std::size_t n, const FrictionLaneLoss& loss, const double* xc, const FrictionLaneMeshes& m,
                 double friction, double dt, double* ac, double* bc, double* heat) {
    for (std::size_t i = 0; i < n; ++i) {
        try {
            const Tmesh mesh = laneMesh(m, i);
            const FrictionLoss l{loss.p[i], loss.rho[i], loss.u[i], loss.u3[i], loss.pc[i]};
            const FrictionSplit split = frictionSplit(mesh, l, xc[i]);
            ac[i] = split.ac;
            bc[i] = split.bc;
            heat[i] = frictionHeat(mesh, l, friction, dt);
        } catch (...) {
            ac[i] = std::numeric_limits<double>::quiet_NaN();
        }
    }
}

using LossFunction = decltype(&scalarLoss);
using SplitFunction = decltype(&scalarSplit);

struct Lanes {
    LossFunction loss;
    SplitFunction split;
};

// By PowerKernel: scalar, avx2, avx512 (a width this build lacks: the scalar pieces).
const Lanes& lanesOf(PowerKernel kernel) {
    static const Lanes lanes[] = {
        {scalarLoss, scalarSplit},
#if HWY_TARGETS & HWY_AVX2
        {friction_lanes::N_AVX2::lossLanes, friction_lanes::N_AVX2::splitLanes},
#else
        {scalarLoss, scalarSplit},
#endif
#if HWY_TARGETS & HWY_AVX3
        {friction_lanes::N_AVX3::lossLanes, friction_lanes::N_AVX3::splitLanes},
#else
        {scalarLoss, scalarSplit},
#endif
    };
    return lanes[static_cast<int>(kernel)];
}

} // namespace

void frictionLossLanes(std::size_t n, const double* a, const double* b, const double* sG7, const double* sG5,
                       const FrictionLaneMeshes& m, double friction, double dt, const FrictionLaneLoss& loss,
                       double* base, double* invG7) {
    lanesOf(powerKernel()).loss(n, a, b, sG7, sG5, m, friction, dt, loss, base, invG7);
}

void frictionSplitLanes(std::size_t n, const FrictionLaneLoss& loss, const double* xc, const FrictionLaneMeshes& m,
                        double friction, double dt, double* ac, double* bc, double* heat) {
    lanesOf(powerKernel()).split(n, loss, xc, m, friction, dt, ac, bc, heat);
}

#endif  // HWY_ONCE
