// The lanes of update_lanes.h, written once over Highway's portable vectors
// and compiled for AVX2 (4 lanes) and AVX-512 (8 lanes) as friction_lanes.cpp
// is; the width follows powerKernel(), and the scalar kernel runs the scalar
// pieces themselves, lane by lane.
#ifndef HWY_DISABLED_TARGETS
#define HWY_DISABLED_TARGETS (HWY_SSSE3 | HWY_SSE4)
#endif

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "duct/update_lanes.cpp"
#include <hwy/foreach_target.h>  // re-includes this file per target

#include <hwy/highway.h>

#include "duct/lane_memory-inl.h"

#ifndef CONDOTTO_UPDATE_LANES_ONCE
#define CONDOTTO_UPDATE_LANES_ONCE

#include <cstddef>
#include <limits>

#include "duct/gas.h"
#include "duct/update_lanes.h"
#include "numeric/power_batch.h"

#endif

#if HWY_TARGET != HWY_SCALAR
HWY_BEFORE_NAMESPACE();
namespace update_lanes {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using D = hn::ScalableTag<double>;
using lane_memory::HWY_NAMESPACE::finite;
using lane_memory::HWY_NAMESPACE::load;
using lane_memory::HWY_NAMESPACE::store;



void balanceLanes(std::size_t n, const UpdateLaneMeshes& m, const UpdateLaneBounds& b,
                  const UpdateLaneBalances& out) {
    const D d;
    const auto zero = hn::Zero(d);
    const auto two = hn::Set(d, 2.0);
    const auto nan = hn::Set(d, std::numeric_limits<double>::quiet_NaN());
    for (std::size_t i = 0; i < n; i += hn::Lanes(d)) {
        const auto m0 = load(d, m.mass, i, n);
        const auto k0 = load(d, m.kinEnergy, i, n);
        const auto t0 = load(d, m.temperature, i, n);
        const auto x0 = load(d, m.purity, i, n);
        const auto cv = load(d, m.cv, i, n);
        // mass = m0 + dM_L - dM_R,  k = (k_L + k_R)/2
        const auto mass = hn::Sub(hn::Add(m0, load(d, b.dMass, i, n)), load(d, b.dMass + 1, i, n));
        const auto kin = hn::Div(hn::Add(load(d, b.kinEnergy, i, n), load(d, b.kinEnergy + 1, i, n)), two);
        // E = frictionHeat + 0 + dE_L - dE_R (the two cleared sources add
        // +0, which turns a heat of -0 into +0 as the scalar sum does)
        const auto e = hn::Sub(hn::Add(hn::Add(load(d, m.frictionHeat, i, n), zero), load(d, b.dEnergy, i, n)),
                               load(d, b.dEnergy + 1, i, n));
        // T = (E - (m k - m0 k0) + cv m0 T0)/(cv m)
        const auto cvMass = hn::Mul(cv, mass);
        const auto num = hn::Add(hn::Sub(e, hn::Sub(hn::Mul(mass, kin), hn::Mul(m0, k0))), hn::Mul(hn::Mul(cv, m0), t0));
        const auto t = hn::Div(num, cvMass);
        // x = (m0 x0 + dMa_L - dMa_R)/m
        const auto air = hn::Sub(hn::Add(hn::Mul(m0, x0), load(d, b.dAirMass, i, n)), load(d, b.dAirMass + 1, i, n));
        const auto x = hn::Div(air, mass);
        auto bad = hn::Or(hn::Not(finite(d, mass)), hn::Not(finite(d, kin)));
        bad = hn::Or(bad, hn::Or(hn::Eq(cvMass, zero), hn::Not(finite(d, t))));
        bad = hn::Or(bad, hn::Or(hn::Eq(mass, zero), hn::Not(finite(d, x))));
        store(d, mass, out.mass, i, n);
        store(d, kin, out.kinEnergy, i, n);
        store(d, hn::IfThenElse(bad, nan, t), out.temperature, i, n);
        store(d, x, out.purity, i, n);
    }
}

void referenceLanes(std::size_t n, const double* x4, const double* temperature, const double* gamma,
                    const double* gasR, const UpdateLaneReference& out) {
    const D d;
    const std::size_t N = hn::Lanes(d);
    const auto zero = hn::Zero(d);
    const auto one = hn::Set(d, 1.0);
    const auto two = hn::Set(d, 2.0);
    const auto vp0 = hn::Set(d, p0);
    const auto nan = hn::Set(d, std::numeric_limits<double>::quiet_NaN());
    HWY_ALIGN double tmp[4][hn::MaxLanes(D())];
    for (std::size_t i = 0; i < n; i += N) {
        hn::Vec<D> xRin, xRout, xLout, xLin;
        if (i + N <= n) {
            hn::LoadInterleaved4(d, x4 + 4 * i, xRin, xRout, xLout, xLin);
        } else {
            for (std::size_t k = 0; k < N; ++k)
                for (std::size_t j = 0; j < 4; ++j) tmp[j][k] = i + k < n ? x4[4 * (i + k) + j] : 1.0;
            xRin = hn::Load(d, tmp[0]);
            xRout = hn::Load(d, tmp[1]);
            xLout = hn::Load(d, tmp[2]);
            xLin = hn::Load(d, tmp[3]);
        }
        // xMean = ((XRin + XLout - 1) + (XRout + XLin - 1))/2
        const auto xMean =
            hn::Div(hn::Add(hn::Sub(hn::Add(xRin, xLout), one), hn::Sub(hn::Add(xRout, xLin), one)), two);
        // tRef = T/xMean^2,  aRef = sqrt(gamma R tRef),  rhoRef = p0/(R tRef)
        const auto r = load(d, gasR, i, n);
        const auto x2 = hn::Mul(xMean, xMean);
        const auto tRef = hn::Div(load(d, temperature, i, n), x2);
        const auto square = hn::Mul(hn::Mul(load(d, gamma, i, n), r), tRef);
        const auto aRef = hn::Sqrt(square);
        const auto rTRef = hn::Mul(r, tRef);
        const auto rhoRef = hn::Div(vp0, rTRef);
        auto bad = hn::Or(hn::Not(finite(d, xMean)), hn::Or(hn::Eq(x2, zero), hn::Not(finite(d, tRef))));
        bad = hn::Or(bad, hn::Or(hn::Lt(square, zero), hn::Not(finite(d, aRef))));
        bad = hn::Or(bad, hn::Or(hn::Eq(rTRef, zero), hn::Not(finite(d, rhoRef))));
        store(d, hn::IfThenElse(bad, nan, xMean), out.xMean, i, n);
        store(d, tRef, out.tRef, i, n);
        store(d, aRef, out.aRef, i, n);
        store(d, rhoRef, out.rhoRef, i, n);
    }
}

} // namespace HWY_NAMESPACE
} // namespace update_lanes
HWY_AFTER_NAMESPACE();
#endif  // HWY_TARGET != HWY_SCALAR

