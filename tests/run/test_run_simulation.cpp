#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <thread>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/errors.h"
#include "duct/condotto.h"
#include "run/plenum.h"
#include "run/run_simulation.h"
#include "run/run_summary.h"
#include "tests/support/fixtures.h"

namespace fs = std::filesystem;

namespace {

using fixtures::TempDir;

// What a test reads of one record: the numbers of the time line, of the
// header line, and of the mesh lines.
struct Record {
    std::vector<double> timeLine, header;
    int nMesh = 0;
    std::vector<std::vector<double>> meshes;
};

std::vector<double> numbers(const std::string& line) {
    // Fields 4 to 6 of the time line touch each other: each S field is 23
    // characters wide, so split the time line by position, the rest by blanks.
    std::vector<double> out;
    std::istringstream in(line);
    double v;
    while (in >> v) out.push_back(v);
    return out;
}

std::vector<double> timeLineNumbers(const std::string& line) {
    std::vector<double> out = numbers(line.substr(0, line.size() - 69));
    for (std::size_t at = line.size() - 69; at < line.size(); at += 23) out.push_back(std::stod(line.substr(at, 23)));
    return out;
}

std::vector<Record> readResult(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        EXPECT_FALSE(line.empty() || line.back() != '\r') << "line " << lines.size() + 1 << " without CR LF";
        if (!line.empty()) line.pop_back();
        lines.push_back(line);
    }
    std::vector<Record> records;
    std::size_t i = 0;
    while (i + 3 <= lines.size()) {
        Record r;
        r.timeLine = timeLineNumbers(lines[i++]);
        r.header = numbers(lines[i++]);
        r.nMesh = std::stoi(lines[i++]);
        for (int m = 0; m < r.nMesh && i < lines.size(); ++m) r.meshes.push_back(numbers(lines[i++]));
        EXPECT_EQ(lines.at(i++), "");
        records.push_back(std::move(r));
    }
    EXPECT_EQ(i, lines.size());
    return records;
}

// The window's initial inputs in SI units.
struct Inputs {
    int gas = 1;
    double V = 0.000912, D = 0.025, L = 5.0, p = 2.0, x1 = 0.1, x2 = 3.0;
};

std::vector<Record> run(const TempDir& dir, const Inputs& in) {
    const std::string path = dir.file("condotto.cnd");
    runSimulation(path, in.gas, in.V, in.D, in.L, in.p, in.x1, in.x2);
    return readResult(path);
}

// First time at which a series of (t, value) rises above level.
double firstAbove(const std::vector<Record>& records, int field, double level) {
    for (const Record& r : records)
        if (r.timeLine[field] > level) return r.timeLine[0];
    return -1.0;
}

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What an observer saw of one step.
struct StepSeen {
    int step;
    double time, plenumPressure, plenumMass, sensor1, sensor2, meshPLeft1, meshPLeft2;
    double valveArea, valveMass, boundMass;
};

// Logs what the run shows; space for every step taken in onStart. Sets
// *stop at step stopAt.
class ObserverLog final : public RunObserver {
public:
    void onStart(const RunInputs& inputs, const Tcondotto& duct) override {
        ++starts;
        meshes = duct.nMesh;
        firstMesh = &duct.mesh[1];
        initialMass = startPlenum(inputs.gasFlag, inputs.volume, inputs.pressure).mass;
        steps.reserve(stepCount);
        warnings.reserve(100000);
    }
    void onStep(const StepView& v) override {
        steps.push_back({v.step, v.time, v.plenum->pressure, v.plenum->mass, v.sensor1, v.sensor2,
                         v.duct->mesh[v.sensorMesh1].pLeft, v.duct->mesh[v.sensorMesh2].pLeft, v.valveArea,
                         v.valveMass, v.duct->bound[0].dMass});
        sensorMeshes = {v.sensorMesh1, v.sensorMesh2};
        if (v.step == stopAt) stop->store(true);
    }
    void onWarning(int step, WarningKind kind, int mesh) override {
        warnings.emplace_back(step, kind);
        warnedMeshes.push_back(mesh);
    }
    void onEnd(int records) override { ends.push_back(records); }

