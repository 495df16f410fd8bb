// The model's constants as inputs: the defaults given explicitly write the
// seed's bytes, every new input is refused outside its range, and the new
// inputs show what the physics says they must (reflection at a step in
// diameter, doubling at the closed valve, convergence under refinement,
// conservation without friction).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "numeric/errors.h"
#include "run/input_set.h"
#include "run/run_history.h"
#include "run/run_summary.h"
#include "run/lift_file.h"
#include "run/valve_schedule.h"
#include "duct/condotto.h"
#include "run/run_observer.h"
#include "run/run_simulation.h"
#include "tests/run/refusal.h"
#include "tests/support/fixtures.h"

namespace {

using fixtures::TempDir;

std::string fileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The run of inputs held in memory (no result file).
RunHistory historyOf(RunInputs inputs) {
    inputs.resultFile.clear();
    RunHistory h;
    HistoryRecorder recorder(h);
    RunObserver* const observers[] = {&recorder};
    runSimulation(inputs, RunOptions{.observers = observers});
    return h;
}

// A weak, short pulse: the plenum at 1.05 atm behind a valve that opens and
// closes again over 1 ms, no friction.
RunInputs weakPulse() {
    RunInputs in;
    in.pressure = 1.05;
    in.model.friction = 0.0;
    in.model.plenumTemperature = 293.0;
    in.model.valve.lift = {{0.0, 0.0}, {0.0005, 1.0}, {0.001, 0.0}};
    return in;
}

// The time integral of p - 1 [s] at xMm over the records with times in
// [t0, t1] s: a pulse's integral is kept by the scheme's smearing, its peak
// is not.
double pulseIntegral(const RunHistory& h, double xMm, double t0, double t1) {
    double sum = 0;
    for (int k = 0; k < h.steps; ++k)
        if (h.time[k] >= t0 && h.time[k] <= t1) sum += (h.valueAt(Quantity::pressure, k, xMm) - 1.0) * h.inputs.model.dt;
    return sum;
}

} // namespace

TEST(RunModel, TheDefaultsGivenExplicitlyWriteTheSameBytes) {
    TempDir dir;
    RunInputs plain;
    plain.resultFile = (dir.path / "a.cnd").string();
    runSimulation(plain);

    // Every default typed as a user types it, in the unit of its key.
    RunInputs given = plain;
    given.resultFile = (dir.path / "b.cnd").string();
    for (const InputKey& key : modelKeys) setInputValue(given, key, keyValue(plain, key));
    setInputValue(given, *findInputKey("steps"), 2500);
    setInputValue(given, *findInputKey("dt_us"), keyValue(plain, *findInputKey("dt_us")));
    given.model.shape = {{0.0, 0.025}, {5.0, 0.025}};
    // Discharge coefficients of 1: the area as it is.
    given.model.cdIn = 1.0;
    given.model.cdOutTable = {{0.0, 1.0}, {1.0, 1.0}};
    runSimulation(given);
    EXPECT_EQ(given.model.dt, plain.model.dt);
    EXPECT_EQ(fileBytes(dir.path / "a.cnd"), fileBytes(dir.path / "b.cnd"));
}

// A duct of 25 mm widening to 35 mm at 3 m, the plenum at the ambient
// temperature (no hot gas whose contact surface would reflect too): linear
// acoustics gives the pressure reflection coefficient of an area step,
//   R = (A1 - A2)/(A1 + A2) = (25^2 - 35^2)/(25^2 + 35^2) = -0.3243,
// and a closed end doubles the excess pressure of the wave arriving there.
// The pulses are measured by their time integrals of p - 1 at 1.5 m, over
// windows of +-1 m of travel around their arrival.
TEST(RunModel, AWeakPulseReflectsAtAStepInDiameterAndDoublesAtTheClosedValve) {
    RunInputs in = weakPulse();
    in.length = 6.0;
    in.x2 = 5.0;
    in.model.shape = {{0.0, 0.025}, {3.0, 0.025}, {3.0, 0.035}, {6.0, 0.035}};
    const RunHistory h = historyOf(in);
    const double a = 343.11;  // [m/s]
    const double incident = pulseIntegral(h, 1500.0, 0.0, 2.5 / a);
    const double reflected = pulseIntegral(h, 1500.0, 3.5 / a, 5.5 / a);       // 1.5 + 3 m of travel
    const double atValve = pulseIntegral(h, 0.0, 5.0 / a, 7.0 / a);            // 6 m
    const double coefficient = (0.025 * 0.025 - 0.035 * 0.035) / (0.025 * 0.025 + 0.035 * 0.035);
    EXPECT_GT(incident, 0.0);
    EXPECT_NEAR(reflected / incident, coefficient, 0.03 * std::fabs(coefficient));  // -0.318 measured
    EXPECT_NEAR(atValve / reflected, 2.0, 0.02 * 2.0);                              // 1.982 measured
}

