// The initial sections and the wall as inputs of a run: their keys in an
// input set, the checks that refuse them, and what a run does with them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "numeric/errors.h"
#include "run/input_set.h"
#include "run/run_history.h"
#include "run/run_simulation.h"
#include "tests/run/refusal.h"
#include "tests/support/fixtures.h"

namespace {

std::string fileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The default duct of 5 m in two states.
RunInputs twoSections() {
    RunInputs in;
    in.resultFile.clear();
    in.model.sections = {{0.0, 1.25, 1.5, 500.0, 0.0}, {1.25, 5.0, 1.0, 293.0, 1.0}};
    return in;
}

} // namespace

TEST(SectionsAndWallInputs, AnInputSetCarriesThem) {
    RunInputs in = twoSections();
    in.model.sections[0].wallTemperature = 450.0;  // the first section's own wall
    in.model.wallTemperature = 400.0;
    in.model.wallColburn = 1.0;
    in.model.wallPrandtl = 0.7;
    const std::string json = inputSetJson(in);
    EXPECT_NE(json.find("\"sections\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"to_mm\": 1250,"), std::string::npos) << json;
    EXPECT_NE(json.find("\"wall_temperature_k\": 450"), std::string::npos) << json;  // the first section's own
    EXPECT_NE(json.find("\"wall_colburn\": 1"), std::string::npos) << json;
    EXPECT_EQ(parseInputSet(json, RunInputs{.resultFile = ""}), in);
    // Left out: no sections, no wall keys.
    EXPECT_EQ(inputSetJson(RunInputs{}).find("sections"), std::string::npos);
    EXPECT_EQ(inputSetJson(RunInputs{}).find("wall_"), std::string::npos);
    // Purity may be left out (air); positions in mm.
    const RunInputs read =
        parseInputSet(R"({"sections": [{"from_mm": 0, "to_mm": 5000, "pressure_atm": 2, "temperature_k": 300}]})");
    ASSERT_EQ(read.model.sections.size(), 1u);
    EXPECT_EQ(read.model.sections[0], (InitialSection{0.0, 5.0, 2.0, 300.0, 1.0}));

    const char* refused[] = {
        R"({"sections": []})",
        R"({"sections": {"from_mm": 0}})",
        R"({"sections": [3]})",
        R"({"sections": [{"from_mm": 0, "to_mm": 5000, "pressure_atm": 2}]})",
        R"({"sections": [{"from_mm": 0, "to_mm": 5000, "pressure_atm": 2, "temperature_k": "hot"}]})",
        R"({"sections": [{"from_mm": 0, "to_mm": 5000, "pressure_atm": 2, "temperature_k": 300, "speed": 1}]})",
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        try {
            parseInputSet(text);
            ADD_FAILURE() << "accepted";
        } catch (const InputError& e) {
            EXPECT_EQ(e.key(), "sections") << e.what();
        }
    }
}

TEST(SectionsAndWallInputs, RefusedBeforeARun) {
    struct Case {
        const char* what;
        void (*set)(RunInputs&);
        const char* key;
    };
    const Case cases[] = {
        {"sections leaving a gap",
         [](RunInputs& in) { in.model.sections = {{0.0, 1.0, 1, 293, 1}, {1.5, 5.0, 1, 293, 1}}; }, "sections"},
        {"sections short of the duct's end", [](RunInputs& in) { in.model.sections = {{0.0, 4.0, 1, 293, 1}}; },
         "sections"},
        {"a section of no purity",
         [](RunInputs& in) { in.model.sections = {{0.0, 5.0, 1, 293, std::nan("")}}; }, "sections"},
        {"a section too hot for the time step", [](RunInputs& in) { in.model.sections = {{0.0, 5.0, 1, 5000, 1}}; },
         "dt_us"},
        {"a wall temperature alone", [](RunInputs& in) { in.model.wallTemperature = 400; }, "wall_temperature_k"},
        {"a section's wall temperature alone",
         [](RunInputs& in) { in.model.sections = {{0.0, 5.0, 1, 293, 1, 400}}; }, "wall_temperature_k"},
        {"a coefficient without a wall temperature", [](RunInputs& in) { in.model.wallH = 50; },
         "wall_temperature_k"},
        {"a coefficient and Colburn",
         [](RunInputs& in) {
             in.model.wallTemperature = 400;
             in.model.wallH = 50;
             in.model.wallColburn = 1;
         },
         "wall_h_w_m2k"},
        {"Colburn without friction",
         [](RunInputs& in) {
             in.model.wallTemperature = 400;
             in.model.wallColburn = 1;
             in.model.friction = 0;
         },
         "wall_colburn"},
        {"Colburn as 0.5", [](RunInputs& in) { in.model.wallColburn = 0.5; }, "wall_colburn"},
        {"a negative coefficient", [](RunInputs& in) { in.model.wallH = -1; }, "wall_h_w_m2k"},
        {"Prandtl 0",
         [](RunInputs& in) {
             in.model.wallTemperature = 400;
             in.model.wallColburn = 1;
             in.model.wallPrandtl = 0;
         },
         "wall_prandtl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunInputs in;
        c.set(in);
        expectRefused(in, c.key);
    }
    RunInputs colburnBySections = twoSections();
    colburnBySections.model.sections[0].wallTemperature = 450.0;
    colburnBySections.model.sections[1].wallTemperature = 350.0;
    colburnBySections.model.wallColburn = 1;
    EXPECT_NO_THROW(checkInputs(colburnBySections));  // every section has its wall: none for the duct
}

TEST(SectionsAndWallInputs, TheRunStartsFromTheSectionsAndWarmsAtTheWall) {
    fixtures::TempDir dir;
    // Sections of the ambient state write the bytes of the duct as built.
    RunInputs plain;
    plain.resultFile = (dir.path / "a.cnd").string();
    runSimulation(plain);
    RunInputs ambient = plain;
    ambient.resultFile = (dir.path / "b.cnd").string();
    ambient.model.sections = {{0.0, 2.0, 1.0, 293.0, 1.0}, {2.0, 5.0, 1.0, 293.0, 1.0}};
    runSimulation(ambient);
    EXPECT_EQ(fileBytes(dir.path / "a.cnd"), fileBytes(dir.path / "b.cnd"));

    // Two states: the first record holds them (the valve's first step is
    // shut); a hot wall with a given coefficient warms the gas: at 3.5 m,
    // where the plenum's gas does not reach, by about (800 - 293) K (1 -
    // exp(-t/tau)), tau = rho cv D/(4 h) = 10.8 ms, t = 11.1 ms.
    RunInputs two = twoSections();
    two.model.steps = 400;
    RunHistory cold, warm;
    {
        HistoryRecorder recorder(cold);
        RunObserver* const observers[] = {&recorder};
        runSimulation(two, RunOptions{.observers = observers});
    }
    two.model.wallTemperature = 800.0;
    two.model.wallH = 500.0;
    {
        HistoryRecorder recorder(warm);
        RunObserver* const observers[] = {&recorder};
        runSimulation(two, RunOptions{.observers = observers});
    }
    EXPECT_NEAR(cold.valueAt(Quantity::pressure, 0, 500.0), 1.5, 1e-3);
    EXPECT_NEAR(cold.valueAt(Quantity::pressure, 0, 4500.0), 1.0, 1e-3);
    const int last = cold.steps - 1;
    EXPECT_GT(warm.valueAt(Quantity::temperature, last, 3500.0), cold.valueAt(Quantity::temperature, last, 3500.0) + 250.0);
}
