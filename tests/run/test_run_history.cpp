#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "duct/condotto.h"
#include "duct/gas.h"
#include "duct/time_step.h"
#include "numeric/errors.h"
#include "run/plenum.h"
#include "run/run_history.h"
#include "run/run_simulation.h"
#include "tests/support/fixtures.h"

namespace {

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void store(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

float at(const RunHistory& h, Quantity q, int k, int i) { return h.profile(q, k)[static_cast<std::size_t>(i)]; }

// The default run, recorded and written to its file once for all tests here.
class DefaultRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new fixtures::TempDir;
        RunInputs inputs;
        inputs.resultFile = dir_->file("condotto.cnd");
        recorded_ = new RunHistory;
        HistoryRecorder recorder(*recorded_);
        RunObserver* const observers[] = {&recorder};
        ASSERT_TRUE(runSimulation(inputs, RunOptions{.observers = observers}));
        fromFile_ = new RunHistory(readHistory(inputs.resultFile));
    }
    static void TearDownTestSuite() {
        delete fromFile_;
        delete recorded_;
        delete dir_;
    }

    static fixtures::TempDir* dir_;
    static RunHistory* recorded_;
    static RunHistory* fromFile_;
};
fixtures::TempDir* DefaultRun::dir_ = nullptr;
RunHistory* DefaultRun::recorded_ = nullptr;
RunHistory* DefaultRun::fromFile_ = nullptr;

} // namespace

// Every value the file holds equals the recorded one within the file's
// rounding: 15 significant digits for S, half the last decimal for F,
// plus the float's own rounding of the recorded value.
TEST_F(DefaultRun, TheRecordedHistoryEqualsTheResultFile) {
    const RunHistory& r = *recorded_;
    const RunHistory& f = *fromFile_;
    ASSERT_EQ(r.steps, stepCount);
    ASSERT_EQ(f.steps, stepCount);
    ASSERT_EQ(r.nMesh, 166);
    ASSERT_EQ(f.nMesh, 166);
    EXPECT_FALSE(f.truncated);
    EXPECT_NEAR(f.dx, r.dx, 1e-9);  // [m], from the rounded positions
    EXPECT_DOUBLE_EQ(f.inputs.length, 5.0);
    EXPECT_EQ(r.sensorMesh1, 3);    // 0.1 m / (5/166 m) = 3.32
    EXPECT_EQ(r.sensorMesh2, 100);  // 3 m / (5/166 m) = 99.6

    for (int i = 0; i < r.nMesh; ++i) {
        ASSERT_NEAR(f.left[static_cast<std::size_t>(i)], r.left[static_cast<std::size_t>(i)], 0.005 + 1e-9);
        ASSERT_NEAR(f.right[static_cast<std::size_t>(i)], r.right[static_cast<std::size_t>(i)], 0.005 + 1e-9);
    }
    const auto sForm = [](double v) { return 5.2e-15 * std::fabs(v); };  // half the 15th digit, and the reading
    for (int k = 0; k < r.steps; ++k) {
        const auto K = static_cast<std::size_t>(k);
        ASSERT_NEAR(f.time[K], r.time[K], sForm(r.time[K])) << k;
        ASSERT_NEAR(f.plenumPressure[K], r.plenumPressure[K], sForm(r.plenumPressure[K])) << k;
        ASSERT_NEAR(f.plenumTemperature[K], r.plenumTemperature[K], sForm(r.plenumTemperature[K])) << k;
        ASSERT_NEAR(f.sensor1[K], r.sensor1[K], sForm(r.sensor1[K])) << k;
        ASSERT_NEAR(f.sensor2[K], r.sensor2[K], sForm(r.sensor2[K])) << k;
        for (int i = 0; i < r.nMesh; ++i) {
            ASSERT_NEAR(at(f, Quantity::pLeft, k, i), at(r, Quantity::pLeft, k, i), 0.0005 + 1e-6) << k << " " << i;
            ASSERT_NEAR(at(f, Quantity::pRight, k, i), at(r, Quantity::pRight, k, i), 0.0005 + 1e-6) << k << " " << i;
            ASSERT_NEAR(at(f, Quantity::waveTravel, k, i), at(r, Quantity::waveTravel, k, i), 0.05 + 1e-5)
                << k << " " << i;
        }
        // The sensors read pLeft at the left end of their meshes.
        ASSERT_EQ(static_cast<float>(r.sensor1[K]), at(r, Quantity::pLeft, k, r.sensorMesh1 - 1)) << k;
        ASSERT_EQ(static_cast<float>(r.sensor2[K]), at(r, Quantity::pLeft, k, r.sensorMesh2 - 1)) << k;
    }

    // What the file does not hold is not there.
    for (Quantity q : {Quantity::pressure, Quantity::temperature, Quantity::velocity, Quantity::mach,
                       Quantity::purity, Quantity::density})
        EXPECT_FALSE(f.has(q)) << quantityInfo(q).name;
    for (int q = 0; q < quantityCount; ++q) EXPECT_TRUE(r.has(static_cast<Quantity>(q)));
    EXPECT_TRUE(std::isnan(f.inputs.volume));
    EXPECT_TRUE(r.warnings.empty());  // the default run warns of nothing
}