// A smooth, weak pulse (a cosine lift over 6 ms, 1.05 atm, the plenum at
// 293 K) in a 3 m duct at mesh lengths 60, 30, 15 and 7.5 mm, the time step
// scaled alike: the difference between successive refinements of the
// pressure trace at 1.5 m falls by 2^p a halving, p the observed order
// (0.48 measured: the scheme's interpolation at the foot of each
// characteristic smears a pulse as a first-order scheme with half-order
// convergence of the trace's RMS), and the front's arrival converges.
TEST(RunModel, AWeakPulseConvergesUnderRefinement) {
    const double meshes[] = {0.06, 0.03, 0.015, 0.0075};
    std::vector<RunHistory> runs;
    for (double m : meshes) {
        RunInputs in;
        in.pressure = 1.05;
        in.length = 3.0;
        in.x2 = 2.0;
        in.model.plenumTemperature = 293.0;
        for (int j = 0; j <= 40; ++j) {
            const double t = 0.006 * j / 40.0;
            in.model.valve.lift.push_back({t, 0.5 - 0.5 * std::cos(2.0 * 3.141592653589793 * t / 0.006)});
        }
        in.model.meshLength = m;
        in.model.dt = (1.0 / 36000.0) * (m / 0.03);
        in.model.steps = std::round(0.012 / in.model.dt);
        runs.push_back(historyOf(in));
    }
    std::vector<double> differences, arrivals;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const RunHistory& h = runs[r];
        std::vector<double> trace;
        h.traceAt(Quantity::pressure, 1500.0, trace);
        arrivals.push_back(frontArrivalTime(h.time.data(), trace.data(), h.steps, 1.05));
        if (r + 1 == runs.size()) break;
        const RunHistory& finer = runs[r + 1];
        double sum = 0;
        for (int k = 0; k < h.steps; ++k) {  // the same times: step k + 1 here is step 2k + 2 there
            const double d =
                h.valueAt(Quantity::pressure, k, 1500.0) - finer.valueAt(Quantity::pressure, 2 * k + 1, 1500.0);
            sum += d * d;
        }
        differences.push_back(std::sqrt(sum / h.steps));
    }
    for (std::size_t r = 0; r + 1 < differences.size(); ++r) {
        SCOPED_TRACE(meshes[r]);
        const double order = std::log2(differences[r] / differences[r + 1]);
        EXPECT_GT(order, 0.4);
        EXPECT_LT(order, 1.5);
        EXPECT_LT(std::fabs(arrivals[r + 2] - arrivals[r + 1]), std::fabs(arrivals[r + 1] - arrivals[r]));
    }
}

