#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/compare.h"
#include "analysis/measured_trace.h"
#include "duct/gas.h"
#include "numeric/errors.h"
#include "tests/analysis/run_fixture.h"

namespace {

Trace sensorTrace(const RunHistory& h, int sensor) {
    return Trace{"sensore", h.time, sensor == 1 ? h.sensor1 : h.sensor2};
}

// values delayed by s steps: b[k] = a[k - s], the ambient 1 before the start
// (and the last value held after the end for s < 0).
Trace delayed(const Trace& a, int s) {
    Trace b = a;
    const int n = static_cast<int>(a.value.size());
    for (int k = 0; k < n; ++k) {
        const int j = k - s;
        b.value[k] = j < 0 ? 1.0 : j >= n ? a.value.back() : a.value[j];
    }
    return b;
}

std::string text(double v) {
    char buf[32];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// A measured CSV of a trace: times in ms and pressures in kPa, semicolons
// and decimal commas as European lab software writes them; or in s and atm.
std::string labCsv(const Trace& t, bool msAndKpa, bool gauge = false) {
    std::string csv = msAndKpa ? "tempo [ms];p1 (kPa)\r\n" : "t [s],p1 [atm]\r\n";
    for (std::size_t k = 0; k < t.time.size(); ++k) {
        const double p = gauge ? t.value[k] - 1.0 : t.value[k];
        std::string line = msAndKpa ? text(t.time[k] * 1e3) + ";" + text(p * p0 / 1e3) : text(t.time[k]) + "," + text(p);
        if (msAndKpa)
            for (char& c : line)
                if (c == '.') c = ',';
        csv += line + "\r\n";
    }
    return csv;
}

void expectSameMetrics(const TraceComparison& x, const TraceComparison& y, double tol) {
    EXPECT_NEAR(x.rmsDifference, y.rmsDifference, tol);
    EXPECT_NEAR(x.maxDifference, y.maxDifference, tol);
    EXPECT_NEAR(x.maxDifferenceTime, y.maxDifferenceTime, 1e-12);
    EXPECT_NEAR(x.peakB, y.peakB, tol);
    EXPECT_NEAR(x.peakTimeB, y.peakTimeB, 1e-12);
    EXPECT_EQ(x.shiftSteps, y.shiftSteps);
    EXPECT_EQ(x.samples, y.samples);
    EXPECT_NEAR(x.arrivalB, y.arrivalB, 1e-12);
}

} // namespace

TEST(Compare, ARunAgainstItselfDiffersByNothing) {
    const Trace a = sensorTrace(defaultRun().read, 1);
    const TraceComparison c = compareTraces(a, a, 2.0);
    EXPECT_EQ(c.rmsDifference, 0.0);
    EXPECT_EQ(c.maxDifference, 0.0);
    EXPECT_EQ(c.shiftSteps, 0);
    EXPECT_EQ(c.shift, 0.0);
    EXPECT_NEAR(c.correlation, 1.0, 1e-12);
    EXPECT_EQ(c.samples, stepCount);
    EXPECT_EQ(c.peakA, c.peakB);
    EXPECT_EQ(c.peakTimeA, c.peakTimeB);
    EXPECT_EQ(c.arrivalA, c.arrivalB);
    EXPECT_NEAR(c.step, stepLength, 1e-15);
    // The arrival is the summary's: the first sample at or above 1.05.
    EXPECT_EQ(c.arrivalA, frontArrivalTime(a.time.data(), a.value.data(), stepCount, 2.0));
    EXPECT_GE(a.value[static_cast<std::size_t>(std::lround(c.arrivalA / stepLength)) - 1], 1.05);
}

TEST(Compare, ACopyShiftedByWholeStepsGivesThatShift) {
    const RunHistory& h = defaultRun().read;
    for (const int sensor : {1, 2}) {
        const Trace a = sensorTrace(h, sensor);
        for (const int s : {1, 7, -4, 40}) {
            SCOPED_TRACE(testing::Message() << "sensor " << sensor << ", shift " << s);
            const TraceComparison c = compareTraces(a, delayed(a, s), 2.0);
            EXPECT_EQ(c.shiftSteps, s);
            EXPECT_NEAR(c.shift, s * stepLength, 1e-15);
            EXPECT_GT(c.rmsDifference, 0.0);
        }
    }
    // The same lag by the time axis: B's samples stamped 12 steps later.
    Trace a = sensorTrace(h, 2);
    Trace b = a;
    for (double& t : b.time) t += 12 * stepLength;
    const TraceComparison c = compareTraces(a, b, 2.0);
    EXPECT_EQ(c.shiftSteps, 12);
    EXPECT_NEAR(c.overlapStart, b.time.front(), 1e-15);
    EXPECT_NEAR(c.arrivalB - c.arrivalA, 12 * stepLength, 1e-12);
}

TEST(Compare, MeasuredTracesInMsAndKpaGiveTheMetricsOfSecondsAndAtm) {
    const RunHistory& h = defaultRun().read;
    const Trace a = sensorTrace(h, 1);
    const Trace m = delayed(sensorTrace(h, 2), 3);  // any other trace
    const Trace lab = parseMeasuredTraces(labCsv(m, true)).at(0);
    const Trace ratio = parseMeasuredTraces(labCsv(m, false)).at(0);
    EXPECT_EQ(lab.name, "p1");
    ASSERT_EQ(lab.time.size(), m.time.size());
    const TraceComparison byLab = compareTraces(a, lab, 2.0), byRatio = compareTraces(a, ratio, 2.0),
                          exact = compareTraces(a, m, 2.0);
    expectSameMetrics(byLab, byRatio, 1e-12);
    expectSameMetrics(byLab, exact, 1e-12);

    // Gauge pressures with the ambient added; units given by the caller
    // prevail over a header that names none.
    MeasuredOptions gauge;
    gauge.gauge = true;
    expectSameMetrics(compareTraces(a, parseMeasuredTraces(labCsv(m, true, true), gauge).at(0), 2.0), exact, 1e-12);
    MeasuredOptions units;
    units.timeUnit = TimeUnit::s;
    units.pressureUnit = PressureUnit::atm;
    expectSameMetrics(compareTraces(a, parseMeasuredTraces("t,p\n0,1\n0.07,1.5\n", units).at(0), 2.0),
                      compareTraces(a, Trace{"p", {0, 0.07}, {1, 1.5}}, 2.0), 0.0);
}

TEST(Compare, PressureUnits) {
    struct Case {
        const char* unit;
        double value;
        bool gauge;
        double ratio;
    };
    const Case cases[] = {
        {"atm", 1.5, false, 1.5},  {"atm", 0.5, true, 1.5},           {"bar", 1.0, false, 1e5 / 101325.0},
        {"kPa", 101.325, false, 1.0}, {"kPa", 0.0, true, 1.0},        {"Pa", 202650.0, false, 2.0},
        {"Pa", -101325.0, true, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        EXPECT_NEAR(pressureRatioOf(c.value, *pressureUnitByName(c.unit), c.gauge), c.ratio, 1e-15);
    }
    EXPECT_FALSE(pressureUnitByName("psi"));
    EXPECT_FALSE(timeUnitByName("min"));
}

TEST(Compare, ColumnsAreChosenByName) {
    const char* csv = "t [ms],p1 [kPa],\"p2, valle\" [bar]\n0,101.325,1.01325\n1,202.65,2.0265\n";
    const std::vector<Trace> all = parseMeasuredTraces(csv);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].name, "p2, valle");
    EXPECT_NEAR(all[1].value[1], 2.0, 1e-15);
    EXPECT_NEAR(all[0].time[1], 1e-3, 1e-18);
    MeasuredOptions one;
    one.column = "p2, valle";
    EXPECT_EQ(parseMeasuredTraces(csv, one).size(), 1u);
}