// Ideal gas in every mesh, p p0 = rho R T with R of its purity, and the
// Mach number against the local speed of sound.
TEST_F(DefaultRun, TemperatureAndVelocityFollowTheGasRelations) {
    const RunHistory& r = *recorded_;
    for (int k = 0; k < r.steps; k += 7) {
        for (int i = 0; i < r.nMesh; ++i) {
            const double p = at(r, Quantity::pressure, k, i), t = at(r, Quantity::temperature, k, i);
            const double rho = at(r, Quantity::density, k, i);
            const GasProperties gas = mixtureLaw(at(r, Quantity::purity, k, i));
            ASSERT_NEAR(p * p0, rho * gas.gasR * t, 2e-6 * p * p0) << k << " " << i;
            const double a = std::sqrt(gas.gamma * gas.gasR * t);
            ASSERT_NEAR(at(r, Quantity::mach, k, i) * a, at(r, Quantity::velocity, k, i), 1e-4) << k << " " << i;
        }
    }

    // Behind the pulse the gas moves toward the open end, and back when
    // the reflection of the open end (an expansion) passes.
    const auto [slowest, fastest] = r.range(Quantity::velocity);
    EXPECT_GT(fastest, 50.0);  // [m/s]
    EXPECT_LT(slowest, -10.0);
}

namespace {

// The run's plenum and valve schedule driving a duct of length l [m] with
// the given wall friction, recorded for steps steps.
RunHistory recordDrivenDuct(double l, double friction, int steps) {
    auto duct = fixtures::straightDuct(l);
    duct->friction = friction;
    Plenum plenum = startPlenum(1, 0.912e-3, 2.0);
    RunHistory h;
    HistoryRecorder recorder(h);
    recorder.onStart(RunInputs{}, *duct);
    double area = 0.0;
    for (int k = 1; k <= steps; ++k) {
        area = valveAreaOfStep(k, area, valveAreaStep(0.025));
        const EndTransfer valve =
            timeStep(*duct, ValveToPlenum{plenum.pressure, plenum.temperature, plenum.purity, area}, OpenEnd{}, stepLength).left;
        plenumBalance(plenum, valve.mass, valve.airMass, valve.energy);
        recorder.onStep(StepView{.step = k, .time = k * stepLength, .plenum = &plenum, .duct = duct.get()});
    }
    return h;
}

} // namespace

// Without wall friction, a pulse running toward the open end before its
// reflection returns is a simple wave: no leftward wave, so from the mean
// pressure alone X = P^(1/g7), u = g5 a (1 - 1/X), a = sqrt(gamma R T),
// which holds only with the rightward and the leftward wave at each end
// paired as the recorder pairs them.
TEST(HistoryRecorder, ASimpleWaveMovesTheGasAsItsPressureSays) {
    // The front reaches the open end at about 11.6 ms, its reflection is
    // back at 3 m at about 16.6 ms.
    const RunHistory h = recordDrivenDuct(5.0, 0.0, 540);  // 15 ms
    int checked = 0;
    for (const int i : {30, 99}) {
        for (int k = 0; k < h.steps; ++k) {
            const double u = at(h, Quantity::velocity, k, i);
            const double x = std::pow(static_cast<double>(at(h, Quantity::pressure, k, i)), 1.0 / 7.0);
            const double a = std::sqrt(1.4 * 287.0 * at(h, Quantity::temperature, k, i));
            ASSERT_NEAR(u, 5.0 * a * (1.0 - 1.0 / x), 1e-5 * a) << "mesh " << i + 1 << ", record " << k;
            ASSERT_NEAR(at(h, Quantity::mach, k, i), u / a, 1e-6);
            checked += u > 20.0;
        }
    }
    EXPECT_GT(checked, 100);  // the pulse passed both meshes
}