// The valve's schedules in time and their repetition, against areas worked
// out by hand: ramps of 1, 2 and 1 ms to 100 mm2, and the same every 5 ms.
TEST(RunModel, TheValveFollowsItsScheduleInTime) {
    RunModel model;
    model.dt = 1e-4;
    model.valve.openTime = 0.001;
    model.valve.holdTime = 0.002;
    model.valve.closeTime = 0.001;
    model.valve.peakArea = 1e-4;
    struct Case { int step; double area; };
    const Case ramps[] = {{5, 0.5e-4}, {10, 1e-4}, {25, 1e-4}, {35, 0.5e-4}, {40, 0.0}, {60, 0.0}};
    const ValveSchedule once(model, 0.025);
    for (const Case& c : ramps) EXPECT_NEAR(once.areaOfStep(c.step, 0.0), c.area, 1e-15) << c.step;
    model.period = 0.005;
    model.cycles = 2;
    const ValveSchedule twice(model, 0.025);
    const Case repeated[] = {{55, 0.5e-4}, {60, 1e-4}, {85, 0.5e-4}, {105, 0.0}, {110, 0.0}};
    for (const Case& c : repeated) EXPECT_NEAR(twice.areaOfStep(c.step, 0.0), c.area, 1e-15) << c.step;
    RunInputs in;
    in.model = model;
    EXPECT_EQ(stepCountOf(in), 100);  // two cycles of 5 ms at 0.1 ms
    in.model.steps = 30;
    EXPECT_EQ(stepCountOf(in), 30);   // given steps win
    // A lift curve: fractions of the peak area, linear between its points.
    RunModel lift;
    lift.dt = 1e-4;
    lift.valve.peakArea = 2e-4;
    lift.valve.lift = {{0.0, 0.0}, {0.002, 1.0}, {0.003, 0.25}};
    const ValveSchedule curve(lift, 0.025);
    EXPECT_NEAR(curve.areaOfStep(10, 0.0), 1e-4, 1e-15);
    EXPECT_NEAR(curve.areaOfStep(25, 0.0), 2e-4 * 0.625, 1e-15);
    EXPECT_NEAR(curve.areaOfStep(50, 0.0), 2e-4 * 0.25, 1e-15);  // the last fraction held
}