TEST(Compare, TracesThatCannotBeComparedAreRefused) {
    struct Case {
        const char* what;
        const char* csv;
        const char* column;
        const char* message;  // a part of the Italian message
    };
    const Case cases[] = {
        {"missing column", "t [s],p1 [atm]\n0,1\n1,2\n", "p3", "la colonna \"p3\" non c'è"},
        {"unknown pressure unit", "t [s],p1 [psi]\n0,1\n1,2\n", "", "\"psi\""},
        {"no time unit", "t,p1 [atm]\n0,1\n1,2\n", "", "unità del tempo"},
        {"not a number", "t [s],p1 [atm]\n0,1\n1,due\n", "", "\"due\" alla riga 3"},
        {"short row", "t [s],p1 [atm]\n0,1\n1\n", "", "la riga 3 ha 1 campi"},
        {"time going back", "t [s],p1 [atm]\n0,1\n0,2\n", "", "non cresce"},
        {"no samples", "t [s],p1 [atm]\n", "", "non contiene campioni"},
        {"empty", "", "", "vuoto"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MeasuredOptions options;
        options.column = c.column;
        try {
            parseMeasuredTraces(c.csv, options);
            ADD_FAILURE() << "accepted";
        } catch (const InputError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // 60 000 columns (880 kB) would be 60 000 traces: refused at the header;
    // a row of as many fields, before it is split.
    std::string wide = "t [s]", row = "0";
    for (int i = 0; i < 60000; ++i) wide += ",p [atm]", row += ",1";
    for (const std::string& csv : {wide + "\n0,1\n", "t [s],p [atm]\n" + row + "\n"}) {
        try {
            parseMeasuredTraces(csv);
            ADD_FAILURE() << "accepted";
        } catch (const InputError& e) {
            EXPECT_NE(std::string(e.what()).find("più di"), std::string::npos) << e.what();
        }
    }
    const Trace a{"a", {0.0, 0.01}, {1.0, 1.5}};
    const Trace later{"b", {0.02, 0.03}, {1.0, 1.5}};
    EXPECT_THROW(compareTraces(a, later, 2.0), InputError);
    EXPECT_THROW(readMeasuredTraces(defaultRun().dir.file("manca.csv")), IoError);
}
