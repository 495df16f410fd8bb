// The objectives on a hand-made history whose answers are known, their
// text form, and the light recorder against the full history.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "analysis/objective_text.h"
#include "analysis/objectives.h"
#include "analysis/trace_recorder.h"
#include "numeric/errors.h"
#include "run/run_simulation.h"

namespace {

// A history of 11 records at t = 1..11 ms, a duct of two meshes of 500 mm.
// Sensor 1: the ambient 1 until a front at 3 ms to 2, then a suction that
// dips to 0.7 at 8 ms, back to 1.
// Sensor 2: a ramp 1.0, 1.1, ..., 2.0. Mesh pressures: pLeft 1 + k/10 in
// mesh 1 and 3 + k/10 in mesh 2, pRight 2 + k/10 and 4 + k/10.
struct Fixture {
    RunHistory h;
    RunSummary s;
    Fixture() {
        h.inputs.pressure = 2.0;
        h.nMesh = 2;
        h.dx = 0.5;
        h.left = {0, 500};
        h.right = {500, 1000};
        const double s1[] = {1, 1, 2, 2, 1.6, 0.9, 0.8, 0.7, 0.75, 0.95, 1.0};
        for (int k = 0; k < 11; ++k) {
            h.time.push_back((k + 1) * 1e-3);
            h.sensor1.push_back(s1[k]);
            h.sensor2.push_back(1.0 + k / 10.0);
            h.plenumPressure.push_back(2.0);
            h.plenumTemperature.push_back(773.0);
            for (int m = 0; m < 2; ++m) {
                h.field[static_cast<int>(Quantity::pLeft)].push_back(static_cast<float>(1 + 2 * m + k / 10.0));
                h.field[static_cast<int>(Quantity::pRight)].push_back(static_cast<float>(2 + 2 * m + k / 10.0));
            }
        }
        h.steps = 11;
        s.inputs = h.inputs;
        s.valveMass = 1.25e-4;
    }
};

TEST(Objectives, KnownValuesOfAHandMadeHistory) {
    const Fixture f;
    struct Case {
        const char* text;
        double expected, tol;
    };
    const Case cases[] = {
        {"picco", 2.0, 0},
        {"picco,da=4.5", 1.6, 0},                     // the window starts after the front's plateau
        {"minimo", 0.7, 0},
        {"minimo,a=7", 0.8, 0},
        {"valore,sensore=2,t=2.5", 1.15, 1e-12},      // halfway between 1.1 and 1.2
        {"valore,t=20", NAN, 0},                      // after the last record
        {"arrivo", 3.0, 0},                           // the first record >= 1 + 0.05 (2 - 1) [ms]
        {"arrivo,sensore=2", 2.0, 0},                 // 1.1 >= 1.05 at 2 ms
        {"aspirazione", 8.0, 0},                      // the deepest point below 1 after the front [ms]
        {"aspirazione,soglia=0.85", 8.0, 0},
        {"aspirazione,da=9", NAN, 0},                 // no front within the window, so no suction after it
        {"massa", 1.25e-4, 0},
        {"valore,x=250,t=1", 1.5, 1e-6},              // mesh 1 halfway: (1 + 2)/2
        {"valore,x=500,t=11", 4.0, 1e-6},             // a boundary belongs to the mesh on its right: pLeft 3 + 1
        {"2*picco + -1*minimo", 2 * 2.0 - 0.7, 1e-12},
        {"1000*massa+ 0.5*arrivo,sensore=2", 0.125 + 1.0, 1e-12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const double v = objectiveValue(parseObjective(c.text), f.h, f.s).value;
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(v)) << v;
        else
            EXPECT_NEAR(v, c.expected, c.tol);
    }
}

// Differences to a measured trace: a copy of sensor 2 shifted by 1.5 ms and
// raised by 0.01 has an RMS of 0.01 at the given or the fitted shift, more
// without it; the maximum follows the largest residual.
TEST(Objectives, DifferencesToAMeasuredTraceWithItsShift) {
    const Fixture f;
    Trace m;
    m.name = "p2 [atm]";
    for (int k = 0; k < 11; ++k) {
        m.time.push_back((k + 1) * 1e-3 + 1.5e-3);
        m.value.push_back(1.0 + k / 10.0 + 0.01);
    }
    m.value[5] += 0.05;
    Objective o = parseObjective("scarto");
    attachMeasured(o, {m}, ShiftMode::given, 1.5e-3, 0, 0);
    ASSERT_EQ(o.measured.size(), 1u);
    EXPECT_EQ(o.measured[0].place.sensor, 2);  // from the column's name
    const double rms = std::sqrt((10 * 0.01 * 0.01 + 0.06 * 0.06) / 11);
    ObjectiveResult r = objectiveValue(o, f.h, f.s);
    EXPECT_NEAR(r.value, rms, 1e-12);
    EXPECT_EQ(r.samples, 11);

    attachMeasured(o, {m}, ShiftMode::fitted, 0, -3e-3, 3e-3);
    r = objectiveValue(o, f.h, f.s);
    // The ramp's slope trades shift for offset; the fit can only do better.
    EXPECT_LE(r.value, rms + 1e-12);
    EXPECT_NEAR(r.shift, 1.5e-3, 0.2e-3);

    attachMeasured(o, {m}, ShiftMode::none, 0, 0, 0);
    r = objectiveValue(o, f.h, f.s);
    EXPECT_GT(r.value, 0.1);     // 1.5 ms of a 0.1/ms ramp
    EXPECT_EQ(r.samples, 9);     // the measured samples within the run's span: 2.5 .. 10.5 ms

    Objective largest = parseObjective("scarto_max");
    attachMeasured(largest, {m}, ShiftMode::given, 1.5e-3, 0, 0);
    EXPECT_NEAR(objectiveValue(largest, f.h, f.s).value, 0.06, 1e-12);
}

TEST(Objectives, RefusesPlacesTheRunDoesNotHave) {
    Fixture f;
    struct Case {
        const char* what;
        Objective o;
        const char* says;
    };
    Objective sensor3 = parseObjective("picco");
    sensor3.place.sensor = 3;
    Objective late = parseObjective("scarto");
    Trace m{"p1", {1.0, 1.001}, {1, 1}};  // a second after the run
    attachMeasured(late, {m}, ShiftMode::fitted, 0, -2e-3, 2e-3);
    const Case cases[] = {
        {"sensor 3", sensor3, "sensore 3"},
        {"probe off the duct", parseObjective("picco,x=1200"), "fuori dal condotto"},
        {"another duct", parseObjective("picco,condotto=scarico2"), "scarico2"},
        {"no overlap", late, "non si sovrappone"},
        {"no measured trace", parseObjective("scarto"), "almeno una traccia"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            objectiveValue(c.o, f.h, f.s);
            ADD_FAILURE() << "accepted";
        } catch (const InputError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    f.h.field[static_cast<int>(Quantity::pRight)].clear();
    EXPECT_THROW(objectiveValue(parseObjective("picco,x=200"), f.h, f.s), InputError);
}

TEST(ObjectiveText, RefusesWhatItCannotRead) {
    const char* const texts[] = {
        "pico",                  // no such objective
        "picco,sensore=3",       // no such sensor
        "picco,x=abc",           // not a number
        "picco,t=5",             // t belongs to valore
        "valore",                // valore without its time
        "picco,da=10,a=5",       // an empty window
        "picco,sensore",         // a setting without its value
        "picco+",                // an empty term
        "due*picco",             // a weight that is not a number
    };
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        EXPECT_THROW(parseObjective(t), InputError);
    }
    // The sign of an exponent is not a "+" between terms.
    const Objective o = parseObjective("1e+3*massa + 2E+0*picco,da=1e+0");
    ASSERT_EQ(o.kind, ObjectiveKind::weightedSum);
    ASSERT_EQ(o.terms.size(), 2u);
    EXPECT_EQ(o.terms[0].weight, 1000.0);
    EXPECT_EQ(o.terms[1].term[0].from, 1e-3);
    EXPECT_TRUE(needsMeshPressures(parseObjective("massa + picco,x=10")));
    EXPECT_FALSE(needsMeshPressures(parseObjective("massa + picco,sensore=2")));
}

// The light recorder gives the objectives the same traces as the whole
// history: sensors and a probe of the default run.
TEST(TraceRecorder, SameTracesAsTheWholeHistory) {
    RunInputs in;
    in.resultFile.clear();
    in.model.steps = 300;
    RunHistory full, light;
    HistoryRecorder a(full);
    TraceRecorder b(light, true);
    RunObserver* const observers[] = {&a, &b};
    runSimulation(in, RunOptions{.observers = observers});
    for (const TracePlace place : {TracePlace{1, 0, {}}, TracePlace{2, 0, {}}, TracePlace{0, 1234.5, {}}}) {
        SCOPED_TRACE(place.sensor);
        const Trace x = traceOf(full, place), y = traceOf(light, place);
        EXPECT_EQ(x.time, y.time);
        EXPECT_EQ(x.value, y.value);
    }
    EXPECT_EQ(light.left, full.left);
    EXPECT_EQ(light.right, full.right);
}

// The objectives without a window are the sweep table's columns of the same
// run: peak, minimum, arrival of each sensor and the mass through the valve.
TEST(Objectives, SameNumbersAsTheRunSummary) {
    RunInputs in;
    in.resultFile.clear();
    RunHistory h;
    TraceRecorder traces(h, false);
    SummaryRecorder summary;
    RunObserver* const observers[] = {&traces, &summary};
    runSimulation(in, RunOptions{.observers = observers});
    const RunSummary& s = summary.summary;
    for (int sensor = 1; sensor <= 2; ++sensor) {
        SCOPED_TRACE(sensor);
        const std::string at = ",sensore=" + std::to_string(sensor);
        const SensorSummary& expected = s.sensors[sensor - 1];
        EXPECT_EQ(objectiveValue(parseObjective("picco" + at), h, s).value, expected.peak);
        EXPECT_EQ(objectiveValue(parseObjective("minimo" + at), h, s).value, expected.minimum);
        EXPECT_EQ(objectiveValue(parseObjective("arrivo" + at), h, s).value, expected.arrivalTime * 1e3);
    }
    EXPECT_EQ(objectiveValue(parseObjective("massa"), h, s).value, s.valveMass);
}

} // namespace
