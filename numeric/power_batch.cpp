// The batch kernels of power_batch.h, written once over Highway's portable
// vectors and compiled by Highway for each vector width kept: AVX2 (4 lanes)
// and AVX-512 (8 lanes; F, VL, DQ, BW). Highway re-includes this file once
// per target (foreach_target.h); the code inside HWY_NAMESPACE is that one
// source, the rest (the scalar loop, the choice of the kernel) is compiled
// once. Below AVX2 the scalar loop runs (the 128-bit targets are not
// built: a 2-lane kernel would need a name of its own for CONDOTTO_KERNEL).
//
// Every operation of the scalar power (fast_exp_log.h: powLogOfBits,
// powOfLog, scaleNear) appears here once, in the same order, as one plain
// vector add, subtract, multiply, compare, bit operation or table look-up
// (a gather, or whole table rows loaded and transposed), so every lane
// rounds exactly as the scalar code does. Highway's targets allow FMA, but
// the kernels call Mul and Add, never MulAdd, and the project builds with
// -ffp-contract=off, so the compiler contracts nothing (the AVX2 and AVX-512
// code holds no vfmadd).
//
// Per lane, as in powLogOfBits and powOfLog:
//   x = 2^k z,  i = interval of z,  r = (z - c_i) invcS_i,
//   hi = 128 k + khi_i,  lo = poly(r) + klo_i                (ln x 128/ln2)
//   y = yh + yl,  s = yh hi + y r,  e = rounding of s,
//   kd = round(s),  r' = ((s - kd) + (e + yl hi)) + y lo,
//   x^y = scale + scale (tail_j + poly(r')),  scale = 2^(kd/128) from the table.

// The widths kept: the 128-bit x86 targets are not compiled.
#ifndef HWY_DISABLED_TARGETS
#define HWY_DISABLED_TARGETS (HWY_SSSE3 | HWY_SSE4)
#endif

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "numeric/power_batch.cpp"
#include <hwy/foreach_target.h>  // re-includes this file per target

#include <hwy/highway.h>

#ifndef CONDOTTO_POWER_BATCH_ONCE
#define CONDOTTO_POWER_BATCH_ONCE

#include <cstddef>
#include <cstdint>
#include <limits>

#include "numeric/checked_math.h"
#include "numeric/power_batch.h"

namespace power_lanes {

// power(x, y) for a lane outside the vector path; NaN (and one more fault)
// when it raises.
[[gnu::noinline]] inline double scalarLane(double x, double y, std::size_t& faults) {
    try {
        return power(x, y);
    } catch (...) {
        ++faults;
        return std::numeric_limits<double>::quiet_NaN();
    }
}

// Stores the lanes of v whose bit is set in covered and hands the others of
// the first `lanes` to the scalar power.
[[gnu::noinline]] inline void finish(double* r, const double* x, const double* y, const double* v,
                                     unsigned covered, std::size_t lanes, std::size_t& faults) {
    for (std::size_t l = 0; l < lanes; ++l) r[l] = (covered >> l) & 1u ? v[l] : scalarLane(x[l], y[l], faults);
}

inline constexpr std::uint64_t kAbs = 0x7fffffffffffffff;
inline constexpr std::uint64_t kExpField = std::uint64_t{0xfff} << 52;
inline constexpr std::uint64_t kMinNormal = 0x0010000000000000;
inline constexpr std::uint64_t kNormalSpan = 0x7fe0000000000000;
inline constexpr std::uint64_t kInfBits = 0x7ff0000000000000;
// The 12 top bits t of a word, xor 2^11 and with 2^52's exponent: the double
// 2^52 + 2^11 + k, k = t as a signed 12-bit number (exact).
inline constexpr std::uint64_t kSignedTwelveBits = 0x4330000000000800;
inline constexpr double kSignedTwelveOffset = 0x1p52 + 2048.0;

// The table of the exponential as words: tail and bits of entry j at 2j and
// 2j + 1 (gather indices count words).
static_assert(sizeof(fast_exp_log::ExpScale) == 2 * sizeof(double));
static_assert(sizeof(fast_exp_log::PowLogEntry) == 4 * sizeof(double));
inline const double* expTails() { return &fast_exp_log::kExpScale[0].tail; }
inline const std::uint64_t* expBits() { return &fast_exp_log::kExpScale[0].bits; }

} // namespace power_lanes

