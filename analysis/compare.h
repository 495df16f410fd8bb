// Comparison of two pressure traces A and B (a run's sensor, a probe, a
// measured trace): how far apart they are and by how much B lags.
#pragma once

#include "analysis/measured_trace.h"

struct TraceComparison {
    double overlapStart = 0, overlapEnd = 0;  // common time span [s]
    int samples = 0;              // samples of A within the overlap
    double rmsDifference = 0;     // sqrt(mean (B - A)^2) over A's samples in the overlap [-]
    double maxDifference = 0;     // largest |B - A| there [-]
    double maxDifferenceTime = 0; // where it occurs [s]
    double peakA = 0, peakTimeA = 0;  // largest value of A and its first time [-], [s]
    double peakB = 0, peakTimeB = 0;
    int shiftSteps = 0;           // best alignment in whole steps of A; positive when B lags
    double shift = 0;             // shiftSteps h [s]
    double step = 0;              // h, A's sample step over the overlap [s]
    double correlation = 0;       // correlation coefficient at the best shift [-]
    double arrivalA = 0, arrivalB = 0;  // first front, frontArrivalTime [s]; NaN when none
};

// Compares B with A: B linearly interpolated onto A's times over their
// overlap. The shift s maximises the correlation coefficient of A(t) and
// B(t + s h) over the samples they share, for whole steps |s| h within half
// the overlap; the smallest |s| wins a tie. The arrival of the first front
// of each trace is taken toward the pressure ratio frontPressure (the run's
// plenum pressure). InputError when the traces do not overlap in time or
// hold fewer than two samples there.
TraceComparison compareTraces(const Trace& a, const Trace& b, double frontPressure);
