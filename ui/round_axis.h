// A Qt Charts value axis on a round range (nice_axis.h): the range that
// holds [lo, hi] widened by margin of its span at each side (so that no
// point sits on the frame), its ticks at round multiples from the range's
// start and its labels with the decimals the ticks need.
#pragma once

class QValueAxis;

void setRoundRange(QValueAxis& axis, double lo, double hi, double margin = 0.0, int ticks = 6);
