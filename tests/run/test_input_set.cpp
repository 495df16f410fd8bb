#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "numeric/errors.h"
#include "run/bounded_read.h"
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
        {"{\"volume_l\": 1e400}", ""},          // beyond a double: the parser's out_of_range
        {"{\"volume_l\": [[[[[[[[[[1]]]]]]]]]]}", ""},  // nested beyond a set's depth
        {"{\"volume_l\": 1, \"volume_l\": 2}", ""},  // a key written twice
        {"{\"valve\": {\"open_ms\": 1, \"open_ms\": 2}}", ""},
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

// Every fault of the parser becomes our message with its place, whatever
// the parser's own exception (parse_error, out_of_range).
TEST(InputSet, NamesThePlaceOfAFault) {
    struct Case {
        const char* text;
        const char* place;
    } cases[] = {
        {"{\n  \"volume_l\": 1,\n  \"length_mm\" 5\n}", "riga 3, colonna 15"},
        {"{\n  \"volume_l\": 1e400\n}", "riga 2, colonna 15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            parseInputSet(c.text);
            ADD_FAILURE();
        } catch (const InputError& e) {
            EXPECT_NE(std::string(e.what()).find(c.place), std::string::npos) << e.what();
        }
    }
}

// An ordered object looks each key up among the previous ones: thousands of
// distinct keys would take seconds. They are refused as they are counted.
TEST(InputSet, RefusesMoreKeysThanASetHasAndTextsBeyondItsSize) {
    std::string many = "{";
    for (int i = 0; i < 80000; ++i) many += "\"k" + std::to_string(i) + "\": 1,";
    many.back() = '}';
    std::string big = "{\"volume_l\": 1" + std::string(inputSetFileLimit, ' ') + "}";
    for (const std::string* text : {&many, &big}) {
        try {
            parseInputSet(*text);
            ADD_FAILURE();
        } catch (const InputError& e) {
            const std::string what = e.what();
            EXPECT_TRUE(what.find(std::to_string(maxInputSetKeys) + " chiavi") != std::string::npos || what.find("1 MiB") != std::string::npos)
                << what;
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
    // A directory and a device that never ends: refused, not read.
    EXPECT_THROW(readInputSet(dir.file("")), IoError);
    EXPECT_THROW(readInputSet("/dev/zero"), IoError);
    // A fault inside the file: the message names the file.
    std::ofstream(dir.file("bad.json")) << "{\"volume_l\": 1e400}";
    try {
        readInputSet(dir.file("bad.json"));
        ADD_FAILURE();
    } catch (const InputError& e) {
        EXPECT_NE(std::string(e.what()).find(dir.file("bad.json")), std::string::npos) << e.what();
    }
    EXPECT_THROW(writeInputSet(in, dir.file("no/such/dir/set.json")), IoError);
}

} // namespace
