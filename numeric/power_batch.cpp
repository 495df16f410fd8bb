// The batch kernels of power_batch.h.
//
// Written with the x86 intrinsics and per-function target attributes rather
// than a portable vector library: every operation of the scalar power
// (fast_exp_log.h: powLogOfBits, powOfLog, scaleNear) appears here once, in
// the same order, as one plain vector add, subtract, multiply, compare,
// bit operation or table look-up (a gather, or whole rows loaded and
// transposed), so the lanes round exactly as the scalar
// code does; the target attributes name AVX2 and AVX-512 F/DQ only, never FMA,
// so the compiler has no fused multiply-add to emit, and with
// -ffp-contract=off it contracts nothing. The one integer-to-double
// conversion that AVX2 lacks is made exact by the 2^52 trick.
//
// Per lane, as in powLogOfBits and powOfLog:
//   x = 2^k z,  i = interval of z,  r = (z - c_i) invcS_i,
//   hi = 128 k + khi_i,  lo = poly(r) + klo_i                (ln x 128/ln2)
//   y = yh + yl,  s = yh hi + y r,  e = rounding of s,
//   kd = round(s),  r' = ((s - kd) + (e + yl hi)) + y lo,
//   x^y = scale + scale (tail_j + poly(r')),  scale = 2^(kd/128) from the table.
#include "numeric/power_batch.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "numeric/checked_math.h"

#if defined(__x86_64__) || defined(__i386__)
#define CONDOTTO_X86 1
#include <cpuid.h>
#include <immintrin.h>
// GCC 12 warns inside its own headers about the undefined source vector of
// the gathers and conversions; the lanes it means are never used.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace {

using namespace fast_exp_log;

constexpr double faultedLane = std::numeric_limits<double>::quiet_NaN();

