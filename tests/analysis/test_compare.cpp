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
        {"short row", "t [s],p1 [atm]\n0,1\n1\n", "", "la riga 3 ha 1 campo invece di 2."},
        {"same time, other value", "t [s],p1 [atm]\n0,1\n0,2\n", "", "le righe 2 e 3 hanno lo stesso tempo 0"},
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

namespace {

// A smooth pulse sampled every h from 0: 1 + 0.5 exp(-((t - t0 - d) / w)^2),
// B delayed by d against A with d any fraction of a step.
Trace pulse(int n, double h, double delay) {
    Trace t;
    t.name = "impulso";
    const double t0 = 0.4 * n * h, w = 25 * h;
    for (int k = 0; k < n; ++k) {
        t.time.push_back(k * h);
        const double x = (k * h - t0 - delay) / w;
        t.value.push_back(1.0 + 0.5 * std::exp(-x * x));
    }
    return t;
}

} // namespace

TEST(Compare, TheDelayToAFractionOfAStepAndTheDifferenceWithoutIt) {
    const int n = 800;
    const double h = 2.5e-5;  // [s]
    const Trace a = pulse(n, h, 0.0);
    struct Case {
        double delaySteps;  // of B behind A
        int wholeSteps;     // the best whole shift
    };
    const Case cases[] = {{3.4, 3}, {-2.25, -2}, {12.5001, 13}, {7.0, 7}, {0.0, 0}, {-0.3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delaySteps << " steps");
        const TraceComparison r = compareTraces(a, pulse(n, h, c.delaySteps * h), 2.0);
        EXPECT_EQ(r.shiftSteps, c.wholeSteps);
        // The parabola through three points of a smooth peak: within a
        // thousandth of a step for a pulse 25 steps wide (1e-4 measured).
        EXPECT_NEAR(r.shiftStepsFraction, c.delaySteps, 1e-3);
        EXPECT_NEAR(r.fractionalShift, r.shiftStepsFraction * h, 1e-18);
        // With the delay removed what is left is the error of the linear
        // interpolation and of the estimate: far below the difference as is.
        if (std::abs(c.delaySteps) >= 1.0) {
            EXPECT_LT(r.alignedRmsDifference, 0.02 * r.rmsDifference);
        }
        EXPECT_LT(r.alignedRmsDifference, 2e-4);
        EXPECT_GT(r.alignedSamples, n - 20);
    }
    // A run's sensor against itself: no delay, nothing left.
    const Trace s = sensorTrace(defaultRun().read, 1);
    const TraceComparison same = compareTraces(s, s, 2.0);
    EXPECT_EQ(same.shiftStepsFraction, 0.0);
    EXPECT_EQ(same.alignedRmsDifference, 0.0);
    EXPECT_EQ(same.alignedSamples, stepCount);
}