#if HWY_ONCE

#include "duct/mesh_update.h"

namespace {

// The scalar pieces themselves, lane by lane; a piece that raises leaves
// its lane NaN.
void scalarBalances(std::size_t n, const UpdateLaneMeshes& m, const UpdateLaneBounds& b,
                    const UpdateLaneBalances& out) {
    for (std::size_t i = 0; i < n; ++i) {
        Tmesh mesh{};
        mesh.mass = m.mass[i];
        mesh.kinEnergy = m.kinEnergy[i];
        mesh.temperature = m.temperature[i];
        mesh.purity = m.purity[i];
        mesh.cv = m.cv[i];
        mesh.frictionHeat = m.frictionHeat[i];
        Tboundary left{}, right{};
        left.dMass = b.dMass[i];
        left.kinEnergy = b.kinEnergy[i];
        left.dEnergy = b.dEnergy[i];
        left.dAirMass = b.dAirMass[i];
        right.dMass = b.dMass[i + 1];
        right.kinEnergy = b.kinEnergy[i + 1];
        right.dEnergy = b.dEnergy[i + 1];
        right.dAirMass = b.dAirMass[i + 1];
        try {
            const MeshUpdateState s = meshBalances(mesh, left, right);
            out.mass[i] = s.mass;
            out.kinEnergy[i] = s.kinEnergy;
            out.temperature[i] = s.temperature;
            out.purity[i] = s.purity;
        } catch (...) {
            out.temperature[i] = std::numeric_limits<double>::quiet_NaN();
        }
    }
}

void scalarReference(std::size_t n, const double* x4, const double* temperature, const double* gamma,
                     const double* gasR, const UpdateLaneReference& out) {
    for (std::size_t i = 0; i < n; ++i) {
        MeshUpdateState s{};
        s.temperature = temperature[i];
        s.gas.gamma = gamma[i];
        s.gas.gasR = gasR[i];
        try {
            meshReference(s, x4[4 * i], x4[4 * i + 1], x4[4 * i + 2], x4[4 * i + 3]);
            out.xMean[i] = s.xMean;
            out.tRef[i] = s.ref.tRef;
            out.aRef[i] = s.ref.aRef;
            out.rhoRef[i] = s.ref.rhoRef;
        } catch (...) {
            out.xMean[i] = std::numeric_limits<double>::quiet_NaN();
        }
    }
}

using BalanceFunction = decltype(&scalarBalances);
using ReferenceFunction = decltype(&scalarReference);

struct Lanes {
    BalanceFunction balances;
    ReferenceFunction reference;
};

// By PowerKernel: scalar, avx2, avx512 (a width this build lacks: the scalar pieces).
const Lanes& lanesOf(PowerKernel kernel) {
    static const Lanes lanes[] = {
        {scalarBalances, scalarReference},
#if HWY_TARGETS & HWY_AVX2
        {update_lanes::N_AVX2::balanceLanes, update_lanes::N_AVX2::referenceLanes},
#else
        {scalarBalances, scalarReference},
#endif
#if HWY_TARGETS & HWY_AVX3
        {update_lanes::N_AVX3::balanceLanes, update_lanes::N_AVX3::referenceLanes},
#else
        {scalarBalances, scalarReference},
#endif
    };
    return lanes[static_cast<int>(kernel)];
}

} // namespace

void meshBalanceLanes(std::size_t n, const UpdateLaneMeshes& m, const UpdateLaneBounds& b,
                      const UpdateLaneBalances& out) {
    lanesOf(powerKernel()).balances(n, m, b, out);
}

void meshReferenceLanes(std::size_t n, const double* x4, const double* temperature, const double* gamma,
                        const double* gasR, const UpdateLaneReference& out) {
    lanesOf(powerKernel()).reference(n, x4, temperature, gamma, gasR, out);
}

#endif  // HWY_ONCE