#endif  // CONDOTTO_POWER_BATCH_ONCE

// ------------------------------------------------ one source, every width --

// (Not for Highway's one-lane fallback, which lacks the block operations and
// is never called.)
#if HWY_TARGET != HWY_SCALAR
HWY_BEFORE_NAMESPACE();
namespace power_lanes {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using D = hn::ScalableTag<double>;
using DU = hn::RebindToUnsigned<D>;
using DI = hn::RebindToSigned<D>;
using V = hn::Vec<D>;
using VU = hn::Vec<DU>;
using M = hn::Mask<D>;
constexpr unsigned kAllLanes = (1u << hn::MaxLanes(D())) - 1u;

struct Log {
    V hi, r, lo;
    M ok;  // a positive normal base other than 1
};

// Block b (two doubles) of the result: the words at row[2b] + offset. With
// the rows of the logarithm's table, the blocks of rows 0, 2, 4, ... and of
// rows 1, 3, 5, ... interleave into whole columns (as LoadInterleaved4 does
// with consecutive rows).
template <class DB>
HWY_INLINE hn::Vec<DB> rowBlocks(DB db, const double* const* row, std::size_t offset) {
    constexpr std::size_t n = hn::MaxLanes(DB());
    if constexpr (n <= 2) {
        return hn::LoadU(db, row[0] + offset);
    } else {
        const hn::Half<DB> dh;
        return hn::Combine(db, rowBlocks(dh, row + n / 2, offset), rowBlocks(dh, row, offset));
    }
}

HWY_INLINE Log logLanes(V x) {
    using namespace fast_exp_log;
    const D d;
    const DU du;
    const VU ix = hn::BitCast(du, x);
    const M positive = hn::RebindMask(d, hn::Lt(hn::Sub(ix, hn::Set(du, kMinNormal)), hn::Set(du, kNormalSpan)));
    const M notOne = hn::Ne(x, hn::Set(d, 1.0));
    // reduce: tmp = ix - offset, z = x 2^-k, k = tmp >> 52 (arithmetic), i = (tmp >> 45) mod 128
    const VU tmp = hn::Sub(ix, hn::Set(du, kLogOffset));
    const V z = hn::BitCast(d, hn::Sub(ix, hn::And(tmp, hn::Set(du, kExpField))));
    const V k = hn::Sub(hn::BitCast(d, hn::Xor(hn::ShiftRight<52>(tmp), hn::Set(du, kSignedTwelveBits))),
                        hn::Set(d, kSignedTwelveOffset));
    const V k128 = hn::Mul(k, hn::Set(d, 128.0));
    // The table rows {invcS, c, khi, klo}, loaded whole (two blocks each) and
    // transposed: cheaper than four gathers.
    constexpr std::size_t n = hn::MaxLanes(D());
    HWY_ALIGN std::uint64_t index[n];
    hn::Store(hn::And(hn::ShiftRight<45>(tmp), hn::Set(du, 127)), du, index);
    const double* row[n];
    for (std::size_t l = 0; l < n; ++l) row[l] = &kPowLogTable[index[l]].invcS;
    const V evenRows01 = rowBlocks(d, row, 0), evenRows23 = rowBlocks(d, row, 2);
    const V oddRows01 = rowBlocks(d, row + 1, 0), oddRows23 = rowBlocks(d, row + 1, 2);
    const V invcS = hn::InterleaveLower(d, evenRows01, oddRows01);
    const V c = hn::InterleaveUpper(d, evenRows01, oddRows01);
    const V khi = hn::InterleaveLower(d, evenRows23, oddRows23);
    const V klo = hn::InterleaveUpper(d, evenRows23, oddRows23);
    // r = (z - c) invcS;  poly = r2 (B0 + r B1) + r4 ((B2 + r B3) + r2 B4)
    const V r = hn::Mul(hn::Sub(z, c), invcS);
    const V r2 = hn::Mul(r, r);
    const V r4 = hn::Mul(r2, r2);
    const double* B = kPowLogPoly;
    const V t01 = hn::Mul(r2, hn::Add(hn::Set(d, B[0]), hn::Mul(r, hn::Set(d, B[1]))));
    const V t23 = hn::Add(hn::Set(d, B[2]), hn::Mul(r, hn::Set(d, B[3])));
    const V t234 = hn::Mul(r4, hn::Add(t23, hn::Mul(r2, hn::Set(d, B[4]))));
    const V poly = hn::Add(t01, t234);
    return {hn::Add(k128, khi), r, hn::Add(poly, klo), hn::And(positive, notOne)};
}

// The bits of the mask (lane l in bit l).
HWY_INLINE unsigned maskBits(M m) {
    std::uint8_t bits[8] = {};
    hn::StoreMaskBits(D(), m, bits);
    return bits[0];
}

// x^y, with the lanes it covers in the bits of covered: those of the vector
// path and those where the power is 1 (y = 0, or x = 1 with a finite y). The
// bits are taken at once, so that no mask stays live across a second call.
HWY_INLINE V expLanes(V x, V y, const Log& l, unsigned& covered) {
    using namespace fast_exp_log;
    const D d;
    const DU du;
    const DI di;
    const VU iy = hn::BitCast(du, y);
    const hn::Vec<DI> ay = hn::BitCast(di, hn::And(iy, hn::Set(du, kAbs)));  // >= 0: signed compares
    const M large = hn::RebindMask(d, hn::Gt(ay, hn::Set(di, static_cast<std::int64_t>(kPowLargeExponentBits))));
    const M yFinite = hn::RebindMask(d, hn::Lt(ay, hn::Set(di, static_cast<std::int64_t>(kInfBits))));
    const M nonIntegral = hn::Ne(hn::Trunc(y), y);
    const M yZero = hn::Eq(y, hn::Zero(d));
    const M xOne = hn::Eq(x, hn::Set(d, 1.0));

    const V yh = hn::BitCast(d, hn::And(iy, hn::Set(du, kHigh27)));
    const V yl = hn::Sub(y, yh);
    const V p1 = hn::Mul(yh, l.hi), p2 = hn::Mul(yl, l.hi);
    const V p3 = hn::Mul(y, l.r), p4 = hn::Mul(y, l.lo);
    const V s = hn::Add(p1, p3);
    const V e = hn::Add(hn::Sub(p1, s), p3);
    const V shift = hn::Set(d, kShift);
    const V kd0 = hn::Add(s, shift);
    const V kd = hn::Sub(kd0, shift);
    const V r = hn::Add(hn::Add(hn::Sub(s, kd), hn::Add(e, p2)), p4);
    const M inRange = hn::Le(hn::Abs(s), hn::Set(d, kPowFastLimit));
    // powExpPoly: r (D0 + r D1) + (r2 r) ((D2 + r D3) + r2 D4)
    const double* C = kPowExpPoly;
    const V r2 = hn::Mul(r, r);
    const V q01 = hn::Mul(r, hn::Add(hn::Set(d, C[0]), hn::Mul(r, hn::Set(d, C[1]))));
    const V q23 = hn::Add(hn::Set(d, C[2]), hn::Mul(r, hn::Set(d, C[3])));
    const V q234 = hn::Mul(hn::Mul(r2, r), hn::Add(q23, hn::Mul(r2, hn::Set(d, C[4]))));
    const V q = hn::Add(q01, q234);
    // scaleNear: scale = 2^(k/128) from the bits of the table and k << 45; scale + scale (tail + q)
    const VU ki = hn::BitCast(du, kd0);
    const hn::Vec<DI> j = hn::BitCast(di, hn::ShiftLeft<1>(hn::And(ki, hn::Set(du, 127))));
    const V tail = hn::GatherIndex(d, expTails(), j);
    const VU bits = hn::GatherIndex(du, expBits(), j);
    const V scale = hn::BitCast(d, hn::Add(bits, hn::ShiftLeft<45>(ki)));
    const V result = hn::Add(scale, hn::Mul(scale, hn::Add(tail, q)));

    const M ok = hn::AndNot(large, hn::And(hn::And(l.ok, nonIntegral), inRange));
    const M one = hn::Or(yZero, hn::And(xOne, yFinite));
    covered = maskBits(hn::Or(ok, one));
    return hn::IfThenElse(one, hn::Set(d, 1.0), result);
}

// Up to a vector of lanes from p; the lanes past `lanes` read as pad.
HWY_INLINE V loadLanes(const double* p, std::size_t lanes, double pad) {
    const D d;
    if (lanes == hn::Lanes(d)) return hn::LoadU(d, p);
    const M load = hn::FirstN(d, lanes);
    return hn::IfThenElse(load, hn::MaskedLoad(load, d, p), hn::Set(d, pad));
}

HWY_INLINE void storeLanes(V v, double* p, std::size_t lanes) {
    const D d;
    if (lanes == hn::Lanes(d))
        hn::StoreU(v, d, p);
    else
        hn::BlendedStore(v, hn::FirstN(d, lanes), d, p);
}

// The lanes of this target's vectors.
std::size_t laneCount() { return hn::Lanes(D()); }

std::size_t batch(const double* x, const double* y, double* r, std::size_t n) {
    const D d;
    constexpr std::size_t N = hn::MaxLanes(D());
    std::size_t faults = 0;
    for (std::size_t i = 0; i < n; i += N) {
        const std::size_t lanes = n - i < N ? n - i : N;
        // Lanes past n read as x = 1, y = 0 (covered, not stored).
        const V xv = loadLanes(x + i, lanes, 1.0);
        const V yv = loadLanes(y + i, lanes, 0.0);
        unsigned covered;
        const V v = expLanes(xv, yv, logLanes(xv), covered);
        if (covered == kAllLanes) [[likely]] {
            storeLanes(v, r + i, lanes);
        } else {
            HWY_ALIGN double tmp[N];
            hn::Store(v, d, tmp);
            finish(r + i, x + i, y + i, tmp, covered, lanes, faults);
        }
    }
    return faults;
}

std::size_t pairBatch(const double* x, const double* y1, const double* y2, double* r1, double* r2,
                      std::size_t n) {
    const D d;
    constexpr std::size_t N = hn::MaxLanes(D());
    std::size_t faults = 0;
    for (std::size_t i = 0; i < n; i += N) {
        const std::size_t lanes = n - i < N ? n - i : N;
        const V xv = loadLanes(x + i, lanes, 1.0);
        const V y1v = loadLanes(y1 + i, lanes, 0.0);
        const V y2v = loadLanes(y2 + i, lanes, 0.0);
        const Log l = logLanes(xv);
        unsigned covered1, covered2;
        const V v1 = expLanes(xv, y1v, l, covered1);
        const V v2 = expLanes(xv, y2v, l, covered2);
        if ((covered1 & covered2) == kAllLanes) [[likely]] {
            storeLanes(v1, r1 + i, lanes);
            storeLanes(v2, r2 + i, lanes);
        } else {
            HWY_ALIGN double tmp[N];
            hn::Store(v1, d, tmp);
            finish(r1 + i, x + i, y1 + i, tmp, covered1, lanes, faults);
            hn::Store(v2, d, tmp);
            finish(r2 + i, x + i, y2 + i, tmp, covered2, lanes, faults);
        }
    }
    return faults;
}

} // namespace HWY_NAMESPACE
} // namespace power_lanes
HWY_AFTER_NAMESPACE();
#endif  // HWY_TARGET != HWY_SCALAR

