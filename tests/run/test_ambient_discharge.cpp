// The ambient air and the valve's discharge coefficients as inputs: a run
// in another atmosphere shows what the similarity of the gas dynamics
// says, the coefficients follow the valve's open fraction, and bad values
// are refused with their key.
#include <gtest/gtest.h>

#include "tests/run/refusal.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "duct/condotto.h"
#include "numeric/errors.h"
#include "run/discharge_coefficient.h"
#include "run/input_set.h"
#include "run/plenum.h"
#include "run/run_simulation.h"
#include "run/run_summary.h"
#include "run/valve_schedule.h"

namespace {

// The duct as built, and the sensors' and plenum's traces and the largest
// excursion of any mesh's pressure from a given value over the run.
struct Traces final : RunObserver {
    double around = 1.0;
    double firstPressure = 0, firstTemperature = 0, farthest = 0;
    std::vector<double> sensor1, sensor2, plenum;
    void onStart(const RunInputs&, const Tcondotto& duct) override {
        firstPressure = duct.mesh[duct.nMesh].pressure;
        firstTemperature = duct.mesh[1].temperature;
    }
    void onStep(const StepView& v) override {
        sensor1.push_back(v.sensor1);
        sensor2.push_back(v.sensor2);
        plenum.push_back(v.plenum->pressure);
        for (int i = 1; i <= v.duct->nMesh; ++i)
            farthest = std::max(farthest, std::fabs(v.duct->mesh[i].pressure - around));
    }
};

void run(RunInputs in, std::vector<RunObserver*> observers) {
    in.resultFile.clear();
    runSimulation(in, RunOptions{.observers = observers});
}

} // namespace

// A plenum at the ambient pressure sends nothing, whatever the ambient: the
// duct starts at rest at P_a and T_a and stays there to rounding, though the
// valve opens onto a plenum at 773 K.
TEST(Ambient, APlenumAtTheAmbientSendsNothing) {
    struct Case { double pressure, temperature; };
    for (const Case c : {Case{1.2, 350.0}, Case{0.8, 250.0}, Case{1.0, 293.0}}) {
        SCOPED_TRACE(c.pressure);
        RunInputs in;
        in.pressure = c.pressure;
        in.model.ambientPressure = c.pressure;
        in.model.ambientTemperature = c.temperature;
        Traces t;
        t.around = c.pressure;
        run(in, {&t});
        EXPECT_NEAR(t.firstPressure, c.pressure, 1e-15);
        EXPECT_EQ(t.firstTemperature, c.temperature);
        EXPECT_LT(t.farthest, 1e-12);
        EXPECT_NEAR(t.plenum.back(), c.pressure, 1e-12);
    }
}

// Every pressure times k with the temperatures kept is again a solution of
// the equations of one-dimensional gas flow with wall friction (p and rho
// scale alike, u and T do not change): a plenum at 2.4 atm into an ambient
// of 1.2 atm gives 1.2 times the pressures of the default run.
TEST(Ambient, PressuresScaleWithTheAmbient) {
    Traces plain, scaled;
    run(RunInputs{}, {&plain});
    RunInputs in;
    in.pressure = 2.4;
    in.model.ambientPressure = 1.2;
    run(in, {&scaled});
    ASSERT_EQ(plain.sensor2.size(), scaled.sensor2.size());
    double worst = 0;
    for (std::size_t k = 0; k < plain.sensor2.size(); ++k)
        for (const auto& [a, b] : {std::pair{plain.sensor1[k], scaled.sensor1[k]},
                                   std::pair{plain.sensor2[k], scaled.sensor2[k]},
                                   std::pair{plain.plenum[k], scaled.plenum[k]}})
            worst = std::max(worst, std::fabs(b / (1.2 * a) - 1.0));
    // 3e-11 measured: the valve's iterations stop at absolute residuals.
    EXPECT_LT(worst, 1e-9);
}

