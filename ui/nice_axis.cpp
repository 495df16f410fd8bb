#include "ui/nice_axis.h"

#include <algorithm>
#include <cmath>

// tick = m 10^e with m in {1, 2, 2.5, 5} the smallest not below span/ticks.
double niceTick(double span, int ticks) {
    if (!(span > 0) || !std::isfinite(span)) return 1.0;
    const double raw = span / std::max(1, ticks);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 2.5, 5.0})
        if (m * power >= raw * (1 - 1e-9)) return m * power;
    return 10.0 * power;
}

int tickDecimals(double tick) {
    for (int d = 0; d < 12; ++d) {
        const double scaled = tick * std::pow(10.0, d);
        if (std::abs(scaled - std::round(scaled)) < 1e-6 * scaled) return d;
    }
    return 12;
}

AxisRange niceRange(double lo, double hi, int ticks) {
    if (!std::isfinite(lo) || !std::isfinite(hi)) lo = 0, hi = 1;
    if (lo > hi) std::swap(lo, hi);
    if (hi - lo <= 1e-12 * std::max(std::abs(lo), std::abs(hi))) {
        const double half = std::max(0.5 * std::abs(lo), 0.5) * 0.2;
        lo -= half;
        hi += half;
    }
    AxisRange r;
    r.tick = niceTick(hi - lo, ticks);
    r.minimum = std::floor(lo / r.tick + 1e-9) * r.tick;
    r.maximum = std::ceil(hi / r.tick - 1e-9) * r.tick;
    if (r.maximum <= r.minimum) r.maximum = r.minimum + r.tick;
    r.decimals = tickDecimals(r.tick);
    // The ends as their labels read (3 x 0.2 is 0.6000000000000001).
    const double scale = std::pow(10.0, r.decimals);
    r.minimum = std::round(r.minimum * scale) / scale;
    r.maximum = std::round(r.maximum * scale) / scale;
    return r;
}