// ------------------------------------------- compiled once: the dispatch --

#if HWY_ONCE

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

#if HWY_ARCH_X86
#include <cpuid.h>
#endif

namespace {

using namespace power_lanes;

// The kernels' targets that this CPU and its operating system support, as
// the bits HWY_AVX2 and HWY_AVX3: every extension each kernel is compiled
// for (Highway's HWY_TARGET_STR_AVX2: SSE2 to SSE4.2, PCLMUL, AES, AVX,
// AVX2, BMI1, BMI2, FMA, F16C; HWY_TARGET_STR_AVX3 adds AVX-512 F, VL, DQ and
// BW) and the register state the system saves (XCR0: XMM and YMM; opmask
// and ZMM besides). Read here, not through Highway's library: loading that
// library measures its timer, some milliseconds in every process.
std::int64_t supportedTargets() {
#if HWY_ARCH_X86
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return 0;
    const unsigned sse4 = bit_SSSE3 | bit_SSE4_1 | bit_SSE4_2 | bit_PCLMUL | bit_AES;
    const unsigned avx = bit_OSXSAVE | bit_AVX | bit_FMA | bit_F16C;
    if ((d & bit_SSE2) == 0 || (c & (sse4 | avx)) != (sse4 | avx)) return 0;
    unsigned xcr0 = 0, xcr0High = 0;
    __asm__("xgetbv" : "=a"(xcr0), "=d"(xcr0High) : "c"(0));
    if ((xcr0 & 0x6u) != 0x6u) return 0;  // XMM and YMM state
    if (__get_cpuid_max(0, nullptr) < 7) return 0;
    __cpuid_count(7, 0, a, b, c, d);
    const unsigned avx2 = bit_AVX2 | bit_BMI | bit_BMI2;
    if ((b & avx2) != avx2) return 0;
    std::int64_t targets = HWY_AVX2;
    const unsigned avx3 = bit_AVX512F | bit_AVX512VL | bit_AVX512DQ | bit_AVX512BW;
    if ((b & avx3) == avx3 && (xcr0 & 0xe6u) == 0xe6u) targets |= HWY_AVX3;  // opmask, ZMM 0-15 and 16-31
    return targets;
#else
    return 0;
#endif
}

std::size_t scalarBatch(const double* x, const double* y, double* r, std::size_t n) {
    std::size_t faults = 0;
    for (std::size_t i = 0; i < n; ++i) r[i] = scalarLane(x[i], y[i], faults);
    return faults;
}

std::size_t scalarPairBatch(const double* x, const double* y1, const double* y2, double* r1, double* r2,
                            std::size_t n) {
    std::size_t faults = 0;
    for (std::size_t i = 0; i < n; ++i) {
        r1[i] = scalarLane(x[i], y1[i], faults);
        r2[i] = scalarLane(x[i], y2[i], faults);
    }
    return faults;
}

using BatchFunction = std::size_t (*)(const double*, const double*, double*, std::size_t);
using PairBatchFunction = std::size_t (*)(const double*, const double*, const double*, double*, double*,
                                          std::size_t);

std::size_t oneLane() { return 1; }

struct Kernel {
    std::int64_t target;  // Highway's target bit; 0: the scalar loop
    std::size_t (*lanes)();
    BatchFunction batch;
    PairBatchFunction pairBatch;
};

// By PowerKernel: scalar, avx2, avx512. A width this build has no code for
// has the target -1, which no CPU supports.
const Kernel& kernelOf(PowerKernel kernel) {
    static const Kernel kernels[] = {
        {0, oneLane, scalarBatch, scalarPairBatch},
#if HWY_TARGETS & HWY_AVX2
        {HWY_AVX2, N_AVX2::laneCount, N_AVX2::batch, N_AVX2::pairBatch},
#else
        {-1, oneLane, scalarBatch, scalarPairBatch},
#endif
#if HWY_TARGETS & HWY_AVX3
        {HWY_AVX3, N_AVX3::laneCount, N_AVX3::batch, N_AVX3::pairBatch},
#else
        {-1, oneLane, scalarBatch, scalarPairBatch},
#endif
    };
    return kernels[static_cast<int>(kernel)];
}

PowerKernel kernelOfName(const char* name, PowerKernel fallback) {
    if (!name) return fallback;
    const std::string s = name;
    if (s == "scalar") return PowerKernel::scalar;
    if (s == "avx2") return PowerKernel::avx2;
    if (s == "avx512") return PowerKernel::avx512;
    return fallback;
}

// The best available kernel not above k.
PowerKernel availableAtMost(PowerKernel k) {
    while (k != PowerKernel::scalar && !powerKernelAvailable(k)) k = static_cast<PowerKernel>(static_cast<int>(k) - 1);
    return k;
}

// -1: none set by setPowerKernel.
std::atomic<int> selectedKernel{-1};

PowerKernel environmentKernel() {
    static const PowerKernel k = availableAtMost(kernelOfName(std::getenv("CONDOTTO_KERNEL"), bestPowerKernel()));
    return k;
}

} // namespace