// The recorder's velocity on a duct driven step by step: from the mesh
// update's amplitude ratios when they hold, from the wave fields themselves
// when they do not, the same numbers both ways.
TEST(HistoryRecorder, VelocityFromTheWavesAtBothEnds) {
    auto duct = fixtures::straightDuct(0.3);
    Plenum plenum = startPlenum(1, 0.912e-3, 2.0);
    double area = 0.0;
    for (int k = 1; k <= 60; ++k) {
        area = valveAreaOfStep(k, area, valveAreaStep(0.025));
        const EndTransfer valve =
            timeStep(*duct, ValveToPlenum{plenum.pressure, plenum.temperature, plenum.purity, area}, OpenEnd{}, stepLength).left;
        plenumBalance(plenum, valve.mass, valve.airMass, valve.energy);
    }
    RunHistory h;
    HistoryRecorder recorder(h);
    recorder.onStart(RunInputs{}, *duct);
    const StepView view{.step = 60, .time = 60 * stepLength, .plenum = &plenum, .duct = duct.get()};
    recorder.onStep(view);
    for (int i = 1; i <= duct->nMesh; ++i) duct->amplitudes[i].g7 = 0.0;  // nothing converted
    recorder.onStep(view);
    ASSERT_EQ(h.steps, 2);

    bool moving = false;
    for (int i = 1; i <= duct->nMesh; ++i) {
        SCOPED_TRACE("mesh " + std::to_string(i));
        const Tmesh& m = duct->mesh[i];
        const auto x = [&m](double p) { return std::pow(p, 1.0 / m.g7); };
        const double uLeft = m.g5 * m.aRef * (x(m.pRefLeft) - x(m.pIncLeft));
        const double uRight = m.g5 * m.aRef * (x(m.pIncRight) - x(m.pRefRight));
        const double u = (uLeft + uRight) / 2.0;
        EXPECT_NEAR(at(h, Quantity::velocity, 0, i - 1), u, 1e-5 * std::fabs(u) + 1e-9);
        EXPECT_EQ(at(h, Quantity::velocity, 1, i - 1), at(h, Quantity::velocity, 0, i - 1));
        EXPECT_NEAR(at(h, Quantity::mach, 0, i - 1), u / (m.aRef * m.xMean), 1e-6);
        EXPECT_EQ(at(h, Quantity::waveTravel, 0, i - 1), static_cast<float>(m.waveTravel * 1000.0));
        moving = moving || u > 10.0;
    }
    EXPECT_TRUE(moving);  // the inflow moves the gas toward the open end
    EXPECT_EQ(h.plenumPressure[0], plenum.pressure);
}

// A 600-mesh run: the recorder takes all its room before the first step
// (its arrays never move during the run) and stays under 100 MB.
TEST(HistoryRecorder, ReservesEverythingBeforeTheFirstStep) {
    struct Watcher final : RunObserver {
        const RunHistory* h = nullptr;
        std::vector<const void*> start;
        bool moved = false;
        std::vector<const void*> where() const {
            std::vector<const void*> w{h->time.data(), h->plenumPressure.data(), h->sensor1.data(),
                                       h->warnings.data()};
            for (const auto& f : h->field) w.push_back(f.data());
            return w;
        }
        void onStart(const RunInputs&, const Tcondotto&) override { start = where(); }
        void onStep(const StepView&) override { moved = moved || where() != start; }
    };
    RunHistory h;
    HistoryRecorder recorder(h);
    Watcher watcher;
    watcher.h = &h;
    RunInputs inputs;
    inputs.length = 18.0;
    inputs.resultFile.clear();
    RunObserver* const observers[] = {&recorder, &watcher};
    ASSERT_TRUE(runSimulation(inputs, RunOptions{.observers = observers}));
    ASSERT_EQ(h.nMesh, 600);
    ASSERT_EQ(h.steps, stepCount);
    EXPECT_FALSE(watcher.moved);
    std::size_t bytes = 0;
    for (const auto& f : h.field) bytes += f.capacity() * sizeof(float);
    EXPECT_LT(bytes, std::size_t{100} << 20);
    EXPECT_GT(bytes, std::size_t{50} << 20);  // 9 quantities x 600 x 2500 floats
}

