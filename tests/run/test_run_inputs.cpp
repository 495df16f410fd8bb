#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "duct/condotto.h"
#include "numeric/errors.h"
#include "run/run_inputs.h"

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// The mesh length of the default duct: 5 m in 166 meshes [m].
const double defaultDx = 5.0 / 166.0;

// The InputError of inputs, or an empty one with key "-" when they pass.
InputError refusal(const RunInputs& inputs) {
    try {
        checkInputs(inputs);
    } catch (const InputError& e) {
        return e;
    }
    return InputError("", "-");
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

} // namespace

TEST(RunInputs, KeysInTheWindowsOrderWithTheirUnits) {
    const char* keys[] = {"volume_l", "length_mm", "diameter_mm", "pressure_atm", "x1_mm", "x2_mm"};
    for (std::size_t i = 0; i < inputKeys.size(); ++i) {
        EXPECT_STREQ(inputKeys[i].key, keys[i]);
        EXPECT_EQ(findInputKey(keys[i]), &inputKeys[i]);
    }
    EXPECT_EQ(findInputKey("gas"), nullptr);
    EXPECT_EQ(findInputKey("volume"), nullptr);

    // The window's texts give the default inputs exactly.
    RunInputs in;
    const double typed[] = {0.912, 5000, 25, 2, 100, 3000};
    for (std::size_t i = 0; i < inputKeys.size(); ++i) setInputValue(in, inputKeys[i], typed[i]);
    EXPECT_EQ(in, RunInputs{});
    EXPECT_EQ(inputValue(in, *findInputKey("length_mm")), 5000.0);
    EXPECT_EQ(inputValue(in, *findInputKey("pressure_atm")), 2.0);

    EXPECT_EQ(gasByName("aria"), 1);
    EXPECT_EQ(gasByName("scarico"), 0);
    EXPECT_FALSE(gasByName("gas di scarico").has_value());
    EXPECT_STREQ(gasName(1), "aria");
    EXPECT_STREQ(gasName(0), "scarico");
}

// The longest duct is the last length of 10000 meshes of 30 mm as the duct
// counts them (300.03 m is just below 10001 target lengths in double).
TEST(RunInputs, LongestDuct) {
    ASSERT_EQ(maxMeshes, 10000);
    const double longest = longestDuct();
    EXPECT_EQ(meshCountOf(longest), 10000);
    EXPECT_EQ(meshCountOf(std::nextafter(longest, inf)), 10001);
    EXPECT_EQ(meshCountOf(300.0), 10000);
    EXPECT_EQ(meshCountOf(300.03), 10000);
    EXPECT_EQ(meshCountOf(300.03001), 10001);
    EXPECT_GE(longest, 300.03);
    EXPECT_LT(longest, 300.03001);
    // The duct itself agrees at the limit.
    GeometryTable d, x;
    d[1] = d[2] = 0.025;
    x[2] = longest;
    EXPECT_EQ(Tcondotto(d, x, 2, 0.006, 0.03).nMesh, 10000);
    x[2] = std::nextafter(longest, inf);
    EXPECT_THROW(Tcondotto(d, x, 2, 0.006, 0.03), RangeError);
}