const char* powerKernelName(PowerKernel kernel) {
    switch (kernel) {
    case PowerKernel::avx2: return "avx2";
    case PowerKernel::avx512: return "avx512";
    case PowerKernel::scalar: break;
    }
    return "scalar";
}

bool powerKernelAvailable(PowerKernel kernel) {
    const std::int64_t target = kernelOf(kernel).target;
    if (target == 0) return true;
    if (target < 0) return false;
    // The CPU's and the operating system's support (AVX2 with FMA, BMI2 and
    // F16C; AVX-512 F, VL, DQ and BW).
    static const std::int64_t supported = supportedTargets();
    return (supported & target) != 0;
}

std::size_t powerKernelLanes(PowerKernel kernel) { return kernelOf(kernel).lanes(); }

PowerKernel bestPowerKernel() { return availableAtMost(PowerKernel::avx512); }

PowerKernel powerKernel() {
    const int k = selectedKernel.load(std::memory_order_relaxed);
    return k >= 0 ? static_cast<PowerKernel>(k) : environmentKernel();
}

bool setPowerKernel(PowerKernel kernel) {
    if (!powerKernelAvailable(kernel)) return false;
    selectedKernel.store(static_cast<int>(kernel), std::memory_order_relaxed);
    return true;
}

const char* cpuName() {
    static const std::string name = [] {
#if HWY_ARCH_X86
        unsigned regs[12] = {};
        if (__get_cpuid_max(0x80000000u, nullptr) >= 0x80000004u) {
            for (unsigned leaf = 0; leaf < 3; ++leaf)
                __get_cpuid(0x80000002u + leaf, &regs[4 * leaf], &regs[4 * leaf + 1], &regs[4 * leaf + 2],
                            &regs[4 * leaf + 3]);
            char brand[49] = {};
            std::memcpy(brand, regs, 48);
            std::string s = brand;
            const auto first = s.find_first_not_of(' ');
            return first == std::string::npos ? std::string("unknown") : s.substr(first);
        }
#endif
        return std::string("unknown");
    }();
    return name.c_str();
}

std::size_t powerBatchWith(PowerKernel kernel, const double* x, const double* y, double* r, std::size_t n) {
    return kernelOf(kernel).batch(x, y, r, n);
}

std::size_t powerPairBatchWith(PowerKernel kernel, const double* x, const double* y1, const double* y2,
                               double* r1, double* r2, std::size_t n) {
    return kernelOf(kernel).pairBatch(x, y1, y2, r1, r2, n);
}

std::size_t powerBatch(const double* x, const double* y, double* r, std::size_t n) {
    return powerBatchWith(powerKernel(), x, y, r, n);
}

std::size_t powerPairBatch(const double* x, const double* y1, const double* y2, double* r1, double* r2,
                           std::size_t n) {
    return powerPairBatchWith(powerKernel(), x, y1, y2, r1, r2, n);
}

#endif  // HWY_ONCE