    int starts = 0, meshes = 0, stopAt = 0;
    double initialMass = 0;
    std::atomic<bool>* stop = nullptr;
    std::vector<StepSeen> steps;
    std::vector<std::pair<int, WarningKind>> warnings;
    std::vector<int> warnedMeshes;
    const Tmesh* firstMesh = nullptr;  // only compared, never read
    std::vector<int> ends;
    std::pair<int, int> sensorMeshes;
};

constexpr double areaStep = 0.025 * 0.025 * M_PI / 4.0 * 0.7 / 150.0;  // [m2]

} // namespace

TEST(RunSimulation, DefaultRun) {
    TempDir dir;
    const std::vector<Record> records = run(dir, Inputs{});
    ASSERT_EQ(records.size(), 2500u);
    for (std::size_t k = 0; k < records.size(); ++k) {
        const Record& r = records[k];
        ASSERT_EQ(r.nMesh, 166);
        ASSERT_EQ(r.meshes.size(), 166u);
        EXPECT_EQ(r.timeLine[1], double(k + 1));
        // The sensors read pLeft of meshes 3 and 100 (written again, rounded, in the mesh lines).
        EXPECT_NEAR(r.timeLine[4], r.meshes[2][1], 0.0005 + 1e-12);
        EXPECT_NEAR(r.timeLine[5], r.meshes[99][1], 0.0005 + 1e-12);
    }
    EXPECT_DOUBLE_EQ(records[2499].timeLine[0], 2500.0 / 36000.0);
    EXPECT_NEAR(records[148].header[0], 0.0003413209518431419, 1e-18);  // 149 dA at step 149
    EXPECT_EQ(records[149].header[0], records[148].header[0]);           // held
    EXPECT_GT(records[348].header[0], -1e-18);
    for (std::size_t k = 349; k < records.size(); ++k) ASSERT_EQ(records[k].header[0], 0.0) << "step " << k + 1;

    // The last mesh line ends at the duct's length; positions accumulate by dx.
    EXPECT_DOUBLE_EQ(records[0].meshes[165][2], 5000.0);
    EXPECT_DOUBLE_EQ(records[0].meshes[1][0], 30.12);

    // The plenum mass m = P p0 V/(R T) falls by the mass that crossed the valve.
    for (std::size_t k = 1; k < records.size(); ++k) {
        const auto mass = [](const Record& r) { return r.timeLine[2] * 101325.0 * 0.000912 / (287.0 * r.timeLine[3]); };
        ASSERT_NEAR(mass(records[k - 1]) - mass(records[k]), records[k].header[2], 1e-16) << "step " << k + 1;
    }

    // The pulse reaches the second sensor later by about the distance over
    // the speed of sound (meshes 3 and 100: 97 dx apart).
    const double distance = 97.0 * 5.0 / 166.0;  // [m]
    const double delay = firstAbove(records, 5, 1.02) - firstAbove(records, 4, 1.02);
    EXPECT_GT(delay, 0.7 * distance / 343.1);
    EXPECT_LT(delay, 1.1 * distance / 343.1);
}

TEST(RunSimulation, ExhaustGasPlenum) {
    TempDir dir;
    Inputs in;
    in.gas = 0;
    const std::vector<Record> records = run(dir, in);
    ASSERT_EQ(records.size(), 2500u);
    // While gas only flows into the duct the plenum stays pure exhaust gas (R = 300).
    for (std::size_t k = 1; k < 100; ++k) {
        const auto mass = [](const Record& r) { return r.timeLine[2] * 101325.0 * 0.000912 / (300.0 * r.timeLine[3]); };
        ASSERT_GT(records[k].header[2], 0.0);
        ASSERT_NEAR(mass(records[k - 1]) - mass(records[k]), records[k].header[2], 1e-16) << "step " << k + 1;
    }
}

TEST(RunSimulation, WideDuctHoldsTheLargestValveArea) {
    TempDir dir;
    Inputs in;
    in.D = 0.05;
    const std::vector<Record> records = run(dir, in);
    const double largest = 0.025 * 0.025 * M_PI / 4.0;
    EXPECT_NEAR(records[148].header[0], largest, 1e-18);
    EXPECT_NEAR(records[200].header[0], largest - 4.0 * areaStep, 1e-17);
    EXPECT_GT(records[252].header[0], 0.0);  // step 253
    for (std::size_t k = 253; k < records.size(); ++k) ASSERT_EQ(records[k].header[0], 0.0) << "step " << k + 1;
}

