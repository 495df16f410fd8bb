// Round axis ranges: a range that holds [lo, hi] and whose ends and ticks
// are multiples of 1, 2, 2.5 or 5 times a power of ten, so the tick labels
// read as round numbers whatever the data.
#pragma once

struct AxisRange {
    double minimum = 0;
    double maximum = 1;
    double tick = 0.2;  // distance between ticks, in the axis' unit
    int decimals = 1;   // decimals a tick label needs
};

// The round tick interval for a span shown with about `ticks` intervals.
double niceTick(double span, int ticks = 6);
// Decimals that show every multiple of tick exactly.
int tickDecimals(double tick);
// The smallest round range holding lo and hi; an empty or non-finite range
// is widened around its value (a constant trace stays on the chart).
AxisRange niceRange(double lo, double hi, int ticks = 8);