// Every new input refused outside its range, before anything is touched,
// naming its key.
TEST(RunModel, InputsOutsideTheirRangesAreRefused) {
    const double nan = std::nan(""), inf = INFINITY;
    struct Case {
        const char* what;
        void (*set)(RunInputs&);
        const char* key;
    };
    const Case cases[] = {
        {"no steps", [](RunInputs& i) { i.model.steps = -1; }, "steps"},
        {"a fraction of a step", [](RunInputs& i) { i.model.steps = 10.5; }, "steps"},
        {"a negative time step", [](RunInputs& i) { i.model.dt = -1e-5; }, "dt_us"},
        {"a time step beyond the stability limit", [](RunInputs& i) { i.model.dt = 1e-4; }, "dt_us"},
        {"no mesh length", [](RunInputs& i) { i.model.meshLength = 0; }, "mesh_mm"},
        {"too many meshes", [](RunInputs& i) { i.model.meshLength = 0.0004; }, "length_mm"},  // 12500
        {"a mesh longer than the duct", [](RunInputs& i) { i.model.meshLength = 6.0; }, "length_mm"},
        {"a plenum at 0 K", [](RunInputs& i) { i.model.plenumTemperature = 0; }, "plenum_temperature_k"},
        {"negative friction", [](RunInputs& i) { i.model.friction = -0.001; }, "friction"},
        {"friction not a number", [](RunInputs& i) { i.model.friction = NAN; }, "friction"},
        {"an opening of infinite time", [](RunInputs& i) { i.model.valve.openTime = INFINITY; }, "valve.open_ms"},
        {"a negative peak area", [](RunInputs& i) { i.model.valve.peakArea = -1e-6; }, "valve.peak_area_mm2"},
        {"ramps and a lift curve", [](RunInputs& i) {
             i.model.valve.openTime = 0.001;
             i.model.valve.lift = {{0, 0}, {0.001, 1}};
         }, "valve"},
        {"a lift curve going back in time", [](RunInputs& i) { i.model.valve.lift = {{0, 0}, {0.002, 1}, {0.001, 0}}; },
         "valve.lift"},
        {"a lift fraction above 1", [](RunInputs& i) { i.model.valve.lift = {{0, 0}, {0.001, 1.2}}; }, "valve.lift"},
        {"cycles without a period", [](RunInputs& i) { i.model.cycles = 3; }, "period_ms"},
        {"half a cycle", [](RunInputs& i) { i.model.cycles = 1.5; i.model.period = 0.01; }, "cycles"},
        // A period shorter than one cycle of the schedule: of the steps
        // (shut again at step 350 of 1/36000 s, 9.72 ms), of ramps, of a lift curve.
        {"a period within the schedule of steps", [](RunInputs& i) { i.model.period = 0.0096; i.model.cycles = 2; },
         "period_ms"},
        {"a period within the ramps", [](RunInputs& i) {
             i.model.valve.openTime = i.model.valve.closeTime = 0.002;
             i.model.period = 0.001;
         }, "period_ms"},
        {"a period within the lift curve", [](RunInputs& i) {
             i.model.valve.lift = {{0, 0}, {0.001, 1}, {0.004, 0}};
             i.model.period = 0.0035;
         }, "period_ms"},
        {"a shape of one point", [](RunInputs& i) { i.model.shape = {{0, 0.025}}; }, "shape"},
        {"a shape not from the valve", [](RunInputs& i) { i.model.shape = {{0.1, 0.025}, {5, 0.025}}; }, "shape"},
        {"a shape short of the length", [](RunInputs& i) { i.model.shape = {{0, 0.025}, {4, 0.025}}; }, "shape"},
        {"a shape going back", [](RunInputs& i) { i.model.shape = {{0, 0.025}, {3, 0.03}, {2, 0.03}, {5, 0.03}}; },
         "shape"},
        {"a zero diameter", [](RunInputs& i) { i.model.shape = {{0, 0.025}, {5, 0}}; }, "shape"},
        {"a step at the open end", [](RunInputs& i) { i.model.shape = {{0, 0.025}, {5, 0.025}, {5, 0.035}}; }, "shape"},
        {"three points at one place", [](RunInputs& i) { i.model.shape = {{0, 0.02}, {2, 0.02}, {2, 0.03}, {2, 0.04}, {5, 0.04}}; },
         "shape"},
        {"a wall-shear friction of 0.5", [](RunInputs& i) { i.model.wallShearFriction = 0.5; }, "wall_shear_friction"},
        {"a wave mass consistency of 2", [](RunInputs& i) { i.model.waveMassConsistency = 2; },
         "wave_mass_consistency"},
    };
    (void)nan;
    (void)inf;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunInputs in;
        in.resultFile.clear();
        c.set(in);
        expectRefused(in, c.key);
    }
    // The stability limit of the default duct: its meshes of 5 m / 166 =
    // 30.12 mm crossed at 343.11 m/s in 87.78 us.
    RunInputs edge;
    edge.model.dt = 87.7e-6;
    EXPECT_NO_THROW(checkInputs(edge));
    edge.model.dt = 87.8e-6;
    EXPECT_THROW(checkInputs(edge), InputError);
    // A period of exactly one cycle is accepted, and the bound the message
    // names is one the check accepts.
    RunInputs period;
    period.model.period = 0.0096;
    try {
        checkInputs(period);
        ADD_FAILURE() << "accepted";
    } catch (const InputError& e) {
        EXPECT_NE(std::string(e.what()).find("da 9.73 ms"), std::string::npos) << e.what();
    }
    period.model.period = 0.00973;
    EXPECT_NO_THROW(checkInputs(period));
    // A step at the valve (a port narrower than the duct) is a duct's shape.
    RunInputs port;
    port.model.shape = {{0, 0.025}, {0, 0.035}, {5, 0.035}};
    EXPECT_NO_THROW(checkInputs(port));
    period.model.valve.openTime = period.model.valve.closeTime = 0.002;
    period.model.period = 0.004;
    EXPECT_NO_THROW(checkInputs(period));
}