// A plenum below ambient on the default rig fills from the duct through a
// choked back-flow and ends higher the higher it starts. Only the first open
// step's inflow solve, tried first from rest against the pressures, does not
// converge; every back-flow solve does.
TEST(RunSimulation, PlenumBelowAmbientFillsThroughAChokedBackFlow) {
    struct Case { double start, final; };  // plenum pressure ratio at the start and after 2500 steps
    const Case cases[] = {{0.24, 0.5998}, {0.25, 0.6083}, {0.30, 0.6491}, {0.32, 0.6648}, {0.40, 0.7242}};
    double previous = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        RunInputs in;
        in.pressure = c.start;
        in.resultFile.clear();
        SummaryRecorder recorder;
        RunObserver* const observers[] = {&recorder};
        runSimulation(in, RunOptions{.observers = observers});
        const RunSummary& s = recorder.summary;
        EXPECT_NEAR(s.plenumPressure, c.final, 5e-5);  // to the 4 decimals given
        EXPECT_GT(s.plenumPressure, previous);
        previous = s.plenumPressure;
        EXPECT_EQ(s.warnings[int(WarningKind::valveInflow)], 1);
        EXPECT_EQ(s.warnings[int(WarningKind::valveOutflow)], 0);
    }
}

// Inputs that cannot give a meaningful run are refused before the result
// file is touched: the previous file stays byte for byte, and nothing else
// appears beside it. (The messages are checked with checkInputs.)
TEST(RunSimulation, RefusedInputsLeaveThePreviousFile) {
    struct Case { const char* what; RunInputs in; const char* key; };
    RunInputs atValve, negative, tooShort, tooLong, beyond, beyondSlots, noVolume, noPressure, noDiameter;
    atValve.x1 = 0.0;  // mesh 0
    negative.x2 = -1.0;
    tooShort.length = 0.02;  // no mesh
    tooLong.length = 300.06;  // 10002 meshes
    beyond.x2 = 5.1;         // mesh 169 of 166
    beyondSlots.x2 = 18.2;   // mesh 604 of a 600-mesh duct
    beyondSlots.length = 18.0;
    noVolume.volume = -0.000912;
    noPressure.pressure = 0.0;
    noDiameter.diameter = std::nan("");
    const Case cases[] = {{"sensor at the valve", atValve, "x1_mm"},
                          {"negative sensor", negative, "x2_mm"},
                          {"duct too short", tooShort, "length_mm"},
                          {"duct too long", tooLong, "length_mm"},
                          {"sensor beyond the last mesh", beyond, "x2_mm"},
                          {"sensor beyond slot 600", beyondSlots, "x2_mm"},
                          {"negative volume", noVolume, "volume_l"},
                          {"no pressure", noPressure, "pressure_atm"},
                          {"no diameter", noDiameter, "diameter_mm"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        RunInputs in = c.in;
        in.resultFile = dir.file("condotto.cnd");
        std::ofstream(in.resultFile) << "an older result";
        ObserverLog log;
        RunObserver* const observers[] = {&log};
        try {
            runSimulation(in, RunOptions{.observers = observers});
            ADD_FAILURE() << "ran";
        } catch (const InputError& e) {
            EXPECT_EQ(e.key(), c.key) << e.what();
        }
        EXPECT_EQ(contents(in.resultFile), "an older result");
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
        EXPECT_EQ(log.starts + log.ends.size(), 0u);  // no observer was called
    }
}

// Every step reaches the observers once, after its record, with the state
// the record holds; onEnd closes the run.
TEST(RunSimulation, ObserversSeeEveryStep) {
    TempDir dir;
    RunInputs in;
    in.resultFile = dir.file("condotto.cnd");
    ObserverLog first, second;
    RunObserver* const observers[] = {&first, &second};
    EXPECT_TRUE(runSimulation(in, RunOptions{.observers = observers}));
    for (const ObserverLog* log : {&first, &second}) {
        EXPECT_EQ(log->starts, 1);
        EXPECT_EQ(log->ends, std::vector<int>{2500});
        ASSERT_EQ(log->steps.size(), 2500u);
    }
    EXPECT_EQ(first.meshes, 166);
    const std::vector<Record> records = readResult(in.resultFile);
    ASSERT_EQ(records.size(), 2500u);
    double mass = first.initialMass;  // [kg]
    for (std::size_t k = 0; k < records.size(); ++k) {
        const StepSeen& s = first.steps[k];
        ASSERT_EQ(s.step, int(k + 1));
        ASSERT_EQ(s.time, (k + 1) * stepLength);
        // The time line holds the view's plenum and sensors (15 digits).
        ASSERT_NEAR(records[k].timeLine[2], s.plenumPressure, 1e-14 * s.plenumPressure);
        ASSERT_NEAR(records[k].timeLine[4], s.sensor1, 1e-14 * s.sensor1);
        ASSERT_NEAR(records[k].timeLine[5], s.sensor2, 1e-14 * s.sensor2);
        ASSERT_EQ(s.sensor1, s.meshPLeft1);  // pLeft of meshes 3 and 100
        ASSERT_EQ(s.sensor2, s.meshPLeft2);
        ASSERT_EQ(s.valveMass, s.boundMass);
        ASSERT_NEAR(records[k].header[0], s.valveArea, 1e-14 * s.valveArea);
        // The plenum loses what crossed the valve: m' = m - dM.
        mass -= s.valveMass;
        ASSERT_EQ(s.plenumMass, mass) << "step " << k + 1;
        ASSERT_EQ(second.steps[k].step, s.step);
    }
    EXPECT_EQ(first.sensorMeshes, (std::pair<int, int>{3, 100}));
}

// An error of the computation names the step and the time, keeps its class,
// and the records before it replace the previous file; the observers saw
// the steps before and onEnd.
TEST(RunSimulation, AnErrorOfTheComputationNamesItsStep) {
    TempDir dir;
    RunInputs in;
    in.pressure = 40.0;  // the wave method fails in step 85
    in.resultFile = dir.file("condotto.cnd");
    std::ofstream(in.resultFile) << "an older result";
    ObserverLog log;
    RunObserver* const observers[] = {&log};
    try {
        runSimulation(in, RunOptions{.observers = observers});
        FAIL() << "ran";
    } catch (const FloatError& e) {
        EXPECT_EQ(e.fault(), FloatFault::invalidOperation);
        const std::string message = e.what();
        EXPECT_NE(message.find("al passo 85 (t = 2.361 ms)"), std::string::npos) << message;
        EXPECT_EQ(message.rfind("Operazione in virgola mobile non valida", 0), 0u) << message;
    }
    EXPECT_EQ(readResult(in.resultFile).size(), 84u);
    EXPECT_EQ(log.steps.size(), 84u);
    EXPECT_EQ(log.ends, std::vector<int>{84});
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);

    // The positional form with a summary fills it on the way out.
    RunSummary summary;
    EXPECT_THROW(runSimulation(in.resultFile, 1, in.volume, in.diameter, in.length, in.pressure, in.x1, in.x2, summary),
                 FloatError);
    EXPECT_EQ(summary.records, 84);
    EXPECT_NE(summary.error.find("al passo 85"), std::string::npos) << summary.error;
}

