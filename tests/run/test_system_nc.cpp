#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "numeric/errors.h"
#include "run/duct_history.h"
#include "run/input_set.h"
#include "run/nc_reader.h"
#include "run/result_file_name.h"
#include "run/run_history.h"
#include "run/run_simulation.h"
#include "run/system_run.h"
#include "tests/support/fixtures.h"

namespace {

using fixtures::TempDir;

// Three ducts at a junction: a reservoir, a valve from a plenum, an open
// end; d2 has its own mesh length, so that the groups differ in x.
const char* const threeDucts = R"({"steps": 150, "dt_us": 20,
    "ducts": [{"name": "d1", "length_mm": 600, "diameter_mm": 25},
              {"name": "d2", "length_mm": 900, "diameter_mm": 30, "mesh_mm": 25},
              {"name": "d3", "length_mm": 300, "diameter_mm": 20}],
    "ends": {"d1.left": {"type": "reservoir", "pressure_atm": 1.5, "temperature_k": 400},
             "d3.left": {"type": "valve", "plenum": "P1", "valve": {"open_ms": 1, "hold_ms": 2, "close_ms": 1}},
             "d2.right": {"type": "open"}},
    "plenums": [{"name": "P1", "volume_l": 0.2, "pressure_atm": 2.5, "temperature_k": 600}],
    "junctions": [{"name": "J1", "ports": ["d1.right", "d3.right", "d2.left"]}],
    "sensors": [{"duct": "d1", "x_mm": 300}, {"duct": "d2", "x_mm": 450}]})";

// Every duct's nine quantities after each step, as the history records them.
class SystemFields final : public RunObserver {
public:
    void onStep(const StepView& view) override {
        const std::size_t n = view.system->ducts.size();
        fields.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            const Tcondotto& d = *view.system->ducts[i];
            std::array<float*, quantityCount> out;
            for (int q = 0; q < quantityCount; ++q) {
                std::vector<float>& f = fields[i][static_cast<std::size_t>(q)];
                f.resize(f.size() + static_cast<std::size_t>(d.nMesh));
                out[static_cast<std::size_t>(q)] = f.data() + f.size() - static_cast<std::size_t>(d.nMesh);
            }
            stepQuantities(d, out);
        }
    }
    std::vector<std::array<std::vector<float>, quantityCount>> fields;  // by duct
};

// A system's one .nc: each duct's group equals what the run computed, to
// the bit, and its text file where both hold values; the root is the
// first duct as a single duct's file lays it out; the names are listed in
// order and a name not there is refused naming those there are.
TEST(SystemNc, EveryDuctReadBackFromItsGroup) {
    TempDir dir;
    RunInputs in = parseInputSet(threeDucts);
    in.resultFile = dir.file("rete.cnd");
    SystemFields recorded;
    RunObserver* const observers[] = {&recorded};
    ASSERT_TRUE(runSimulation(in, RunOptions{.observers = observers, .ncFile = dir.file("rete.nc")}));
    const std::string nc = dir.file("rete.nc");
    // The input set beside the first text file, as condotto-run writes it.
    std::ofstream(inputSetBeside(in.resultFile)) << inputSetJson(in);
    EXPECT_EQ(readNcDuctNames(nc), (std::vector<std::string>{"d1", "d2", "d3"}));

    const std::vector<std::string> texts = systemResultFiles(in.resultFile, in.system);
    const char* const names[] = {"d1", "d2", "d3"};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        NcRunStatus status;
        const RunHistory h = readNcHistory(nc, &status, names[i]);
        EXPECT_EQ(status.status, "completed");
        ASSERT_EQ(h.steps, 150);
        EXPECT_NEAR(h.inputs.length, in.system.ducts[i].length, 1e-12);
        for (int q = 0; q < quantityCount; ++q)
            EXPECT_TRUE(h.field[static_cast<std::size_t>(q)] == recorded.fields[i][static_cast<std::size_t>(q)])
                << "quantity " << q;
        // The text file holds three quantities to its decimals.
        const RunHistory text = readHistory(texts[i]);
        ASSERT_EQ(text.nMesh, h.nMesh);
        ASSERT_EQ(text.steps, h.steps);
        for (int i = 0; i < h.nMesh; ++i) EXPECT_NEAR(text.left[i], h.left[i], 0.0051);  // [mm], 2 decimals
        // Half the last decimal of each: pressures 3 decimals, wave travel 1 [mm].
        const std::pair<Quantity, double> held[] = {
            {Quantity::pLeft, 5.01e-4}, {Quantity::pRight, 5.01e-4}, {Quantity::waveTravel, 0.0501}};
        for (const auto& [q, tolerance] : held) {
            const std::vector<float>& a = text.field[static_cast<int>(q)];
            const std::vector<float>& b = h.field[static_cast<int>(q)];
            ASSERT_EQ(a.size(), b.size());
            double worst = 0;
            for (std::size_t j = 0; j < a.size(); ++j) worst = std::max(worst, std::abs(double(a[j]) - double(b[j])));
            EXPECT_LE(worst, tolerance) << "quantity " << static_cast<int>(q);
        }
        for (int k = 0; k < h.steps; ++k) EXPECT_NEAR(text.time[k], h.time[k], 1e-9);
        // readDuctHistory takes the same duct from the text files.
        EXPECT_TRUE(readDuctHistory(in.resultFile, names[i]).field[0] == text.field[0]);
    }
    // The groups differ where the ducts do (d2: 25 mm meshes).
    EXPECT_NE(readNcHistory(nc, nullptr, "d2").nMesh, readNcHistory(nc, nullptr, "d1").nMesh);

    // The root is the first duct, as every reader of a .nc opens it.
    const RunHistory root = readHistory(nc), first = readNcHistory(nc, nullptr, "d1");
    EXPECT_EQ(root.nMesh, first.nMesh);
    EXPECT_EQ(root.time, first.time);
    EXPECT_EQ(root.sensor1, first.sensor1);
    for (int q = 0; q < quantityCount; ++q)
        EXPECT_TRUE(root.field[static_cast<std::size_t>(q)] == first.field[static_cast<std::size_t>(q)]);
    EXPECT_TRUE(root.inputs.system.given());

    for (const std::string& file : {nc, in.resultFile}) {
        try {
            readDuctHistory(file, "d9");
            ADD_FAILURE() << file << ": d9 read";
        } catch (const InputError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("\"d9\""), std::string::npos) << message;
            EXPECT_NE(message.find("d1, d2, d3"), std::string::npos) << message;
        }
    }
}