// Each refusal names the field and its key, the value read in the field's
// unit and the accepted range with its unit.
TEST(RunInputs, RefusedInputs) {
    struct Case {
        const char* what;
        const char* key;
        double value;           // in the key's unit
        const char* valueText;  // as the message shows it
        const char* range;      // part of the accepted range in the message
    };
    const Case cases[] = {
        {"empty volume", "volume_l", 0, "valore letto 0 l", "maggiori di 0 l"},
        {"negative volume", "volume_l", -0.912, "valore letto -0.912 l", "maggiori di 0 l"},
        {"infinite volume", "volume_l", inf, "valore letto infinito l", "finiti"},
        {"no volume", "volume_l", notANumber, "valore letto NaN l", "finiti"},
        {"empty length", "length_mm", 0, "valore letto 0 mm", "da 30 a 300030 mm (da 1 a 10000 mesh di 30 mm)"},
        {"short duct", "length_mm", 29.99, "valore letto 29.99 mm", "da 30 a 300030 mm (da 1 a 10000 mesh di 30 mm)"},
        {"10001 meshes", "length_mm", 300030.01, "valore letto 300030.01 mm", "da 30 a 300030 mm (da 1 a 10000 mesh di 30 mm)"},
        {"infinite length", "length_mm", inf, "valore letto infinito mm", "da 30 a 300030 mm (da 1 a 10000 mesh di 30 mm)"},
        // a plenum's energy that overflows
        {"vast volume", "volume_l", 1.1e290, "valore letto 1.1e+290 l", "fino a 1e+290 l"},
        {"largest volume", "volume_l", 1e308, "valore letto 1e+308 l", "fino a 1e+290 l"},
        {"negative diameter", "diameter_mm", -25, "valore letto -25 mm", "da 0.02 a 1000000 mm"},
        {"empty diameter", "diameter_mm", 0, "valore letto 0 mm", "da 0.02 a 1000000 mm"},
        {"no diameter", "diameter_mm", notANumber, "valore letto NaN mm", "da 0.02 a 1000000 mm"},
        // the valve's largest area 149 dA stays below 1e-10 m2: it never opens
        {"valve never opens", "diameter_mm", 0.0135, "valore letto 0.0135 mm", "la valvola non si apre"},
        {"tiny diameter", "diameter_mm", 1e-300, "valore letto 1e-300 mm", "da 0.02 a 1000000 mm"},
        {"vast diameter", "diameter_mm", 1.01e6, "valore letto 1010000 mm", "da 0.02 a 1000000 mm"},
        {"infinite diameter", "diameter_mm", inf, "valore letto infinito mm", "da 0.02 a 1000000 mm"},
        {"empty pressure", "pressure_atm", 0, "valore letto 0 atm", "da 0.0001 a 1000000 atm"},
        {"negative pressure", "pressure_atm", -2, "valore letto -2 atm", "da 0.0001 a 1000000 atm"},
        {"infinite pressure", "pressure_atm", -inf, "valore letto -infinito atm", "da 0.0001 a 1000000 atm"},
        {"no pressure", "pressure_atm", notANumber, "valore letto NaN atm", "da 0.0001 a 1000000 atm"},
        // no valve solve converges: nothing would flow
        {"near vacuum", "pressure_atm", 1e-300, "valore letto 1e-300 atm", "le iterazioni della valvola convergono"},
        {"below the range", "pressure_atm", 9.9e-5, "valore letto 9.9e-05 atm", "da 0.0001 a 1000000 atm"},
        {"above the range", "pressure_atm", 1.01e6, "valore letto 1010000 atm", "da 0.0001 a 1000000 atm"},
        {"absurd pressure", "pressure_atm", 1e300, "valore letto 1e+300 atm", "rapporti alla pressione ambiente"},
        // dx/2 = 15.06 mm: the first position of 2 decimals that reads mesh 1 is 15.07 mm.
        {"empty sensor", "x1_mm", 0, "valore letto 0 mm", "da 15.07 a 5000 mm"},
        {"sensor before the valve", "x1_mm", -100, "valore letto -100 mm", "da 15.07 a 5000 mm"},
        {"sensor within half a mesh", "x1_mm", 15.06, "valore letto 15.06 mm", "da 15.07 a 5000 mm"},
        {"sensor beyond the duct", "x2_mm", 5000.01, "valore letto 5000.01 mm", "da 15.07 a 5000 mm"},
        {"sensor beyond slot 600", "x2_mm", 18200, "valore letto 18200 mm", "da 15.07 a 5000 mm"},
        {"sensor at no position", "x2_mm", notANumber, "valore letto NaN mm", "da 15.07 a 5000 mm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunInputs in;
        const InputKey& key = *findInputKey(c.key);
        setInputValue(in, key, c.value);
        const InputError e = refusal(in);
        EXPECT_EQ(e.key(), c.key) << e.what();
        std::string label = key.label;
        label[0] = static_cast<char>(label[0] - 'a' + 'A');
        EXPECT_EQ(std::string(e.what()).rfind(label + ": ", 0), 0u) << e.what();
        EXPECT_TRUE(contains(e.what(), c.valueText)) << e.what();
        EXPECT_TRUE(contains(e.what(), c.range)) << e.what();
    }

    RunInputs gas;
    gas.gasFlag = 2;
    EXPECT_EQ(refusal(gas).key(), "gas");
}

// The bounds of the ranges are values that pass; the sensor rule is the
// run's rounding of x/dx half to even.
TEST(RunInputs, AcceptedEdges) {
    struct Case { const char* what; RunInputs in; };
    RunInputs shortest, longest, longestTyped, firstSensor, lastSensor, justBeyondHalf, tiny, vast, narrowest,
        valveOpens, widest, lowest, highest, failsMidway;
    shortest.length = 0.03;
    shortest.x1 = shortest.x2 = 0.03;
    longest.length = longestDuct();
    longest.x2 = longestDuct();
    longestTyped.length = 300030.0 / 1000;
    firstSensor.x1 = 15.07 / 1000;
    lastSensor.x2 = 5.0;
    justBeyondHalf.x1 = std::nextafter(defaultDx / 2, inf);
    tiny.volume = 1e-300;
    vast.volume = 1e287;         // 1e290 l
    narrowest.diameter = 2e-5;   // 0.02 mm
    valveOpens.diameter = 1.36e-5;  // 149 dA = 1.009e-10 m2: the valve just opens
    widest.diameter = 1000.0;    // 1e6 mm
    lowest.pressure = 1e-4;
    highest.pressure = 1e6;
    failsMidway.pressure = 40.0;  // the run fails at step 85 by the wave method's limits
    const Case cases[] = {{"one mesh", shortest},        {"10000 meshes", longest},
                          {"300030 mm", longestTyped}, {"sensor at 15.07 mm", firstSensor},
                          {"sensor at the end", lastSensor}, {"sensor just beyond dx/2", justBeyondHalf},
                          {"tiny volume", tiny},           {"the defaults", RunInputs{}},
                          {"1e290 l", vast},               {"0.02 mm", narrowest},
                          {"0.0136 mm", valveOpens},       {"1e6 mm", widest},
                          {"1e-4 atm", lowest},            {"1e6 atm", highest},
                          {"40 atm", failsMidway}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NO_THROW(checkInputs(c.in));
    }

    // x = dx/2 exactly: Round(0.5) = 0, no mesh; 1.5 dx rounds to 2, 2.5 dx to 2.
    RunInputs half;
    half.x1 = defaultDx / 2;
    ASSERT_EQ(half.x1 / defaultDx, 0.5);
    EXPECT_EQ(refusal(half).key(), "x1_mm");
    EXPECT_EQ(sensorMesh(1.5 * defaultDx, defaultDx), 2);
    EXPECT_EQ(sensorMesh(2.5 * defaultDx, defaultDx), 2);
    EXPECT_EQ(sensorMesh(0.1, defaultDx), 3);
    EXPECT_EQ(sensorMesh(3.0, defaultDx), 100);
    // Where they read: the left end of their mesh, (i - 1) dx.
    EXPECT_NEAR(sensorStation(0.1, defaultDx), 0.06024096385542169, 1e-15);  // 2 x 5/166 m
    EXPECT_NEAR(sensorStation(3.0, defaultDx), 2.9819277108433737, 1e-15);   // 99 x 5/166 m
    EXPECT_EQ(sensorStation(1.5 * defaultDx, defaultDx), defaultDx);
}
