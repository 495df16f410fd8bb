// Loads and stores of a run of n doubles as vectors of the target's lanes,
// for the lanes of the time step's pieces (friction_lanes.cpp,
// transport_lanes.cpp, update_lanes.cpp): included once per Highway target
// by each of them, inside its own per-target pass (the guard toggles with
// HWY_TARGET_TOGGLE, as Highway's -inl headers do).
#if defined(CONDOTTO_DUCT_LANE_MEMORY_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef CONDOTTO_DUCT_LANE_MEMORY_INL_H_
#undef CONDOTTO_DUCT_LANE_MEMORY_INL_H_
#else
#define CONDOTTO_DUCT_LANE_MEMORY_INL_H_
#endif

#include <cstddef>

#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace lane_memory {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using D = hn::ScalableTag<double>;

// Finite: neither infinite nor NaN (x - x is 0 only for finite x).
template <class V>
HWY_INLINE auto finite(D d, V x) {
    return hn::Eq(hn::Sub(x, x), hn::Zero(d));
}

// A vector of the lanes i.. of p's n values, the lanes beyond n padded
// with 1 (a harmless divisor).
HWY_INLINE hn::Vec<D> load(D d, const double* p, std::size_t i, std::size_t n) {
    const std::size_t N = hn::Lanes(d);
    if (i + N <= n) return hn::LoadU(d, p + i);
    HWY_ALIGN double tmp[hn::MaxLanes(D())];
    for (std::size_t k = 0; k < N; ++k) tmp[k] = i + k < n ? p[i + k] : 1.0;
    return hn::Load(d, tmp);
}

// The lanes of v into p[i..], those beyond n dropped.
HWY_INLINE void store(D d, hn::Vec<D> v, double* p, std::size_t i, std::size_t n) {
    const std::size_t N = hn::Lanes(d);
    if (i + N <= n) {
        hn::StoreU(v, d, p + i);
        return;
    }
    HWY_ALIGN double tmp[hn::MaxLanes(D())];
    hn::Store(v, d, tmp);
    for (std::size_t k = 0; i + k < n; ++k) p[i + k] = tmp[k];
}

}  // namespace HWY_NAMESPACE
}  // namespace lane_memory
HWY_AFTER_NAMESPACE();

#endif  // CONDOTTO_DUCT_LANE_MEMORY_INL_H_