TEST(HistoryRecorder, RecordsWarningsByStepAndStartsAfresh) {
    RunHistory h;
    HistoryRecorder recorder(h);
    auto duct = fixtures::straightDuct(0.3);
    recorder.onStart(RunInputs{}, *duct);
    recorder.onWarning(7, WarningKind::sonicFlow, 3);
    recorder.onWarning(9, WarningKind::valveInflow, 0);
    ASSERT_EQ(h.warnings.size(), 2u);
    EXPECT_EQ(h.warnings[1].step, 9);
    EXPECT_EQ(h.warnings[1].kind, WarningKind::valveInflow);
    recorder.onStart(RunInputs{}, *duct);  // a new run
    EXPECT_TRUE(h.warnings.empty());
    EXPECT_EQ(h.steps, 0);
    EXPECT_EQ(h.left.size(), 10u);
    EXPECT_DOUBLE_EQ(h.right.back(), 300.0);
}

// Two meshes of 10 mm, two records 1 ms apart, with known values.
TEST(RunHistory, ProbesInterpolateBetweenTheEndsOfTheirMesh) {
    RunHistory h;
    h.nMesh = 2;
    h.dx = 0.01;
    h.steps = 2;
    h.time = {0.001, 0.002};
    h.left = {0.0, 10.0};
    h.right = {10.0, 20.0};
    h.field[static_cast<int>(Quantity::pLeft)] = {1.0f, 2.0f, 1.5f, 2.5f};
    h.field[static_cast<int>(Quantity::pRight)] = {1.2f, 2.4f, 1.7f, 2.9f};
    h.field[static_cast<int>(Quantity::temperature)] = {300.0f, 310.0f, 320.0f, 330.0f};

    struct Case { const char* what; Quantity q; int k; double x, expected; };
    const Case cases[] = {
        {"left end of the duct", Quantity::pLeft, 0, 0.0, 1.0},
        {"middle of mesh 1", Quantity::pLeft, 0, 5.0, 1.1},            // (1.0 + 1.2)/2
        {"a quarter into mesh 2", Quantity::pRight, 0, 12.5, 2.1},     // 2.0 + 0.25 (2.4 - 2.0)
        {"mean pressure likewise", Quantity::pressure, 1, 15.0, 2.7},  // (2.5 + 2.9)/2
        {"a boundary belongs to the mesh on its right", Quantity::pLeft, 0, 10.0, 2.0},
        {"right end of the duct", Quantity::pLeft, 1, 20.0, 2.9},
        {"before the duct: its left end", Quantity::pLeft, 1, -3.0, 1.5},
        {"beyond the duct: its right end", Quantity::pLeft, 1, 25.0, 2.9},
        {"temperature is the mesh's", Quantity::temperature, 0, 5.0, 300.0},
        {"in mesh 2", Quantity::temperature, 1, 19.0, 330.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(h.valueAt(c.q, c.k, c.x), c.expected, 1e-6);
    }

    std::vector<double> trace;
    h.traceAt(Quantity::pLeft, 5.0, trace);
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_NEAR(trace[0], 1.1, 1e-6);
    EXPECT_NEAR(trace[1], 1.6, 1e-6);  // (1.5 + 1.7)/2
    h.traceAt(Quantity::velocity, 5.0, trace);  // not held
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_TRUE(std::isnan(trace[0]));
    EXPECT_TRUE(std::isnan(h.valueAt(Quantity::mach, 0, 5.0)));
    EXPECT_THROW(h.valueAt(Quantity::pLeft, 2, 5.0), RangeError);
    EXPECT_THROW(h.profile(Quantity::pLeft, -1), RangeError);
    EXPECT_TRUE(h.profile(Quantity::purity, 0).empty());

    EXPECT_EQ(h.range(Quantity::pRight), std::make_pair(1.2f, 2.9f));
    EXPECT_TRUE(std::isnan(h.range(Quantity::density).first));

    struct Near { double t; int k; };
    for (const Near n : {Near{0.0, 0}, Near{0.0014, 0}, Near{0.0015, 0}, Near{0.0016, 1}, Near{1.0, 1}})
        EXPECT_EQ(h.recordNearest(n.t), n.k) << n.t;
    EXPECT_EQ(RunHistory{}.recordNearest(0.0), -1);
}

TEST(QuantityInfo, ItalianNamesAndUnits) {
    struct Case { Quantity q; const char *name, *unit; };
    const Case cases[] = {
        {Quantity::pressure, "pressione", "atm"},    {Quantity::temperature, "temperatura", "K"},
        {Quantity::velocity, "velocità", "m/s"},     {Quantity::mach, "numero di Mach", "-"},
        {Quantity::purity, "purezza", "-"},          {Quantity::density, "densità", "kg/m3"},
        {Quantity::waveTravel, "percorso d'onda nel passo", "mm"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(quantityInfo(c.q).name, c.name);
        EXPECT_STREQ(quantityInfo(c.q).unit, c.unit);
    }
    EXPECT_THROW(quantityInfo(static_cast<Quantity>(quantityCount)), RangeError);
}

// A run that stopped inside a record: the complete records read back, the
// cut one is dropped and the history says so.
TEST_F(DefaultRun, ATruncatedFileGivesItsCompleteRecords) {
    const std::string text = contents(dir_->file("condotto.cnd"));
    // Offset after the k-th record: each ends with an empty line.
    const auto afterRecord = [&text](int k) {
        std::size_t at = 0;
        for (int i = 0; i < k; ++i) at = text.find("\r\n\r\n", at) + 4;
        return at;
    };
    const std::string cut = dir_->file("cut.cnd");
    struct Case { const char* what; std::size_t length; int steps; bool truncated; };
    const Case cases[] = {
        {"inside the mesh lines of record 11", afterRecord(10) + 2000, 10, true},
        {"inside the time line of record 11", afterRecord(10) + 30, 10, true},
        {"right after record 10", afterRecord(10), 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store(cut, text.substr(0, c.length));
        const RunHistory h = readHistory(cut);
        EXPECT_EQ(h.steps, c.steps);
        EXPECT_EQ(h.truncated, c.truncated);
        ASSERT_EQ(h.time.size(), static_cast<std::size_t>(c.steps));
        ASSERT_EQ(h.field[static_cast<int>(Quantity::pLeft)].size(), static_cast<std::size_t>(c.steps * 166));
        EXPECT_EQ(h.time.back(), fromFile_->time[9]);
        for (int i = 0; i < 166; ++i) EXPECT_EQ(at(h, Quantity::pRight, 9, i), at(*fromFile_, Quantity::pRight, 9, i));
    }
}

// Files that are not result files: an Italian IoError naming the file.
TEST(ReadHistory, AGarbageFileIsAnIoError) {
    fixtures::TempDir dir;
    const std::string path = dir.file("altro.cnd");
    // A real record of a 2-mesh duct, to build the wrong ones from.
    const std::string record =
        " 2.77777777777778E-0005 1  1.99993699306598E+0000  7.72993042077715E+0002 1.00000000000000E+0000 "
        "1.00000000000000E+0000\r\n"
        " 0.00000000000000E+0000  1.00000000000000E+0000  0.00000000000000E+0000  0.00000000000000E+0000\r\n"
        "2  = numero di mesh\r\n"
        "      0.00 1.000      30.00 1.000   9.5\r\n"
        "     30.00 1.000      60.00 1.000   9.5\r\n"
        "\r\n";
    store(path, record + record);
    ASSERT_EQ(readHistory(path).steps, 2);

    std::string threeMeshes = record;
    threeMeshes.replace(threeMeshes.find("2  = "), 1, "3");
    threeMeshes.insert(threeMeshes.rfind("\r\n\r\n") + 2, "     60.00 1.000      90.00 1.000   9.5\r\n");
    struct Case { const char* what; std::string text, message; };
    const Case cases[] = {
        {"text", "questo non è un file dei risultati\r\n", "Valore non valido"},
        // Bytes that are not printable ASCII are shown as \xNN, not as broken characters.
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "Valore non valido \"\\x89PNG\""},
        {"empty", "", "non contiene alcun record completo."},
        {"cut inside the first record", record.substr(0, 150), "non contiene alcun record completo: finisce"},
        {"a mesh count that changes", record + threeMeshes, "ha 3 mesh invece di 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store(path, c.text);
        try {
            readHistory(path);
            ADD_FAILURE() << "read without error";
        } catch (const IoError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(readHistory(dir.file("manca.cnd")), IoError);
}

// Mesh lines that end after pRight (the reading rules skip the rest of the
// line) read as before; the history then holds no waveTravel.
TEST(ReadHistory, MeshLinesWithoutTheirFifthValue) {
    fixtures::TempDir dir;
    const std::string path = dir.file("quattro.cnd");
    store(path,
          " 2.77777777777778E-0005 1  1.99993699306598E+0000  7.72993042077715E+0002 1.00800000000000E+0000 "
          "1.00000000000000E+0000\r\n"
          " 0.00000000000000E+0000  1.00800000000000E+0000  0.00000000000000E+0000  0.00000000000000E+0000\r\n"
          "2  = numero di mesh\r\n"
          "      0.00 1.008      30.00 1.004\r\n"
          "     30.00 1.002      60.00 1.000\r\n"
          "\r\n");
    const RunHistory h = readHistory(path);
    ASSERT_EQ(h.steps, 1);
    EXPECT_FALSE(h.truncated);
    EXPECT_FALSE(h.has(Quantity::waveTravel));
    EXPECT_EQ(at(h, Quantity::pRight, 0, 0), 1.004f);
    EXPECT_EQ(at(h, Quantity::pLeft, 0, 1), 1.002f);
    EXPECT_EQ(h.plenumTemperature[0], 7.72993042077715e+02);
    EXPECT_DOUBLE_EQ(h.dx, 0.03);
    EXPECT_NEAR(h.valueAt(Quantity::pressure, 0, 15.0), 1.006, 1e-6);
}

// A run that fails in its computation: the recorder holds the steps that
// completed, the same ones the result file keeps.
TEST(HistoryRecorder, AFailedRunKeepsTheCompleteSteps) {
    fixtures::TempDir dir;
    RunInputs inputs;
    inputs.pressure = 25.0;  // a negative wave ratio within the first 5 ms
    inputs.resultFile = dir.file("condotto.cnd");
    RunHistory h;
    HistoryRecorder recorder(h);
    RunObserver* const observers[] = {&recorder};
    EXPECT_THROW(runSimulation(inputs, RunOptions{.observers = observers}), FloatError);
    ASSERT_GT(h.steps, 10);
    ASSERT_LT(h.steps, stepCount);
    const RunHistory f = readHistory(inputs.resultFile);
    EXPECT_EQ(f.steps, h.steps);
    EXPECT_FALSE(f.truncated);
    EXPECT_EQ(h.time.size(), static_cast<std::size_t>(h.steps));
    EXPECT_EQ(h.field[static_cast<int>(Quantity::mach)].size(), static_cast<std::size_t>(h.steps * h.nMesh));
}

// A history beyond this machine's memory (2 TB) is refused with the figure,
// before the recorder changes it: no meshes without their positions.
TEST(RunHistory, AHistoryBeyondMemoryIsRefusedUntouched) {
    RunInputs in;
    in.resultFile.clear();
    in.model.steps = 1e8;
    in.length = 18.0;  // 600 meshes
    RunHistory h;
    HistoryRecorder recorder(h);
    RunObserver* const observers[] = {&recorder};
    try {
        runSimulation(in, RunOptions{.observers = observers});
        FAIL() << "ran";
    } catch (const InputError& e) {
        EXPECT_EQ(e.key(), "steps");
        EXPECT_NE(std::string(e.what()).find("100000000 passi su 600 mesh"), std::string::npos) << e.what();
    }
    EXPECT_EQ(h.nMesh, 0);
    EXPECT_EQ(h.left.size(), 0u);
}