// A system's run that fails keeps its complete records in every group, with
// the error and its step.
TEST(SystemNc, FailedRunSaysSoInEveryGroup) {
    TempDir dir;
    RunInputs in = parseInputSet(R"({"steps": 400, "dt_us": 20,
        "ducts": [{"name": "d1", "length_mm": 600, "diameter_mm": 25}, {"name": "d2", "length_mm": 300, "diameter_mm": 25}],
        "ends": {"d1.left": {"type": "valve", "plenum": "P1", "valve": {"open_ms": 0.5, "hold_ms": 4, "close_ms": 0.5}},
                 "d2.right": {"type": "reservoir", "pressure_atm": 3, "temperature_k": 293}},
        "plenums": [{"name": "P1", "volume_l": 0.00001, "pressure_atm": 1, "temperature_k": 293}],
        "junctions": [{"name": "J1", "ports": ["d1.right", "d2.left"]}]})");
    in.resultFile = dir.file("f.cnd");
    RunOptions options;
    options.ncFile = dir.file("f.nc");
    EXPECT_THROW(runSimulation(in, options), CondottoError);
    const int steps = readHistory(in.resultFile).steps;
    ASSERT_GT(steps, 10);
    for (const char* duct : {"", "d1", "d2"}) {
        SCOPED_TRACE(duct);
        NcRunStatus status;
        EXPECT_EQ(readNcHistory(dir.file("f.nc"), &status, duct).steps, steps);
        EXPECT_EQ(status.status, "failed");
        EXPECT_EQ(status.errorStep, steps + 1);
        EXPECT_NE(status.error.find("al passo " + std::to_string(steps + 1) + " "), std::string::npos) << status.error;
    }
}

// A single duct's .nc has no groups: asking it for a duct says it is of
// one duct.
TEST(SystemNc, SingleDuctFileHasNoDucts) {
    TempDir dir;
    RunInputs in;
    in.model.steps = 20;
    in.resultFile = dir.file("one.cnd");
    RunOptions options;
    options.ncFile = dir.file("one.nc");
    ASSERT_TRUE(runSimulation(in, options));
    EXPECT_TRUE(readNcDuctNames(dir.file("one.nc")).empty());
    for (const std::string& file : {dir.file("one.nc"), in.resultFile})
        EXPECT_THROW(readDuctHistory(file, "d1"), InputError) << file;
}

} // namespace
