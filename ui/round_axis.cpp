#include "ui/round_axis.h"

#include "ui/nice_axis.h"

#include <QValueAxis>

void setRoundRange(QValueAxis& axis, double lo, double hi, double margin, int ticks) {
    const double pad = hi > lo ? margin * (hi - lo) : 0.0;
    const AxisRange r = niceRange(lo - pad, hi + pad, ticks);
    axis.setRange(r.minimum, r.maximum);
    axis.setTickType(QValueAxis::TicksDynamic);
    axis.setTickAnchor(r.minimum);
    axis.setTickInterval(r.tick);
    axis.setLabelFormat(QStringLiteral("%.%1f").arg(r.decimals));
}