// power(x, y) for a lane outside the vector path; NaN (and one more fault)
// when it raises.
double scalarLane(double x, double y, std::size_t& faults) {
    try {
        return power(x, y);
    } catch (...) {
        ++faults;
        return faultedLane;
    }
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

#ifdef CONDOTTO_X86

// The gathered table, as an array of doubles (gather indices count doubles).
const double* const expScaleBase = &kExpScale[0].tail;    // entries of 2 words: tail, bits
static_assert(sizeof(PowLogEntry) == 4 * sizeof(double));
static_assert(sizeof(ExpScale) == 2 * sizeof(double));

constexpr long long kSign = static_cast<long long>(0x8000000000000000ULL);
constexpr long long kAbs = 0x7fffffffffffffffLL;
constexpr long long kExpField = static_cast<long long>(0xfffULL << 52);
constexpr long long kMinNormal = 0x0010000000000000LL;
constexpr long long kNormalSpan = 0x7fe0000000000000LL;
constexpr long long kInfBits = 0x7ff0000000000000LL;
constexpr long long kTwo52Bits = 0x4330000000000000LL;  // 2^52

// ---------------------------------------------------------------- AVX-512 --

#define CONDOTTO_AVX512 __attribute__((target("avx512f,avx512dq")))

struct Log8 {
    __m512d hi, r, lo;
    __mmask8 ok;  // a positive normal base other than 1
};

// Rows row[k] and row[k + 4] of the power's logarithm table in one register.
CONDOTTO_AVX512 inline __m512d tableRows(const std::uint64_t* row, int k) {
    return _mm512_insertf64x4(_mm512_castpd256_pd512(_mm256_loadu_pd(&kPowLogTable[row[k]].invcS)),
                              _mm256_loadu_pd(&kPowLogTable[row[k + 4]].invcS), 1);
}

CONDOTTO_AVX512 inline Log8 log8(__m512d x) {
    const __m512i ix = _mm512_castpd_si512(x);
    const __mmask8 positive = _mm512_cmplt_epu64_mask(_mm512_sub_epi64(ix, _mm512_set1_epi64(kMinNormal)),
                                                      _mm512_set1_epi64(kNormalSpan));
    const __mmask8 notOne = _mm512_cmp_pd_mask(x, _mm512_set1_pd(1.0), _CMP_NEQ_OQ);
    // reduce: tmp = ix - offset, z = x 2^-k, k = tmp >> 52 (arithmetic), i = (tmp >> 45) mod 128
    const __m512i tmp = _mm512_sub_epi64(ix, _mm512_set1_epi64(static_cast<long long>(kLogOffset)));
    const __m512d z = _mm512_castsi512_pd(_mm512_sub_epi64(ix, _mm512_and_si512(tmp, _mm512_set1_epi64(kExpField))));
    const __m512d k128 = _mm512_mul_pd(_mm512_cvtepi64_pd(_mm512_srai_epi64(tmp, 52)), _mm512_set1_pd(128.0));
    // The 8 table rows {invcS, c, khi, klo}, loaded whole and transposed
    // (cheaper than four gathers): rows k and k + 4 share a register, the
    // unpacks pair the even and the odd columns of rows (0, 1), (2, 3), ...,
    // and one two-source permutation per column puts the rows in order.
    alignas(64) std::uint64_t row[8];
    _mm512_store_si512(row, _mm512_and_si512(_mm512_srli_epi64(tmp, 45), _mm512_set1_epi64(127)));
    const __m512d a0 = tableRows(row, 0), a1 = tableRows(row, 1), a2 = tableRows(row, 2), a3 = tableRows(row, 3);
    const __m512d even01 = _mm512_unpacklo_pd(a0, a1), odd01 = _mm512_unpackhi_pd(a0, a1);
    const __m512d even23 = _mm512_unpacklo_pd(a2, a3), odd23 = _mm512_unpackhi_pd(a2, a3);
    const __m512i first = _mm512_setr_epi64(0, 1, 8, 9, 4, 5, 12, 13);
    const __m512i second = _mm512_setr_epi64(2, 3, 10, 11, 6, 7, 14, 15);
    const __m512d invcS = _mm512_permutex2var_pd(even01, first, even23);
    const __m512d c = _mm512_permutex2var_pd(odd01, first, odd23);
    const __m512d khi = _mm512_permutex2var_pd(even01, second, even23);
    const __m512d klo = _mm512_permutex2var_pd(odd01, second, odd23);
    // r = (z - c) invcS;  poly = r2 (B0 + r B1) + r4 ((B2 + r B3) + r2 B4)
    const __m512d r = _mm512_mul_pd(_mm512_sub_pd(z, c), invcS);
    const __m512d r2 = _mm512_mul_pd(r, r);
    const __m512d r4 = _mm512_mul_pd(r2, r2);
    const double* B = kPowLogPoly;
    const __m512d t01 = _mm512_mul_pd(r2, _mm512_add_pd(_mm512_set1_pd(B[0]), _mm512_mul_pd(r, _mm512_set1_pd(B[1]))));
    const __m512d t23 = _mm512_add_pd(_mm512_set1_pd(B[2]), _mm512_mul_pd(r, _mm512_set1_pd(B[3])));
    const __m512d t234 = _mm512_mul_pd(r4, _mm512_add_pd(t23, _mm512_mul_pd(r2, _mm512_set1_pd(B[4]))));
    const __m512d poly = _mm512_add_pd(t01, t234);
    return {_mm512_add_pd(k128, khi), r, _mm512_add_pd(poly, klo), static_cast<__mmask8>(positive & notOne)};
}

// x^y on the lanes of the returned mask ok; 1 on the lanes of one.
CONDOTTO_AVX512 inline __m512d exp8(__m512d x, __m512d y, const Log8& l, __mmask8& ok, __mmask8& one) {
    const __m512i iy = _mm512_castpd_si512(y);
    const __m512i ay = _mm512_and_si512(iy, _mm512_set1_epi64(kAbs));
    const __mmask8 small = _mm512_cmple_epu64_mask(ay, _mm512_set1_epi64(static_cast<long long>(kPowLargeExponentBits)));
    const __mmask8 nonIntegral =
        _mm512_cmp_pd_mask(_mm512_roundscale_pd(y, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC), y, _CMP_NEQ_OQ);
    const __mmask8 yZero = _mm512_cmp_pd_mask(y, _mm512_setzero_pd(), _CMP_EQ_OQ);
    const __mmask8 yFinite = _mm512_cmplt_epu64_mask(ay, _mm512_set1_epi64(kInfBits));
    const __mmask8 xOne = _mm512_cmp_pd_mask(x, _mm512_set1_pd(1.0), _CMP_EQ_OQ);

    const __m512d yh = _mm512_castsi512_pd(_mm512_and_si512(iy, _mm512_set1_epi64(static_cast<long long>(kHigh27))));
    const __m512d yl = _mm512_sub_pd(y, yh);
    const __m512d p1 = _mm512_mul_pd(yh, l.hi), p2 = _mm512_mul_pd(yl, l.hi);
    const __m512d p3 = _mm512_mul_pd(y, l.r), p4 = _mm512_mul_pd(y, l.lo);
    const __m512d s = _mm512_add_pd(p1, p3);
    const __m512d e = _mm512_add_pd(_mm512_sub_pd(p1, s), p3);
    const __m512d shift = _mm512_set1_pd(kShift);
    const __m512d kd0 = _mm512_add_pd(s, shift);
    const __m512d kd = _mm512_sub_pd(kd0, shift);
    const __m512d r = _mm512_add_pd(_mm512_add_pd(_mm512_sub_pd(s, kd), _mm512_add_pd(e, p2)), p4);
    const __mmask8 inRange = _mm512_cmp_pd_mask(_mm512_castsi512_pd(_mm512_and_si512(_mm512_castpd_si512(s), _mm512_set1_epi64(kAbs))),
                                                _mm512_set1_pd(kPowFastLimit), _CMP_LE_OQ);
    // powExpPoly: r (D0 + r D1) + (r2 r) ((D2 + r D3) + r2 D4)
    const double* D = kPowExpPoly;
    const __m512d r2 = _mm512_mul_pd(r, r);
    const __m512d q01 = _mm512_mul_pd(r, _mm512_add_pd(_mm512_set1_pd(D[0]), _mm512_mul_pd(r, _mm512_set1_pd(D[1]))));
    const __m512d q23 = _mm512_add_pd(_mm512_set1_pd(D[2]), _mm512_mul_pd(r, _mm512_set1_pd(D[3])));
    const __m512d q234 = _mm512_mul_pd(_mm512_mul_pd(r2, r), _mm512_add_pd(q23, _mm512_mul_pd(r2, _mm512_set1_pd(D[4]))));
    const __m512d q = _mm512_add_pd(q01, q234);
    // scaleNear: scale = 2^(k/128) from the bits of the table and k << 45; scale + scale (tail + q)
    const __m512i ki = _mm512_castpd_si512(kd0);
    const __m512i j = _mm512_slli_epi64(_mm512_and_si512(ki, _mm512_set1_epi64(127)), 1);
    const __m512d tail = _mm512_i64gather_pd(j, expScaleBase, 8);
    const __m512i bits = _mm512_i64gather_epi64(j, expScaleBase + 1, 8);
    const __m512d scale = _mm512_castsi512_pd(_mm512_add_epi64(bits, _mm512_slli_epi64(ki, 45)));
    const __m512d result = _mm512_add_pd(scale, _mm512_mul_pd(scale, _mm512_add_pd(tail, q)));

    ok = static_cast<__mmask8>(l.ok & small & nonIntegral & inRange);
    one = static_cast<__mmask8>(yZero | (xOne & yFinite));
    return _mm512_mask_blend_pd(one, result, _mm512_set1_pd(1.0));
}

// Stores the lanes of v and hands the others of 8 (those in neither ok nor
// one) to the scalar power.
inline void finish(double* r, const double* x, const double* y, const double* v, unsigned covered, unsigned lanes,
                   std::size_t& faults) {
    for (unsigned l = 0; l < lanes; ++l) r[l] = (covered >> l) & 1u ? v[l] : scalarLane(x[l], y[l], faults);
}

CONDOTTO_AVX512 std::size_t avx512Batch(const double* x, const double* y, double* r, std::size_t n) {
    std::size_t faults = 0;
    for (std::size_t i = 0; i < n; i += 8) {
        const unsigned lanes = n - i < 8 ? static_cast<unsigned>(n - i) : 8u;
        const __mmask8 load = static_cast<__mmask8>((1u << lanes) - 1u);
        // Lanes past n read as x = 1, y = 0 and are not stored.
        const __m512d xv = _mm512_mask_loadu_pd(_mm512_set1_pd(1.0), load, x + i);
        const __m512d yv = _mm512_maskz_loadu_pd(load, y + i);
        __mmask8 ok, one;
        const __m512d v = exp8(xv, yv, log8(xv), ok, one);
        const unsigned covered = static_cast<unsigned>(ok | one) & load;
        if (covered == load) {
            _mm512_mask_storeu_pd(r + i, load, v);
        } else {
            alignas(64) double tmp[8];
            _mm512_store_pd(tmp, v);
            finish(r + i, x + i, y + i, tmp, covered, lanes, faults);
        }
    }
    return faults;
}

CONDOTTO_AVX512 std::size_t avx512PairBatch(const double* x, const double* y1, const double* y2, double* r1,
                                            double* r2, std::size_t n) {
    std::size_t faults = 0;
    for (std::size_t i = 0; i < n; i += 8) {
        const unsigned lanes = n - i < 8 ? static_cast<unsigned>(n - i) : 8u;
        const __mmask8 load = static_cast<__mmask8>((1u << lanes) - 1u);
        const __m512d xv = _mm512_mask_loadu_pd(_mm512_set1_pd(1.0), load, x + i);
        const __m512d y1v = _mm512_maskz_loadu_pd(load, y1 + i);
        const __m512d y2v = _mm512_maskz_loadu_pd(load, y2 + i);
        const Log8 l = log8(xv);
        __mmask8 ok1, one1, ok2, one2;
        const __m512d v1 = exp8(xv, y1v, l, ok1, one1);
        const __m512d v2 = exp8(xv, y2v, l, ok2, one2);
        const unsigned covered1 = static_cast<unsigned>(ok1 | one1) & load;
        const unsigned covered2 = static_cast<unsigned>(ok2 | one2) & load;
        if (covered1 == load && covered2 == load) {
            _mm512_mask_storeu_pd(r1 + i, load, v1);
            _mm512_mask_storeu_pd(r2 + i, load, v2);
        } else {
            alignas(64) double tmp[8];
            _mm512_store_pd(tmp, v1);
            finish(r1 + i, x + i, y1 + i, tmp, covered1, lanes, faults);
            _mm512_store_pd(tmp, v2);
            finish(r2 + i, x + i, y2 + i, tmp, covered2, lanes, faults);
        }
    }
    return faults;
}

// ------------------------------------------------------------------- AVX2 --

#define CONDOTTO_AVX2 __attribute__((target("avx2")))

struct Log4 {
    __m256d hi, r, lo;
    __m256d ok;  // all ones: a positive normal base other than 1
};

// a < b for unsigned 64-bit lanes, as a signed compare with both sign bits flipped.
CONDOTTO_AVX2 inline __m256i lessUnsigned(__m256i a, __m256i b) {
    const __m256i sign = _mm256_set1_epi64x(kSign);
    return _mm256_cmpgt_epi64(_mm256_xor_si256(b, sign), _mm256_xor_si256(a, sign));
}

CONDOTTO_AVX2 inline Log4 log4(__m256d x) {
    const __m256i ix = _mm256_castpd_si256(x);
    const __m256i positive =
        lessUnsigned(_mm256_sub_epi64(ix, _mm256_set1_epi64x(kMinNormal)), _mm256_set1_epi64x(kNormalSpan));
    const __m256d notOne = _mm256_cmp_pd(x, _mm256_set1_pd(1.0), _CMP_NEQ_OQ);
    const __m256i tmp = _mm256_sub_epi64(ix, _mm256_set1_epi64x(static_cast<long long>(kLogOffset)));
    const __m256d z =
        _mm256_castsi256_pd(_mm256_sub_epi64(ix, _mm256_and_si256(tmp, _mm256_set1_epi64x(kExpField))));
    // k = tmp >> 52 (arithmetic): the 12 top bits u as the double 2^52 + u
    // minus 2^52 (exact), less 4096 where the top bit was set.
    const __m256d two52 = _mm256_castsi256_pd(_mm256_set1_epi64x(kTwo52Bits));
    const __m256d u = _mm256_sub_pd(
        _mm256_castsi256_pd(_mm256_or_si256(_mm256_srli_epi64(tmp, 52), _mm256_set1_epi64x(kTwo52Bits))), two52);
    const __m256d k = _mm256_sub_pd(
        u, _mm256_and_pd(_mm256_cmp_pd(u, _mm256_set1_pd(2048.0), _CMP_GE_OQ), _mm256_set1_pd(4096.0)));
    const __m256d k128 = _mm256_mul_pd(k, _mm256_set1_pd(128.0));
    // The 4 table rows {invcS, c, khi, klo}, loaded whole and transposed.
    alignas(32) std::uint64_t row[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(row),
                       _mm256_and_si256(_mm256_srli_epi64(tmp, 45), _mm256_set1_epi64x(127)));
    const __m256d q0 = _mm256_loadu_pd(&kPowLogTable[row[0]].invcS), q1 = _mm256_loadu_pd(&kPowLogTable[row[1]].invcS);
    const __m256d q2 = _mm256_loadu_pd(&kPowLogTable[row[2]].invcS), q3 = _mm256_loadu_pd(&kPowLogTable[row[3]].invcS);
    const __m256d even01 = _mm256_unpacklo_pd(q0, q1), odd01 = _mm256_unpackhi_pd(q0, q1);
    const __m256d even23 = _mm256_unpacklo_pd(q2, q3), odd23 = _mm256_unpackhi_pd(q2, q3);
    const __m256d invcS = _mm256_permute2f128_pd(even01, even23, 0x20);
    const __m256d c = _mm256_permute2f128_pd(odd01, odd23, 0x20);
    const __m256d khi = _mm256_permute2f128_pd(even01, even23, 0x31);
    const __m256d klo = _mm256_permute2f128_pd(odd01, odd23, 0x31);
    const __m256d r = _mm256_mul_pd(_mm256_sub_pd(z, c), invcS);
    const __m256d r2 = _mm256_mul_pd(r, r);
    const __m256d r4 = _mm256_mul_pd(r2, r2);
    const double* B = kPowLogPoly;
    const __m256d t01 =
        _mm256_mul_pd(r2, _mm256_add_pd(_mm256_set1_pd(B[0]), _mm256_mul_pd(r, _mm256_set1_pd(B[1]))));
    const __m256d t23 = _mm256_add_pd(_mm256_set1_pd(B[2]), _mm256_mul_pd(r, _mm256_set1_pd(B[3])));
    const __m256d t234 = _mm256_mul_pd(r4, _mm256_add_pd(t23, _mm256_mul_pd(r2, _mm256_set1_pd(B[4]))));
    const __m256d poly = _mm256_add_pd(t01, t234);
    return {_mm256_add_pd(k128, khi), r, _mm256_add_pd(poly, klo),
            _mm256_and_pd(_mm256_castsi256_pd(positive), notOne)};
}

CONDOTTO_AVX2 inline __m256d exp4(__m256d x, __m256d y, const Log4& l, unsigned& ok, unsigned& one) {
    const __m256i iy = _mm256_castpd_si256(y);
    const __m256i ay = _mm256_and_si256(iy, _mm256_set1_epi64x(kAbs));
    const __m256i large = _mm256_cmpgt_epi64(ay, _mm256_set1_epi64x(static_cast<long long>(kPowLargeExponentBits)));
    const __m256d nonIntegral =
        _mm256_cmp_pd(_mm256_round_pd(y, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC), y, _CMP_NEQ_OQ);
    const __m256d yZero = _mm256_cmp_pd(y, _mm256_setzero_pd(), _CMP_EQ_OQ);
    const __m256i yFinite = _mm256_cmpgt_epi64(_mm256_set1_epi64x(kInfBits), ay);
    const __m256d xOne = _mm256_cmp_pd(x, _mm256_set1_pd(1.0), _CMP_EQ_OQ);

    const __m256d yh = _mm256_castsi256_pd(_mm256_and_si256(iy, _mm256_set1_epi64x(static_cast<long long>(kHigh27))));
    const __m256d yl = _mm256_sub_pd(y, yh);
    const __m256d p1 = _mm256_mul_pd(yh, l.hi), p2 = _mm256_mul_pd(yl, l.hi);
    const __m256d p3 = _mm256_mul_pd(y, l.r), p4 = _mm256_mul_pd(y, l.lo);
    const __m256d s = _mm256_add_pd(p1, p3);
    const __m256d e = _mm256_add_pd(_mm256_sub_pd(p1, s), p3);
    const __m256d shift = _mm256_set1_pd(kShift);
    const __m256d kd0 = _mm256_add_pd(s, shift);
    const __m256d kd = _mm256_sub_pd(kd0, shift);
    const __m256d r = _mm256_add_pd(_mm256_add_pd(_mm256_sub_pd(s, kd), _mm256_add_pd(e, p2)), p4);
    const __m256d inRange =
        _mm256_cmp_pd(_mm256_and_pd(s, _mm256_castsi256_pd(_mm256_set1_epi64x(kAbs))), _mm256_set1_pd(kPowFastLimit),
                      _CMP_LE_OQ);
    const double* D = kPowExpPoly;
    const __m256d r2 = _mm256_mul_pd(r, r);
    const __m256d q01 =
        _mm256_mul_pd(r, _mm256_add_pd(_mm256_set1_pd(D[0]), _mm256_mul_pd(r, _mm256_set1_pd(D[1]))));
    const __m256d q23 = _mm256_add_pd(_mm256_set1_pd(D[2]), _mm256_mul_pd(r, _mm256_set1_pd(D[3])));
    const __m256d q234 =
        _mm256_mul_pd(_mm256_mul_pd(r2, r), _mm256_add_pd(q23, _mm256_mul_pd(r2, _mm256_set1_pd(D[4]))));
    const __m256d q = _mm256_add_pd(q01, q234);
    const __m256i ki = _mm256_castpd_si256(kd0);
    const __m256i j = _mm256_slli_epi64(_mm256_and_si256(ki, _mm256_set1_epi64x(127)), 1);
    const __m256d tail = _mm256_i64gather_pd(expScaleBase, j, 8);
    const __m256i bits =
        _mm256_i64gather_epi64(reinterpret_cast<const long long*>(expScaleBase + 1), j, 8);
    const __m256d scale = _mm256_castsi256_pd(_mm256_add_epi64(bits, _mm256_slli_epi64(ki, 45)));
    const __m256d result = _mm256_add_pd(scale, _mm256_mul_pd(scale, _mm256_add_pd(tail, q)));

    const __m256d okMask = _mm256_andnot_pd(_mm256_castsi256_pd(large), _mm256_and_pd(_mm256_and_pd(l.ok, nonIntegral), inRange));
    const __m256d oneMask = _mm256_or_pd(yZero, _mm256_and_pd(xOne, _mm256_castsi256_pd(yFinite)));
    ok = static_cast<unsigned>(_mm256_movemask_pd(okMask));
    one = static_cast<unsigned>(_mm256_movemask_pd(oneMask));
    return _mm256_blendv_pd(result, _mm256_set1_pd(1.0), oneMask);
}

// Up to 4 lanes into padded vectors (x = 1, y = 0 past n).
CONDOTTO_AVX2 inline __m256d load4(const double* p, unsigned lanes, double pad) {
    if (lanes == 4) return _mm256_loadu_pd(p);
    alignas(32) double tmp[4] = {pad, pad, pad, pad};
    std::memcpy(tmp, p, lanes * sizeof(double));
    return _mm256_load_pd(tmp);
}

CONDOTTO_AVX2 std::size_t avx2Batch(const double* x, const double* y, double* r, std::size_t n) {
    std::size_t faults = 0;
    for (std::size_t i = 0; i < n; i += 4) {
        const unsigned lanes = n - i < 4 ? static_cast<unsigned>(n - i) : 4u;
        const unsigned load = (1u << lanes) - 1u;
        const __m256d xv = load4(x + i, lanes, 1.0);
        const __m256d yv = load4(y + i, lanes, 0.0);
        unsigned ok, one;
        const __m256d v = exp4(xv, yv, log4(xv), ok, one);
        const unsigned covered = (ok | one) & load;
        alignas(32) double tmp[4];
        _mm256_store_pd(tmp, v);
        if (covered == 0xfu) {
            _mm256_storeu_pd(r + i, v);
        } else {
            finish(r + i, x + i, y + i, tmp, covered, lanes, faults);
        }
    }
    return faults;
}

CONDOTTO_AVX2 std::size_t avx2PairBatch(const double* x, const double* y1, const double* y2, double* r1,
                                        double* r2, std::size_t n) {
    std::size_t faults = 0;
    for (std::size_t i = 0; i < n; i += 4) {
        const unsigned lanes = n - i < 4 ? static_cast<unsigned>(n - i) : 4u;
        const unsigned load = (1u << lanes) - 1u;
        const __m256d xv = load4(x + i, lanes, 1.0);
        const __m256d y1v = load4(y1 + i, lanes, 0.0);
        const __m256d y2v = load4(y2 + i, lanes, 0.0);
        const Log4 l = log4(xv);
        unsigned ok1, one1, ok2, one2;
        const __m256d v1 = exp4(xv, y1v, l, ok1, one1);
        const __m256d v2 = exp4(xv, y2v, l, ok2, one2);
        const unsigned covered1 = (ok1 | one1) & load, covered2 = (ok2 | one2) & load;
        if (covered1 == 0xfu && covered2 == 0xfu) {
            _mm256_storeu_pd(r1 + i, v1);
            _mm256_storeu_pd(r2 + i, v2);
        } else {
            alignas(32) double tmp[4];
            _mm256_store_pd(tmp, v1);
            finish(r1 + i, x + i, y1 + i, tmp, covered1, lanes, faults);
            _mm256_store_pd(tmp, v2);
            finish(r2 + i, x + i, y2 + i, tmp, covered2, lanes, faults);
        }
    }
    return faults;
}

#endif  // CONDOTTO_X86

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
    switch (kernel) {
    case PowerKernel::scalar: return true;
#ifdef CONDOTTO_X86
    case PowerKernel::avx2: return __builtin_cpu_supports("avx2");
    case PowerKernel::avx512: return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq");
#else
    default: return false;
#endif
    }
    return false;
}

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
#ifdef CONDOTTO_X86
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
    switch (kernel) {
#ifdef CONDOTTO_X86
    case PowerKernel::avx512: return avx512Batch(x, y, r, n);
    case PowerKernel::avx2: return avx2Batch(x, y, r, n);
#endif
    default: return scalarBatch(x, y, r, n);
    }
}

std::size_t powerPairBatchWith(PowerKernel kernel, const double* x, const double* y1, const double* y2,
                               double* r1, double* r2, std::size_t n) {
    switch (kernel) {
#ifdef CONDOTTO_X86
    case PowerKernel::avx512: return avx512PairBatch(x, y1, y2, r1, r2, n);
    case PowerKernel::avx2: return avx2PairBatch(x, y1, y2, r1, r2, n);
#endif
    default: return scalarPairBatch(x, y1, y2, r1, r2, n);
    }
}

std::size_t powerBatch(const double* x, const double* y, double* r, std::size_t n) {
    return powerBatchWith(powerKernel(), x, y, r, n);
}

std::size_t powerPairBatch(const double* x, const double* y1, const double* y2, double* r1, double* r2,
                           std::size_t n) {
    return powerPairBatchWith(powerKernel(), x, y1, y2, r1, r2, n);
}