// A weak pulse (1.05 times the ambient, the plenum at the ambient
// temperature, no friction) runs from the sensor at 1 m to the one at 4 m
// at the speed of sound of the ambient air, a = sqrt(1.4 287 T_a): over
// 3 m at 343.11 m/s at 293 K, in sqrt(293/350) = 0.91496 of that time at
// 350 K. The arrivals come from the summary's front threshold, which is
// relative to the ambient (a threshold 1 + 0.05 (p - 1) would be met at
// once in an ambient of 1.2 atm).
TEST(Ambient, AWeakPulseArrivesAtTheAmbientsSoundSpeed) {
    struct Case { double pressure, temperature; };
    std::vector<double> travel;
    for (const Case c : {Case{1.0, 293.0}, Case{1.2, 350.0}, Case{0.8, 350.0}}) {
        SCOPED_TRACE(c.pressure);
        RunInputs in;
        in.x1 = 1.0;
        in.x2 = 4.0;
        in.pressure = 1.05 * c.pressure;
        in.model.friction = 0.0;
        in.model.ambientPressure = c.pressure;
        in.model.ambientTemperature = c.temperature;
        in.model.plenumTemperature = c.temperature;
        in.model.valve.lift = {{0.0, 0.0}, {0.0005, 1.0}, {0.001, 0.0}};
        SummaryRecorder recorder;
        run(in, {&recorder});
        const double t1 = recorder.summary.sensors[0].arrivalTime, t2 = recorder.summary.sensors[1].arrivalTime;
        ASSERT_FALSE(std::isnan(t1));
        ASSERT_FALSE(std::isnan(t2));
        EXPECT_GT(t1, 0.0015);  // not met at the start
        travel.push_back(t2 - t1);
    }
    // The stations 3.012 m apart take 8.78 ms at 343.11 m/s; the threshold
    // meets the pulse's foot, which the scheme smears ahead of the
    // characteristic as it goes: 8.08 ms measured.
    EXPECT_NEAR(travel[0], 3.012 / 343.11, 0.1 * 3.012 / 343.11);
    // The steps of 27.8 us hold each arrival to 0.4 %: 0.91409 measured.
    EXPECT_NEAR(travel[1] / travel[0], std::sqrt(293.0 / 350.0), 0.005);
    EXPECT_NEAR(travel[2], travel[1], 1e-12);  // the pressure plays no part
}

// The coefficient against the open fraction: held at the first and last
// points beyond them, linear between (hand-computed values).
TEST(DischargeCoefficient, LinearInTheOpenFraction) {
    const std::vector<TablePoint> table = {{0.2, 0.6}, {0.5, 0.75}, {1.0, 0.8}};
    struct Case { double fraction, cd; };
    const Case cases[] = {{0.0, 0.6}, {0.2, 0.6}, {0.35, 0.675}, {0.5, 0.75}, {0.75, 0.775}, {1.0, 0.8}};
    for (const Case& c : cases) EXPECT_NEAR(dischargeCoefficient(0.0, table, c.fraction), c.cd, 1e-15) << c.fraction;
    EXPECT_EQ(dischargeCoefficient(0.7, {}, 0.3), 0.7);
    EXPECT_EQ(dischargeCoefficient(0.0, {}, 0.3), 1.0);  // none given: the area as it is
    RunModel m;
    m.cdOutTable = table;
    const DischargeCoefficients both = dischargeCoefficients(m, 0.35);
    EXPECT_EQ(both.in, 1.0);
    EXPECT_NEAR(both.out, 0.675, 1e-15);

    // The open fraction: of the default schedule, A over its largest area,
    // 149 dA = 149 (0.7 pi D^2/4)/150 (3.4149e-4 m2 at 25 mm), or its cap
    // pi 0.025^2/4 (4.9087e-4 m2) at 40 mm; of a schedule in time, A over
    // its peak area.
    const double dA = 0.7 * std::numbers::pi * 0.025 * 0.025 / 4.0 / 150.0;
    const ValveSchedule narrow(RunModel{}, 0.025), wide(RunModel{}, 0.040);
    EXPECT_NEAR(narrow.fullArea(), 149.0 * dA, 1e-15);
    EXPECT_NEAR(wide.fullArea(), std::numbers::pi * 0.025 * 0.025 / 4.0, 1e-18);
    RunModel ramps;
    ramps.valve.openTime = 0.001;
    ramps.valve.peakArea = 2e-4;
    const ValveSchedule timed(ramps, 0.025);
    EXPECT_EQ(timed.fullArea(), 2e-4);
    EXPECT_EQ(timed.openFraction(1e-4), 0.5);
    EXPECT_EQ(timed.openFraction(3e-4), 1.0);
    EXPECT_EQ(timed.openFraction(0.0), 0.0);
}