// A floating-point fault in the middle of a run names, after its step, the
// input that most likely drove it: a duct much narrower than its meshes, or
// a plenum far above the ambient, a time step too long for the gas's
// speeds; none when no input stands out.
TEST(RunSimulation, AFaultMidwayNamesTheLikelyInput) {
    struct Case { const char* what; RunInputs in; const char* step; const char* likely; };
    RunInputs high, narrow, both;
    high.pressure = 40.0;
    narrow.diameter = 1e-4;  // dx/D = 300
    narrow.length = narrow.x1 = narrow.x2 = 0.03;
    narrow.pressure = 0.1;
    both = narrow;
    both.pressure = 20.0;
    RunInputs narrowShape = narrow;  // the same duct by its shape, the duct's diameter left at 25 mm
    narrowShape.diameter = 0.025;
    narrowShape.model.shape = {{0.0, 1e-4}, {0.03, 1e-4}};
    RunInputs longStep;  // accepted for the gas at rest, too long for the hot plenum's gas
    longStep.model.dt = 87.77e-6;
    const Case cases[] = {
        {"40 atm into the default duct", high, " al passo 85 (t = 2.361 ms): ",
         "probabilmente la pressione iniziale nel plenum (40 atm) è troppo alta per il metodo di calcolo."},
        {"a 0.1 mm duct of one 30 mm mesh", narrow, " al passo 3 (t = 0.083 ms): ",
         "probabilmente il diametro del condotto (0.1 mm) è troppo piccolo rispetto alla lunghezza delle mesh (30 mm)."},
        {"a 0.1 mm duct by its shape", narrowShape, " al passo 3 (t = 0.083 ms): ",
         "probabilmente il diametro del condotto (0.1 mm) è troppo piccolo rispetto alla lunghezza delle mesh (30 mm)."},
        // the narrow duct is named first: it fails at 20 atm as it does at 0.1
        {"the same duct at 20 atm", both, " al passo 50 (t = 1.389 ms): ", "probabilmente il diametro del condotto (0.1 mm)"},
        {"a time step at the limit of the gas at rest", longStep, " al passo 63 (t = 5.530 ms): ",
         "probabilmente il passo temporale (87.77 µs) è troppo lungo per le velocità del gas nelle mesh di 30.1205 mm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunInputs in = c.in;
        in.resultFile.clear();
        try {
            runSimulation(in);
            FAIL() << "ran";
        } catch (const FloatError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(std::string(c.step) + c.likely), std::string::npos) << message;
        }
    }
}

