// The lanes of transport_lanes.h, written once over Highway's portable
// vectors and compiled for AVX2 and AVX-512 as friction_lanes.cpp is; the
// width follows powerKernel(), the scalar kernel runs the scalar transport.
#ifndef HWY_DISABLED_TARGETS
#define HWY_DISABLED_TARGETS (HWY_SSSE3 | HWY_SSE4)
#endif

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "duct/transport_lanes.cpp"
#include <hwy/foreach_target.h>  // re-includes this file per target

#include <hwy/highway.h>

#include "duct/lane_memory-inl.h"

#ifndef CONDOTTO_TRANSPORT_LANES_ONCE
#define CONDOTTO_TRANSPORT_LANES_ONCE

#include <cstddef>
#include <limits>

#include "duct/transport_lanes.h"
#include "numeric/power_batch.h"

#endif

#if HWY_TARGET != HWY_SCALAR
HWY_BEFORE_NAMESPACE();
namespace transport_lanes {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using D = hn::ScalableTag<double>;
using lane_memory::HWY_NAMESPACE::load;
using lane_memory::HWY_NAMESPACE::store;
using M = hn::Mask<D>;


void transportLanes(std::size_t n, const TransportLaneMeshes& m, double dx, double dt, double* outA, double* outB,
                    double* outTravel) {
    const D d;
    const auto zero = hn::Zero(d);
    const auto one = hn::Set(d, 1.0);
    const auto vDt = hn::Set(d, dt);
    const auto vDx = hn::Set(d, dx);
    const auto unused = hn::Set(d, 1e100);  // the stand-in of a quotient whose divisor is 0
    const auto nan = hn::Set(d, std::numeric_limits<double>::quiet_NaN());
    const auto finite = [&](hn::Vec<D> x) { return hn::Eq(hn::Sub(x, x), zero); };
    // q = x/y as quot(x, y) gives it; bad where quot would raise.
    const auto quotient = [&](hn::Vec<D> x, hn::Vec<D> y, M& bad) {
        const auto q = hn::Div(x, y);
        bad = hn::Or(hn::Eq(y, zero), hn::Not(finite(q)));
        return q;
    };
    for (std::size_t i = 0; i < n; i += hn::Lanes(d)) {
        const auto xRin = load(d, m.xRin, i, n);
        const auto xRout = load(d, m.xRout, i, n);
        const auto xLin = load(d, m.xLin, i, n);
        const auto xLout = load(d, m.xLout, i, n);
        const auto aRef = load(d, m.aRef, i, n);
        const auto g4 = load(d, m.g4, i, n);
        const auto g5 = load(d, m.g5, i, n);
        const auto g6 = load(d, m.g6, i, n);

        // a = aRef (XRin + XLin - 1),  u = g5 aRef (XRin - XLin),
        // waveTravel = max((a + u) dt, (a - u) dt)
        const auto xSum = hn::Sub(hn::Add(xRin, xLin), one);
        const auto sound = hn::Mul(aRef, xSum);
        const auto dIn = hn::Sub(xRin, xLin);
        const auto u = hn::Mul(hn::Mul(g5, aRef), dIn);
        const auto forward = hn::Mul(hn::Add(sound, u), vDt);
        const auto backward = hn::Mul(hn::Sub(sound, u), vDt);
        const auto travel = hn::IfThenElse(hn::Gt(backward, forward), backward, forward);
        M bad = hn::Not(finite(travel));
        // The two warnings: dx not above waveTravel; |g5 (XRin - XLin)/(XRin + XLin - 1)| >= 1.
        bad = hn::Or(bad, hn::Not(hn::Gt(vDx, travel)));
        M fault;
        const auto mach = quotient(hn::Mul(g5, dIn), xSum, fault);
        bad = hn::Or(bad, hn::Or(fault, hn::Ge(hn::Abs(mach), one)));
        // k = aRef dt/dx
        const auto k = quotient(hn::Mul(aRef, vDt), vDx, fault);
        bad = hn::Or(bad, fault);

        // gR = k (XRout - XRin),  gL = k (XLout - XLin) (0 where XLout = XLin),
        // hR = XRout/gR,  hL = XLout/gL (the stand-in where the g is 0)
        const M rightUnchanged = hn::Eq(xRin, xRout);
        const M leftUnchanged = hn::Eq(xLin, xLout);
        const auto gR = hn::Mul(k, hn::Sub(xRout, xRin));
        const auto gL = hn::IfThenElseZero(hn::Not(leftUnchanged), hn::Mul(k, hn::Sub(xLout, xLin)));
        const M gR0 = hn::Eq(gR, zero), gL0 = hn::Eq(gL, zero);
        auto hR = quotient(xRout, gR, fault);
        bad = hn::Or(bad, hn::AndNot(gR0, fault));
        hR = hn::IfThenElse(gR0, unused, hR);
        auto hL = quotient(xLout, gL, fault);
        bad = hn::Or(bad, hn::AndNot(gL0, fault));
        hL = hn::IfThenElse(gL0, unused, hL);

        // 1/gR, 1/gL, faulting where the case that takes them meets 0.
        M badInvR, badInvL;
        const auto invR = quotient(one, gR, badInvR);
        const auto invL = quotient(one, gL, badInvL);

        // Right unchanged:  A = XRin,  B = (1 + hL + g4 A)/(1/gL + g6)
        M badRight;
        const auto bRight = quotient(hn::Add(hn::Add(one, hL), hn::Mul(g4, xRin)), hn::Add(invL, g6), badRight);
        badRight = hn::Or(badRight, badInvL);
        // Left unchanged:  B = XLin,  A = (1 + hR + g4 B)/(1/gR + g6)
        M badLeft;
        const auto aLeft = quotient(hn::Add(hn::Add(one, hR), hn::Mul(g4, xLin)), hn::Add(invR, g6), badLeft);
        badLeft = hn::Or(badLeft, badInvR);
        // Coupled:  P = (1/gR + g6)/g4,  Q = (1/gL + g6)/g4,  D = g4 (P Q - 1),
        //   A = (1 + hL + Q + Q hR)/D,  B = (1 + hR + P + P hL)/D
        M badP, badQ, badA, badB;
        const auto p = quotient(hn::Add(invR, g6), g4, badP);
        const auto q = quotient(hn::Add(invL, g6), g4, badQ);
        const auto den = hn::Mul(g4, hn::Sub(hn::Mul(p, q), one));
        const auto aBoth = quotient(hn::Add(hn::Add(hn::Add(one, hL), q), hn::Mul(q, hR)), den, badA);
        const auto bBoth = quotient(hn::Add(hn::Add(hn::Add(one, hR), p), hn::Mul(p, hL)), den, badB);
        const M badCoupled = hn::Or(hn::Or(hn::Or(badInvR, badInvL), hn::Or(badP, badQ)), hn::Or(badA, badB));

        // The lane's own case.
        const M both = hn::And(rightUnchanged, leftUnchanged);
        const M onlyRight = hn::AndNot(leftUnchanged, rightUnchanged);
        const M onlyLeft = hn::AndNot(rightUnchanged, leftUnchanged);
        auto a = hn::IfThenElse(rightUnchanged, xRin, hn::IfThenElse(leftUnchanged, aLeft, aBoth));
        auto b = hn::IfThenElse(leftUnchanged, xLin, hn::IfThenElse(rightUnchanged, bRight, bBoth));
        a = hn::IfThenElse(both, xRout, a);
        const M coupled = hn::Not(hn::Or(rightUnchanged, leftUnchanged));
        bad = hn::Or(bad, hn::And(onlyRight, badRight));
        bad = hn::Or(bad, hn::And(onlyLeft, badLeft));
        bad = hn::Or(bad, hn::And(coupled, badCoupled));
        bad = hn::Or(bad, hn::Or(hn::Not(finite(a)), hn::Not(finite(b))));
        store(d, hn::IfThenElse(bad, nan, a), outA, i, n);
        store(d, b, outB, i, n);
        store(d, travel, outTravel, i, n);
    }
}

} // namespace HWY_NAMESPACE
} // namespace transport_lanes
HWY_AFTER_NAMESPACE();
#endif  // HWY_TARGET != HWY_SCALAR