// Refused before anything is touched, named by their key, in the user's
// words; the Italian message and its English translation for one of them.
TEST(AmbientAndDischarge, BadValuesAreRefused) {
    struct Case {
        const char* what;
        void (*set)(RunModel&);
        const char* key;
    };
    const Case cases[] = {
        {"an ambient of 0 atm", [](RunModel& m) { m.ambientPressure = 0; }, "ambient_pressure_atm"},
        {"a negative ambient", [](RunModel& m) { m.ambientPressure = -1; }, "ambient_pressure_atm"},
        {"an ambient beyond 1000 atm", [](RunModel& m) { m.ambientPressure = 1e4; }, "ambient_pressure_atm"},
        {"an ambient not a number", [](RunModel& m) { m.ambientPressure = NAN; }, "ambient_pressure_atm"},
        {"an ambient at 0 K", [](RunModel& m) { m.ambientTemperature = 0; }, "ambient_temperature_k"},
        {"an infinite ambient temperature", [](RunModel& m) { m.ambientTemperature = INFINITY; },
         "ambient_temperature_k"},
        {"a hot ambient that the time step outruns", [](RunModel& m) { m.ambientTemperature = 5000; }, "dt_us"},
        {"a negative Cd in", [](RunModel& m) { m.cdIn = -0.5; }, "cd_in"},
        {"a Cd out above 2", [](RunModel& m) { m.cdOut = 2.5; }, "cd_out"},
        {"a Cd not a number", [](RunModel& m) { m.cdIn = NAN; }, "cd_in"},
        {"a table's fractions not rising", [](RunModel& m) { m.cdInTable = {{0, 0.6}, {0.5, 0.7}, {0.5, 0.8}}; },
         "cd_in"},
        {"a table's fraction above 1", [](RunModel& m) { m.cdOutTable = {{0, 0.6}, {1.5, 0.8}}; }, "cd_out"},
        {"a table's fraction below 0", [](RunModel& m) { m.cdOutTable = {{-0.1, 0.6}, {1, 0.8}}; }, "cd_out"},
        {"a Cd of 0 in a table", [](RunModel& m) { m.cdInTable = {{0, 0}, {1, 0.8}}; }, "cd_in"},
        {"a Cd not finite in a table", [](RunModel& m) { m.cdInTable = {{0, INFINITY}}; }, "cd_in"},
        {"a constant beside a table", [](RunModel& m) { m.cdIn = 0.7; m.cdInTable = {{0, 0.6}, {1, 0.8}}; }, "cd_in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunInputs in;
        c.set(in.model);
        expectRefused(in, c.key);
    }
    // The edges accepted, and the stability limit of a cold ambient.
    RunInputs edge;
    edge.model.cdIn = 2.0;
    edge.model.cdOutTable = {{0.0, 0.01}, {1.0, 2.0}};
    edge.model.ambientPressure = 0.001;
    edge.model.ambientTemperature = 100.0;
    EXPECT_NO_THROW(checkInputs(edge));

    RunInputs bad;
    bad.model.cdInTable = {{0.0, 0.6}, {0.3, 0.7}, {0.2, 0.8}};
    try {
        checkInputs(bad);
        ADD_FAILURE() << "accepted";
    } catch (const InputError& e) {
        EXPECT_STREQ(e.what(), "Coefficiente di efflusso verso il condotto (cd_in), punto 3: l'apertura 0.2 non "
                               "cresce (punto prima 0.3).");
    }
}

// An input set holds a coefficient as a number or as a list of
// [fraction, cd] under the same key, and the ambient where it differs.
TEST(AmbientAndDischarge, InputSetsCarryThem) {
    RunInputs in;
    in.model.ambientPressure = 0.95;
    in.model.ambientTemperature = 310;
    in.model.cdIn = 0.8;
    in.model.cdOutTable = {{0.0, 0.6}, {0.5, 0.7}, {1.0, 0.75}};
    const std::string json = inputSetJson(in);
    EXPECT_NE(json.find("\"cd_in\": 0.8"), std::string::npos) << json;
    EXPECT_NE(json.find("\"ambient_pressure_atm\": 0.95"), std::string::npos) << json;
    EXPECT_EQ(parseInputSet(json), in);
    EXPECT_EQ(inputSetJson(RunInputs{}).find("ambient"), std::string::npos);
    EXPECT_EQ(inputSetJson(RunInputs{}).find("cd_"), std::string::npos);
    // A number given replaces a table and a table a number.
    const RunInputs table = parseInputSet(R"({"cd_in": [[0, 0.6], [1, 0.8]]})", in);
    EXPECT_EQ(table.model.cdIn, 0.0);
    EXPECT_EQ(table.model.cdInTable, (std::vector<TablePoint>{{0, 0.6}, {1, 0.8}}));
    EXPECT_TRUE(parseInputSet(R"({"cd_out": 0.9})", in).model.cdOutTable.empty());
    for (const char* text : {R"({"cd_in": []})", R"({"cd_in": [[0, 0.6], [1]]})", R"({"cd_out": "0.8"})"}) {
        try {
            parseInputSet(text);
            ADD_FAILURE() << text;
        } catch (const InputError& e) {
            EXPECT_NE(std::string(e.key()).find("cd_"), std::string::npos) << text;
        }
    }
}