// A plenum too small for what the valve moves in one step would be emptied
// past zero by the explicit balance: the run stops at that step with the
// volume named, and no record of a plenum at P <= 0 or T <= 0 is written.
TEST(RunSimulation, APlenumThatWouldNotStayPositiveStopsTheRun) {
    struct Case { double volume; int step; const char* where; };  // [m3]
    const Case cases[] = {
        {1e-12, 1, "Il plenum di 1e-09 l è troppo piccolo per il passo di calcolo: la sua massa diventerebbe"},
        {1.5e-6, 135, "Il plenum di 0.0015 l è troppo piccolo per il passo di calcolo: la sua temperatura"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        TempDir dir;
        RunInputs in;
        in.volume = c.volume;
        in.resultFile = dir.file("condotto.cnd");
        try {
            runSimulation(in);
            FAIL() << "ran";
        } catch (const CondottoError& e) {
            const std::string message = e.what();
            EXPECT_EQ(message.rfind(c.where, 0), 0u) << message;
            EXPECT_NE(message.find(" al passo " + std::to_string(c.step) + " (t = "), std::string::npos) << message;
        }
        const std::vector<Record> records = readResult(in.resultFile);
        ASSERT_EQ(records.size(), std::size_t(c.step - 1));
        for (const Record& r : records) {
            ASSERT_GT(r.timeLine[2], 0.0) << "step " << r.timeLine[1];  // P
            ASSERT_GT(r.timeLine[3], 0.0) << "step " << r.timeLine[1];  // T [K]
        }
    }
}

// The meshes that warned, as the caller's sink receives them.
class MeshSink final : public WarningSink {
public:
    MeshSink() : previous_(setWarningSink(this)) {}
    ~MeshSink() { setWarningSink(previous_); }
    void warn(WarningKind, const Tmesh* mesh) override { meshes.push_back(mesh); }
    std::vector<const Tmesh*> meshes;

private:
    WarningSink* previous_;
};

// Warnings reach the observers with the step being computed and the number
// of the mesh that warned (0 at the valve end), and the sink the caller
// installed with the mesh itself.
TEST(RunSimulation, WarningsReachObserversWithTheirStepAndMesh) {
    RunInputs in;
    in.pressure = 100.0;  // sonic flow from the first steps, then a fault
    in.resultFile.clear();
    ObserverLog log;
    RunObserver* const observers[] = {&log};
    MeshSink caller;
    caller.meshes.reserve(100000);
    EXPECT_THROW(runSimulation(in, RunOptions{.observers = observers}), FloatError);
    ASSERT_FALSE(log.warnings.empty());
    ASSERT_EQ(caller.meshes.size(), log.warnings.size());
    int previous = 1;
    int inMeshes = 0;
    for (std::size_t j = 0; j < log.warnings.size(); ++j) {
        const auto [step, kind] = log.warnings[j];
        EXPECT_GE(step, previous);
        EXPECT_LE(step, int(log.steps.size()) + 1);  // the failing step may warn too
        previous = step;
        const int mesh = log.warnedMeshes[j];
        const bool atValve = kind == WarningKind::valveInflow || kind == WarningKind::valveOutflow;
        if (atValve) {
            EXPECT_EQ(mesh, 0);
            EXPECT_EQ(caller.meshes[j], nullptr);
        } else {
            ASSERT_GE(mesh, 1);
            ASSERT_LE(mesh, log.meshes);
            EXPECT_EQ(caller.meshes[j], log.firstMesh + (mesh - 1)) << "warning " << j;
            ++inMeshes;
        }
    }
    EXPECT_GT(inMeshes, 0);
}

// A stop request ends the run after the record of the step in which it was
// set; the file holds those records.
TEST(RunSimulation, StopRequest) {
    TempDir dir;
    RunInputs in;
    in.resultFile = dir.file("condotto.cnd");
    std::atomic<bool> stop{false};
    ObserverLog log;
    log.stopAt = 10;
    log.stop = &stop;
    RunObserver* const observers[] = {&log};
    EXPECT_FALSE(runSimulation(in, RunOptions{.observers = observers, .stopRequest = &stop}));
    EXPECT_EQ(log.steps.size(), 10u);
    EXPECT_EQ(log.ends, std::vector<int>{10});
    EXPECT_EQ(readResult(in.resultFile).size(), 10u);
}

// An empty file name runs without writing anything.
TEST(RunSimulation, NoResultFile) {
    TempDir dir;
    const fs::path before = fs::current_path();
    fs::current_path(dir.path);
    RunInputs in;
    in.resultFile.clear();
    ObserverLog log;
    RunObserver* const observers[] = {&log};
    const bool done = runSimulation(in, RunOptions{.observers = observers});
    fs::current_path(before);
    EXPECT_TRUE(done);
    EXPECT_EQ(log.steps.size(), 2500u);
    EXPECT_TRUE(fs::is_empty(dir.path));
}

// Runs in in a child process whose files may not grow beyond limit bytes
// (tests run as root, so a read-only directory would not fail), over a
// previous result file, with the writer thread on and off: the run must end
// with the write's error, the previous file must stay as it was and the
// temporary one must be gone.
static void expectAFailedWriteKeepsThePreviousFile(RunInputs in, rlim_t limit) {
    for (const bool writerThread : {false, true}) {
        SCOPED_TRACE(writerThread ? "writer thread" : "one thread");
        TempDir dir;
        const std::string path = dir.file("condotto.cnd");
        std::ofstream(path) << "an older result";
        in.resultFile = path;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG
            const rlimit rl{limit, limit};
            setrlimit(RLIMIT_FSIZE, &rl);
            RunOptions options;
            options.writerThread = writerThread;
            try {
                runSimulation(in, options);
            } catch (const IoError& e) {
                const std::string expected = "Impossibile scrivere il file \"" + path + "\": file troppo grande";
                _exit(std::string(e.what()) == expected ? 3 : 4);
            } catch (...) {
                _exit(5);
            }
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 3);
        EXPECT_EQ(contents(path), "an older result");
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
    }
}