#if HWY_ONCE

#include "duct/condotto.h"
#include "duct/warning.h"
#include "duct/wave_transport.h"

namespace {

// Counts the warnings of the scalar transport of a lane.
class LaneWarnings final : public WarningSink {
public:
    int count = 0;
    void warn(WarningKind, const Tmesh*) override { ++count; }
};

// The scalar transport itself, lane by lane, with amplitude ratios that
// hold for the lane's mesh; a lane that warns or fails gets NaN as A.
void scalarTransport(std::size_t n, const TransportLaneMeshes& m, double dx, double dt, double* outA, double* outB,
                     double* outTravel) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (std::size_t i = 0; i < n; ++i) {
        Tmesh mesh{};
        mesh.aRef = m.aRef[i];
        mesh.g4 = m.g4[i];
        mesh.g5 = m.g5[i];
        mesh.g6 = m.g6[i];
        mesh.g7 = 7.0;
        mesh.waveTravel = nan;
        const WaveAmplitudes amplitudes{7.0, 0.0, 0.0, 0.0, 0.0, m.xRin[i], m.xRout[i], m.xLout[i], m.xLin[i]};
        LaneWarnings warnings;
        WarningScope scope(&warnings);
        double a = nan, b = nan;
        waveTransport(mesh, dx, dt, a, b, amplitudes);
        outA[i] = warnings.count == 0 ? a : nan;
        outB[i] = b;
        outTravel[i] = mesh.waveTravel;
    }
}

using TransportFunction = decltype(&scalarTransport);

// By PowerKernel: scalar, avx2, avx512 (a width this build lacks: the scalar transport).
TransportFunction transportOf(PowerKernel kernel) {
    static const TransportFunction lanes[] = {
        scalarTransport,
#if HWY_TARGETS & HWY_AVX2
        transport_lanes::N_AVX2::transportLanes,
#else
        scalarTransport,
#endif
#if HWY_TARGETS & HWY_AVX3
        transport_lanes::N_AVX3::transportLanes,
#else
        scalarTransport,
#endif
    };
    return lanes[static_cast<int>(kernel)];
}

} // namespace

void waveTransportLanes(std::size_t n, const TransportLaneMeshes& m, double dx, double dt, double* a, double* b,
                        double* travel) {
    transportOf(powerKernel())(n, m, dx, dt, a, b, travel);
}

#endif  // HWY_ONCE