// A pulse repeated every 10 ms, four times: one peak per cycle at each
// sensor, and the steps cover the cycles when none are given.
TEST(RunModel, ARepeatedPulseGivesEachCyclesPeak) {
    RunInputs in;
    in.resultFile.clear();
    in.model.valve.openTime = 0.002;
    in.model.valve.closeTime = 0.002;
    in.model.period = 0.010;
    in.model.cycles = 4;
    SummaryRecorder recorder;
    RunObserver* const observers[] = {&recorder};
    runSimulation(in, RunOptions{.observers = observers});
    EXPECT_EQ(recorder.summary.records, 1440);  // 4 x 10 ms at 1/36000 s
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE(s);
        const std::vector<double>& peaks = recorder.summary.cyclePeaks[s];
        ASSERT_EQ(peaks.size(), 4u);
        for (double p : peaks) EXPECT_GT(p, 1.0);  // the plenum empties: each later pulse weaker
        EXPECT_DOUBLE_EQ(*std::max_element(peaks.begin(), peaks.end()), recorder.summary.sensors[s].peak);
    }
}

// A lift curve from a spreadsheet in either dialect, and its faults named
// with their row.
TEST(RunModel, ALiftCurveReadsFromACsvFile) {
    TempDir dir;
    const auto write = [&](const char* name, const char* text) {
        std::ofstream((dir.path / name).string(), std::ios::binary) << text;
        return (dir.path / name).string();
    };
    const std::vector<TablePoint> expected = {{0.0, 0.0}, {0.0015, 0.5}, {0.003, 0.0}};
    EXPECT_EQ(readLiftFile(write("a.csv", "t [ms],alzata\r\n0,0\r\n1.5,0.5\r\n3,0\r\n")), expected);
    EXPECT_EQ(readLiftFile(write("b.csv", "t [ms];alzata\n0;0\n\"1,5\";0,5\n3;0\n")), expected);
    // Without a header the first row is the curve's first point, in either
    // dialect, also when it is the only one.
    EXPECT_EQ(readLiftFile(write("d.csv", "0,0\n1.5,0.5\n3,0\n")), expected);
    EXPECT_EQ(readLiftFile(write("e.csv", "0;0\n1,5;0,5\n3;0\n")), expected);
    EXPECT_EQ(readLiftFile(write("f.csv", "1,0.5\n")), (std::vector<TablePoint>{{0.001, 0.5}}));
    EXPECT_THROW(readLiftFile(write("g.csv", "t [ms],alzata\n")), InputError);
    try {
        readLiftFile(write("c.csv", "t,f\n0,0\n1,x\n"));
        ADD_FAILURE() << "accepted";
    } catch (const InputError& e) {
        EXPECT_NE(std::string(e.what()).find("riga 3"), std::string::npos) << e.what();
    }
    EXPECT_THROW(readLiftFile((dir.path / "missing.csv").string()), IoError);
    // A folder, and a device that never ends, refused at once as every input file is.
    const struct {
        std::string path;
        const char* says;
    } notFiles[] = {{dir.path.string(), "è una cartella"}, {"/dev/zero", "è un dispositivo"}};
    for (const auto& c : notFiles) {
        try {
            readLiftFile(c.path);
            ADD_FAILURE() << c.path;
        } catch (const IoError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    // Named in an input set, the file's curve becomes the valve's.
    const RunInputs in = parseInputSet(R"({"valve": {"lift_file": ")" + (dir.path / "a.csv").string() + R"("}})");
    EXPECT_EQ(in.model.valve.lift, expected);
    // A relative lift file of a set, from the set's folder: the set of a
    // result written in another folder (beside the result file) names the
    // same file from there, and is read back with the same curve.
    const std::filesystem::path sets = std::filesystem::relative(dir.path) / "sets";
    std::filesystem::create_directories(sets);
    std::filesystem::create_directories(dir.path / "out");
    std::filesystem::copy_file(dir.path / "a.csv", sets / "lift.csv");
    std::ofstream((sets / "s.json").string()) << R"({"valve": {"lift_file": "lift.csv"}})";
    const RunInputs fromSet = readInputSet((sets / "s.json").string());
    ASSERT_EQ(fromSet.model.valve.lift, expected);
    EXPECT_EQ(readLiftFile(fromSet.model.valve.liftFile), expected);  // as the window reads it again
    for (const std::filesystem::path& beside : {dir.path / "out" / "r.json", std::filesystem::relative(dir.path) / "r.json"}) {
        SCOPED_TRACE(beside.string());
        writeInputSet(fromSet, beside.string());
        EXPECT_EQ(readInputSet(beside.string()).model.valve.lift, expected) << fileBytes(beside);
    }
    EXPECT_NE(fileBytes(dir.path / "out" / "r.json").find("\"../sets/lift.csv\""), std::string::npos);
}

// An input set holds the model's inputs that differ from the defaults, and
// reads them back; a set of the defaults is the seed's.
TEST(RunModel, InputSetsCarryTheModel) {
    EXPECT_EQ(inputSetJson(RunInputs{}).find("steps"), std::string::npos);
    RunInputs in;
    in.model.steps = 1000;
    in.model.friction = 0;
    in.model.plenumTemperature = 600;
    in.model.shape = {{0.0, 0.025}, {2.5, 0.025}, {2.5, 0.035}, {5.0, 0.035}};
    in.model.valve.openTime = 0.0015;
    in.model.valve.peakArea = 2e-4;
    in.model.period = 0.02;
    in.model.cycles = 3;
    const std::string json = inputSetJson(in);
    EXPECT_NE(json.find("\"valve\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"open_ms\": 1.5"), std::string::npos) << json;
    EXPECT_EQ(parseInputSet(json), in);
    RunInputs lifted;
    lifted.model.valve.lift = {{0.0, 0.0}, {0.001, 1.0}, {0.002, 0.0}};
    EXPECT_EQ(parseInputSet(inputSetJson(lifted)), lifted);
    EXPECT_THROW(parseInputSet(R"({"shape": [[0, 25], [5000]]})"), InputError);
    for (const char* empty : {R"({"shape": []})", R"({"valve": {"lift": []}})"}) {
        SCOPED_TRACE(empty);
        try {
            parseInputSet(empty);
            ADD_FAILURE() << "accepted";
        } catch (const InputError& e) {
            EXPECT_NE(std::string(e.what()).find("lista vuota"), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(parseInputSet(R"({"valve": {"open": 1}})"), InputError);
    EXPECT_THROW(parseInputSet(R"({"valve": 3})"), InputError);
}

// The corrected forms from the input set reach the duct: with the waves held
// to the meshes' mass every mesh's pressure is its m R T/V after every step,
// where the default run of exhaust gas at 773 K into air at 293 K departs
// from it by more than 1e-3.
TEST(RunModel, TheCorrectedFormsReachTheDuct) {
    struct StateCheck final : RunObserver {
        bool wallShear = false, consistent = false;
        double worst = 0.0;  // largest |m R T/(V p) - 1| of any mesh and step
        void onStart(const RunInputs&, const Tcondotto& duct) override {
            wallShear = duct.wallShearFriction;
            consistent = duct.massConsistentWaves;
        }
        void onStep(const StepView& view) override {
            for (int i = 1; i <= view.duct->nMesh; ++i) {
                const Tmesh& m = view.duct->mesh[i];
                const double pc = m.mass * m.gasR * m.temperature / (m.volume * 101325.0);
                worst = std::max(worst, std::fabs(pc / m.pressure - 1.0));
            }
        }
    };
    auto check = [](const RunInputs& inputs) {
        StateCheck c;
        RunObserver* const observers[] = {&c};
        RunInputs in = inputs;
        in.resultFile.clear();
        runSimulation(in, RunOptions{.observers = observers});
        return c;
    };
    RunInputs plain;
    plain.model.steps = 400;
    const StateCheck corrected =
        check(parseInputSet(R"({"wall_shear_friction": 1, "wave_mass_consistency": 1})", plain));
    EXPECT_TRUE(corrected.wallShear);
    EXPECT_TRUE(corrected.consistent);
    EXPECT_LT(corrected.worst, 1e-13);
    const StateCheck today = check(plain);
    EXPECT_FALSE(today.wallShear || today.consistent);
    EXPECT_GT(today.worst, 1e-3);
}