TEST(RunSimulation, AFailedWriteLeavesThePreviousFile) { expectAFailedWriteKeepsThePreviousFile(RunInputs{}, 4 << 20); }

// A write that fails before an error of the computation ends the run, with
// the writer thread too (which learns of the failure only later): a duct of
// 600 meshes at 30 atm fails in step 115, after about 2.8 MB; the file may
// take 1.5 MiB, so the write of its second MiB fails first.
TEST(RunSimulation, AWriteThatFailsBeforeAnErrorOfTheComputationEndsTheRun) {
    RunInputs in;
    in.length = 18.0;
    in.x2 = 3.0;
    in.pressure = 30.0;
    expectAFailedWriteKeepsThePreviousFile(in, 3 << 19);
}

// With the writer thread on, the records are formatted and written from
// copies of their values on another thread: the same bytes, the same error
// (message and step) and the same count of records at the observers' end as
// with it off, for a complete run, the longest duct, runs that end in an
// invalid operation after some records and a run ended by a stop request.
TEST(RunSimulation, WriterThreadWritesTheSameBytes) {
    struct Case {
        const char* what;
        double length, pressure;  // [m], [-]
        int stopAt;               // 0: no stop request
        std::size_t records;
    };
    const Case cases[] = {
        {"complete run", 5.0, 2.0, 0, 2500},
        {"600 meshes", 18.0, 2.0, 0, 2500},
        {"failing at 40 bar", 5.0, 40.0, 0, 84},
        {"failing at 100 bar", 5.0, 100.0, 0, 38},
        {"stopped", 5.0, 2.0, 700, 700},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string texts[2], errors[2];
        std::vector<int> ends[2];
        for (const bool writerThread : {false, true}) {
            RunInputs in;
            in.length = c.length;
            in.pressure = c.pressure;
            in.resultFile = dir.file(writerThread ? "two.cnd" : "one.cnd");
            std::atomic<bool> stop{false};
            ObserverLog log;
            log.stopAt = c.stopAt;
            log.stop = &stop;
            RunObserver* const observers[] = {&log};
            try {
                runSimulation(in, RunOptions{.observers = observers, .stopRequest = &stop, .writerThread = writerThread});
            } catch (const FloatError& e) {
                errors[writerThread] = e.what();
            }
            texts[writerThread] = contents(in.resultFile);
            ends[writerThread] = log.ends;
        }
        EXPECT_TRUE(texts[0] == texts[1]) << "the files differ";
        EXPECT_EQ(errors[0], errors[1]);
        EXPECT_EQ(ends[0], ends[1]);
        EXPECT_EQ(readResult(dir.file("two.cnd")).size(), c.records);
    }
}

