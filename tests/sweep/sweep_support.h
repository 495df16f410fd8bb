// What the sweep tests share: short ducts that run in a few milliseconds and
// a bit-for-bit comparison of two summaries.
#pragma once

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "run/run_summary.h"

namespace sweeptest {

// A 300 mm duct (10 meshes) with its sensors inside, no result file.
inline RunInputs shortCase(double lengthMm = 300, double pressure = 2.0) {
    RunInputs in;
    in.length = lengthMm / 1000.0;
    in.x1 = 0.05;
    in.x2 = 0.2;
    in.pressure = pressure;
    in.resultFile = "";
    return in;
}

inline bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Every field of the two summaries, doubles by their bits (NaN equals NaN).
inline ::testing::AssertionResult sameSummary(const RunSummary& a, const RunSummary& b) {
    auto fail = [](const char* what) { return ::testing::AssertionFailure() << "differs in " << what; };
    if (!(a.inputs == b.inputs)) return fail("inputs");
    if (a.records != b.records) return fail("records");
    if (a.meshes != b.meshes) return fail("meshes");
    if (a.warnings != b.warnings) return fail("warnings");
    if (a.error != b.error) return fail("error");
    if (a.stopped != b.stopped) return fail("stopped");
    const double da[] = {a.plenumPressure, a.plenumTemperature, a.plenumMass, a.plenumPurity, a.valveMass};
    const double db[] = {b.plenumPressure, b.plenumTemperature, b.plenumMass, b.plenumPurity, b.valveMass};
    for (int i = 0; i < 5; ++i)
        if (!sameBits(da[i], db[i])) return fail("plenum or valve");
    for (int s = 0; s < 2; ++s) {
        const SensorSummary &x = a.sensors[s], &y = b.sensors[s];
        if (!sameBits(x.peak, y.peak) || !sameBits(x.peakTime, y.peakTime) || !sameBits(x.minimum, y.minimum) ||
            !sameBits(x.minimumTime, y.minimumTime) || !sameBits(x.arrivalTime, y.arrivalTime))
            return fail("sensor");
    }
    return ::testing::AssertionSuccess();
}

} // namespace sweeptest
