// The lanes of boundary_lanes.h, written once over Highway's portable
// vectors and compiled for AVX2 and AVX-512 as friction_lanes.cpp is; the
// width follows powerKernel(), the scalar kernel runs the scalar pieces.
#ifndef HWY_DISABLED_TARGETS
#define HWY_DISABLED_TARGETS (HWY_SSSE3 | HWY_SSE4)
#endif

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "duct/boundary_lanes.cpp"
#include <hwy/foreach_target.h>  // re-includes this file per target

#include <hwy/highway.h>

#ifndef CONDOTTO_BOUNDARY_LANES_ONCE
#define CONDOTTO_BOUNDARY_LANES_ONCE

#include <cmath>
#include <cstddef>
#include <limits>

#include "duct/boundary_lanes.h"
#include "numeric/power_batch.h"

#endif

#if HWY_TARGET != HWY_SCALAR
HWY_BEFORE_NAMESPACE();
namespace boundary_lanes {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using D = hn::ScalableTag<double>;

void waveLanes(std::size_t n, const double* xi, const double* r, const double* g5, double* xrU, double* xrD) {
    const D d;
    const std::size_t N = hn::Lanes(d);
    const auto one = hn::Set(d, 1.0);
    const auto two = hn::Set(d, 2.0);
    const auto zero = hn::Zero(d);
    const auto nan = hn::Set(d, std::numeric_limits<double>::quiet_NaN());
    const auto finite = [&](auto x) { return hn::Eq(hn::Sub(x, x), zero); };
    HWY_ALIGN double tmp[5][hn::MaxLanes(D())];
    for (std::size_t i = 0; i < n; i += N) {
        const bool whole = i + N <= n;
        hn::Vec<D> xiU, xiD, vr, vg5;
        if (whole) {
            hn::LoadInterleaved2(d, xi + 2 * i, xiU, xiD);
            vr = hn::LoadU(d, r + i);
            vg5 = hn::LoadU(d, g5 + i);
        } else {
            for (std::size_t k = 0; k < N; ++k) {
                const bool in = i + k < n;
                tmp[0][k] = in ? xi[2 * (i + k)] : 1.0;
                tmp[1][k] = in ? xi[2 * (i + k) + 1] : 1.0;
                tmp[2][k] = in ? r[i + k] : 1.0;
                tmp[3][k] = in ? g5[i + k] : 1.0;
            }
            xiU = hn::Load(d, tmp[0]);
            xiD = hn::Load(d, tmp[1]);
            vr = hn::Load(d, tmp[2]);
            vg5 = hn::Load(d, tmp[3]);
        }
        // Xr[U] = ((1 - r) Xi[U] + 2 r Xi[D])/(1 + r),  Xr[D] = (2 Xi[U] - (1 - r) Xi[D])/(1 + r)
        const auto oneMinusR = hn::Sub(one, vr);
        const auto onePlusR = hn::Add(one, vr);
        const auto u = hn::Div(hn::Add(hn::Mul(oneMinusR, xiU), hn::Mul(hn::Mul(two, vr), xiD)), onePlusR);
        const auto v = hn::Div(hn::Sub(hn::Mul(two, xiU), hn::Mul(oneMinusR, xiD)), onePlusR);
        // M = |g5 (Xi[U] - Xr[U])/(Xi[U] + Xr[U] - 1)|
        const auto den = hn::Sub(hn::Add(xiU, u), one);
        const auto mach = hn::Abs(hn::Div(hn::Mul(vg5, hn::Sub(xiU, u)), den));
        auto bad = hn::Or(hn::Eq(onePlusR, zero), hn::Not(finite(u)));
        bad = hn::Or(bad, hn::Not(finite(v)));
        bad = hn::Or(bad, hn::Or(hn::Eq(den, zero), hn::Not(finite(mach))));
        bad = hn::Or(bad, hn::Gt(mach, one));
        const auto outU = hn::IfThenElse(bad, nan, u);
        if (whole) {
            hn::StoreU(outU, d, xrU + i);
            hn::StoreU(v, d, xrD + i);
        } else {
            hn::Store(outU, d, tmp[0]);
            hn::Store(v, d, tmp[1]);
            for (std::size_t k = 0; i + k < n; ++k) {
                xrU[i + k] = tmp[0][k];
                xrD[i + k] = tmp[1][k];
            }
        }
    }
}

} // namespace HWY_NAMESPACE
} // namespace boundary_lanes
HWY_AFTER_NAMESPACE();
#endif  // HWY_TARGET != HWY_SCALAR

#if HWY_ONCE

#include "duct/mesh_boundary.h"

namespace {

void scalarWaves(std::size_t n, const double* xi, const double* r, const double* g5, double* xrU, double* xrD) {
    for (std::size_t i = 0; i < n; ++i) {
        try {
            const FaceWaves w = reflectedWaves(r[i], xi[2 * i], xi[2 * i + 1]);
            Tmesh m{};
            m.g5 = g5[i];
            xrU[i] = upstreamMach(m, w) > 1.0 ? std::numeric_limits<double>::quiet_NaN() : w.xrU;
            xrD[i] = w.xrD;
        } catch (...) {
            xrU[i] = std::numeric_limits<double>::quiet_NaN();
        }
    }
}

using WaveFunction = decltype(&scalarWaves);

// By PowerKernel: scalar, avx2, avx512 (a width this build lacks: the scalar pieces).
WaveFunction wavesOf(PowerKernel kernel) {
    static const WaveFunction lanes[] = {
        scalarWaves,
#if HWY_TARGETS & HWY_AVX2
        boundary_lanes::N_AVX2::waveLanes,
#else
        scalarWaves,
#endif
#if HWY_TARGETS & HWY_AVX3
        boundary_lanes::N_AVX3::waveLanes,
#else
        scalarWaves,
#endif
    };
    return lanes[static_cast<int>(kernel)];
}

} // namespace

void reflectedWaveLanes(std::size_t n, const double* xi, const double* r, const double* g5, double* xrU,
                        double* xrD) {
    wavesOf(powerKernel())(n, xi, r, g5, xrU, xrD);
}

#endif  // HWY_ONCE