// Two runs writing one file at once leave one complete file of one of them.
TEST(RunSimulation, TwoRunsOfOneFile) {
    TempDir dir;
    RunInputs air, exhaust;
    air.resultFile = dir.file("air.cnd");
    exhaust.gasFlag = 0;
    exhaust.resultFile = dir.file("exhaust.cnd");
    runSimulation(air);
    runSimulation(exhaust);
    air.resultFile = exhaust.resultFile = dir.file("condotto.cnd");
    std::thread other([&] { runSimulation(exhaust); });
    runSimulation(air);
    other.join();
    const std::string result = contents(dir.file("condotto.cnd"));
    EXPECT_TRUE(result == contents(dir.file("air.cnd")) || result == contents(dir.file("exhaust.cnd")));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 3);
}

TEST(RunSimulation, FileErrors) {
    Inputs in;
    EXPECT_THROW(runSimulation("/dev/full", 1, in.V, in.D, in.L, in.p, in.x1, in.x2), IoError);
    TempDir dir;
    EXPECT_THROW(runSimulation(dir.file("missing/condotto.cnd"), 1, in.V, in.D, in.L, in.p, in.x1, in.x2), IoError);
}

// A run that fails before it completes its first record leaves the previous
// result file as it was, also behind a link and with the writer thread; one
// that fails later keeps the records completed before the error. The fault
// is injected by an observer: in onStart (0), before any record, or after
// the record of the chosen step.
TEST(RunSimulation, AFailureBeforeTheFirstRecordKeepsThePreviousFile) {
    struct FailAt final : RunObserver {
        int step;
        explicit FailAt(int s) : step(s) {}
        void onStart(const RunInputs&, const Tcondotto&) override {
            if (step == 0) throw FloatError(FloatFault::overflow, "prova");
        }
        void onStep(const StepView& view) override {
            if (view.step == step) throw FloatError(FloatFault::overflow, "prova");
        }
    };
    const struct {
        int failingStep;
        std::size_t records;  // what the file holds afterwards; 0: the previous file
    } cases[] = {{0, 0}, {2, 2}, {40, 40}};
    for (const auto& c : cases)
        for (const bool writerThread : {false, true})
            for (const bool link : {false, true}) {
                SCOPED_TRACE(testing::Message() << "step " << c.failingStep << (writerThread ? ", writer thread" : "")
                                                << (link ? ", through a link" : ""));
                TempDir dir;
                const std::string real = dir.file("vero.cnd");
                std::ofstream(real) << "an older result";
                RunInputs in;
                in.resultFile = real;
                if (link) {
                    fs::create_symlink("vero.cnd", dir.path / "condotto.cnd");
                    in.resultFile = dir.file("condotto.cnd");
                }
                FailAt fail(c.failingStep);
                RunObserver* const observers[] = {&fail};
                EXPECT_THROW(runSimulation(in, RunOptions{.observers = observers, .writerThread = writerThread}),
                             FloatError);
                if (c.records == 0) EXPECT_EQ(contents(real), "an older result");
                else EXPECT_EQ(readResult(real).size(), c.records);
                EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), link ? 2 : 1);
            }
}
