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
    double shiftStepsFraction = 0;  // the same to a fraction of a step [-]
    double fractionalShift = 0;     // shiftStepsFraction h [s]
    double alignedRmsDifference = 0;  // sqrt(mean (B(t + fractionalShift) - A(t))^2) [-]
    int alignedSamples = 0;           // samples of A in that mean
    double step = 0;              // h, A's sample step over the overlap [s]
    double correlation = 0;       // correlation coefficient at the best shift [-]
    double arrivalA = 0, arrivalB = 0;  // first front, frontArrivalTime [s]; NaN when none
};

// Compares B with A: B linearly interpolated onto A's times over their
// overlap. The shift s maximises the correlation coefficient of A(t) and
// B(t + s h) over the samples they share, for whole steps |s| h within half
// the overlap; the smallest |s| wins a tie. The delay to a fraction of a
// step is the peak of the parabola through the correlations at s - 1, s and
// s + 1; with the delay removed (B taken at t + that delay, linearly
// interpolated, where B exists) the RMS difference is computed again. The
// arrival of the first front of each trace is taken toward the pressure
// ratio frontPressure (the run's plenum pressure). InputError when the traces do not overlap in time or
// hold fewer than two samples there.
TraceComparison compareTraces(const Trace& a, const Trace& b, double frontPressure);
