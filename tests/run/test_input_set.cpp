#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "numeric/errors.h"
#include "run/input_set.h"
#include "tests/support/fixtures.h"

namespace {

TEST(InputSet, WritesTheKeysInTheirUnitsAndReadsBackTheSameInputs) {
    RunInputs in;
    in.gasFlag = 0;
    in.volume = 1.1e-3;
    in.length = 2.5;
    in.diameter = 30.1 / 1000;  // as a key value of 30.1 mm gives it; 30.1e-3 * 1000 is not 30.1
    in.pressure = 3.7;
    in.x1 = 0.05;
    in.x2 = 1.2345;
    in.resultFile = "";
    const std::string text = inputSetJson(in);
    EXPECT_NE(text.find("\"programma\": \"condotto\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"versione\": \""), std::string::npos) << text;
    EXPECT_NE(text.find("\"gas\": \"scarico\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"length_mm\": 2500,"), std::string::npos) << text;
    EXPECT_NE(text.find("\"diameter_mm\": 30.1,"), std::string::npos) << text;
    const RunInputs back = parseInputSet(text, RunInputs{.resultFile = ""});
    EXPECT_EQ(back, in);

    RunInputs defaults;
    EXPECT_NE(inputSetJson(defaults).find("\"volume_l\": 0.912,"), std::string::npos);
}

TEST(InputSet, KeysLeftOutKeepTheBase) {
    RunInputs base;
    base.length = 1.0;
    const RunInputs r = parseInputSet(R"({"pressure_atm": 4, "gas": "aria"})", base);
    EXPECT_EQ(r.pressure, 4.0);
    EXPECT_EQ(r.length, 1.0);
    EXPECT_EQ(r.gasFlag, 1);
}

TEST(InputSet, RefusesWhatIsNotASet) {
    struct Case {
        const char* text;
        const char* key;
    } cases[] = {
        {"{\"volume_l\": 1", ""},                 // not JSON
        {"[1, 2]", ""},                           // not an object
        {"{\"lunghezza\": 5000}", "lunghezza"},   // unknown key
        {"{\"length_mm\": \"5000\"}", "length_mm"},  // wrong type
        {"{\"gas\": \"elio\"}", "gas"},           // unknown gas
        {"{\"gas\": 1}", "gas"},
    };
    for (const Case& c : cases) {
        try {
            parseInputSet(c.text);
            ADD_FAILURE() << c.text;
        } catch (const InputError& e) {
            EXPECT_EQ(e.key(), c.key) << c.text;
            EXPECT_FALSE(std::string(e.what()).empty());
        }
    }
}

TEST(InputSet, FileRoundTripAndErrors) {
    fixtures::TempDir dir;
    RunInputs in;
    in.x2 = 2.0;
    writeInputSet(in, dir.file("set.json"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("set.json.tmp")));
    EXPECT_EQ(readInputSet(dir.file("set.json")), in);
    EXPECT_THROW(readInputSet(dir.file("missing.json")), IoError);
    EXPECT_THROW(writeInputSet(in, dir.file("no/such/dir/set.json")), IoError);
}

} // namespace