TEST(Compare, GaugePressuresGetTheirReferencePressure) {
    // Absolute pressures in kPa, written relative to 100 kPa.
    const std::string absolute = "t [s];p [kPa]\n0;150,5\n0,01;99\n0,02;101,325\n";
    const std::string relative = "t [s];p [kPa]\n0;50,5\n0,01;-1\n0,02;1,325\n";
    const std::vector<double> expected = parseMeasuredTraces(absolute).at(0).value;
    MeasuredOptions gauge;
    gauge.gauge = true;
    gauge.referencePa = 100e3;
    const std::vector<double> read = parseMeasuredTraces(relative, gauge).at(0).value;
    for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_NEAR(read[k], expected[k], 1e-15);
    // Against the ambient reference every value stands 1.325 kPa higher.
    gauge.referencePa = p0;
    EXPECT_NEAR(parseMeasuredTraces(relative, gauge).at(0).value[1] - expected[1], 1.325e3 / p0, 1e-15);
    gauge.referencePa = 0;
    EXPECT_THROW(parseMeasuredTraces(relative, gauge), InputError);

    struct Case {
        const char* text;
        double pa;  // 0: refused
    };
    const Case cases[] = {{"100kPa", 100e3},   {" 1.013 bar ", 101300.0}, {"1atm", p0},     {"98000 Pa", 98000.0},
                          {"2.5e-1 atm", p0 / 4}, {"100", 0},             {"kPa", 0},       {"100 kpa", 0},
                          {"100 psi", 0},        {"+-5kPa", 0},          {"1e400 Pa", 0},  {"1e305 bar", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<double> pa = pressureTextInPa(c.text);
        EXPECT_EQ(pa.has_value(), c.pa != 0);
        if (pa) {
            EXPECT_NEAR(*pa, c.pa, 1e-9);
        }
    }
}

TEST(Compare, RowsOutOfTimeOrderAreSortedAndRepeatsKeptOnce) {
    // A digitised curve: points out of order, one of them twice.
    const char* csv = "t [ms],p1 [atm],p2 [atm]\n0,1,1\n2,1.4,1.2\n1,1.2,1.1\n3,1.5,1.3\n2,1.4,1.2\n1.5,1.3,1.15\n";
    std::vector<std::string> notes;
    const std::vector<Trace> t = parseMeasuredTraces(csv, {}, &notes);
    ASSERT_EQ(t.size(), 2u);
    const std::vector<double> times = {0, 1e-3, 1.5e-3, 2e-3, 3e-3}, p1 = {1, 1.2, 1.3, 1.4, 1.5},
                              p2 = {1, 1.1, 1.15, 1.2, 1.3};
    for (std::size_t k = 0; k < times.size(); ++k) EXPECT_NEAR(t[0].time.at(k), times[k], 1e-18);
    EXPECT_EQ(t[0].value, p1);
    EXPECT_EQ(t[1].value, p2);
    EXPECT_EQ(t[1].time, t[0].time);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_NE(notes[0].find("ordinate"), std::string::npos) << notes[0];
    EXPECT_NE(notes[1].find("1, la prima alla riga 6"), std::string::npos) << notes[1];
    // In order already: nothing to say.
    notes.clear();
    parseMeasuredTraces("t [s],p [atm]\n0,1\n1,2\n", {}, &notes);
    EXPECT_TRUE(notes.empty());

    // The same time with other values: both rows named, whatever their order.
    struct Case {
        const char* csv;
        const char* message;
    };
    const Case refused[] = {
        {"t [s],p1 [atm],p2 [atm]\n0,1,1\n2,1,1\n1,1,1\n2,1,1.5\n",
         "le righe 3 e 5 hanno lo stesso tempo 2 ma valori diversi nella colonna \"p2\" (1 e 1.5)"},
        {"t [s],p [atm]\n1,1\n0,1\n1,3\n", "le righe 2 e 4 hanno lo stesso tempo 1"},
    };
    for (const Case& c : refused) {
        try {
            parseMeasuredTraces(c.csv);
            ADD_FAILURE() << "accepted " << c.csv;
        } catch (const InputError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // Only the columns read count: p1 alone agrees.
    MeasuredOptions one;
    one.column = "p1";
    EXPECT_EQ(parseMeasuredTraces(refused[0].csv, one).at(0).time.size(), 3u);
}

TEST(Compare, MeasuredNumbersFollowTheOneNumberSyntax) {
    struct Case {
        const char* cell;
        const char* unit;
        const char* message;  // nullptr: accepted
    };
    const Case cases[] = {
        {"+-5", "atm", "\"+-5\" alla riga 3"},
        {"-+5", "atm", "non è un numero"},
        {"--5", "atm", "non è un numero"},
        {"inf", "atm", "non è un numero"},
        {"nan", "atm", "non è un numero"},
        {"0x10", "atm", "non è un numero"},
        {"1e400", "atm", "non è un numero"},
        {"1e305", "bar", "\"1e305\" alla riga 3, colonna \"p\" in bar supera"},
        {"1e308", "kPa", "supera ogni pressione"},
        {"+1.5", "atm", nullptr},
        {"1.5e0", "atm", nullptr},
        {"1e300", "atm", nullptr},
        {"1e-400", "atm", nullptr},  // below the smallest double: zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        const std::string csv = std::string("t [s],p [") + c.unit + "]\n0,1\n1," + c.cell + "\n";
        try {
            parseMeasuredTraces(csv);
            EXPECT_EQ(c.message, nullptr) << "accepted";
        } catch (const InputError& e) {
            ASSERT_NE(c.message, nullptr) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // A NUL in a cell is shown, and the message goes on after it.
    try {
        parseMeasuredTraces(std::string("t [s],p [atm]\n0,1\n1,2\0x\n", 23));
        ADD_FAILURE() << "accepted";
    } catch (const InputError& e) {
        EXPECT_NE(std::string(e.what()).find("\"2\\x00x\" alla riga 3"), std::string::npos) << e.what();
    }
}

TEST(Compare, AColumnsNameMayPointToASensor) {
    struct Case {
        const char* name;
        int sensor;  // 0: none
    };
    const Case cases[] = {
        {"p1", 1},         {"P2", 2},          {"S1", 1},        {"s2", 2},        {"sensore1", 1},
        {"Sensore 2", 2},  {"sensor 2", 2},    {"SENSOR_1", 1},  {"p2 [kPa]", 2},  {"p2, valle", 2},
        {"P_2 valle", 2},  {"p 1", 1},         {"p1 p1", 1},     {"p3", 0},        {"p12", 0},
        {"p1-p2", 0},      {"sensore 1 e 2", 1}, {"p2a", 0},     {"2", 0},         {"pressione", 0},
        {"tempo 1", 0},    {"", 0},            {"p01", 0},       {"x p2", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sensorNamedBy(c.name).value_or(0), c.sensor);
    }
}
