#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "numeric/errors.h"
#include "run/input_set.h"
#include "run/run_inputs.h"
#include "run/system_keys.h"
#include "tests/support/fixtures.h"

namespace {

// Three ducts at a junction: a valve from a plenum at the left of d1, an
// open end at the right of d2, a closed one at the right of d3; d2 starts in
// two states, d3 has a heated wall.
const std::string systemSet = R"({
  "gas": "aria",
  "dt_us": 20,
  "friction": 0.005,
  "ducts": [
    {"name": "d1", "length_mm": 1000, "diameter_mm": 25, "mesh_mm": 20},
    {"name": "d2", "length_mm": 600, "shape": [[0, 25], [300, 25], [300, 30], [600, 30]], "friction": 0,
     "sections": [{"from_mm": 0, "to_mm": 200, "pressure_atm": 1.5, "temperature_k": 400, "purity": 0.5},
                  {"from_mm": 200, "to_mm": 600, "pressure_atm": 1, "temperature_k": 293}]},
    {"name": "d3", "length_mm": 600, "diameter_mm": 30.1, "wall": {"temperature_k": 500, "h_w_m2k": "colburn"}}
  ],
  "ends": {
    "d1.left": {"type": "valve", "plenum": "P1", "valve": {"open_ms": 1, "hold_ms": 2, "close_ms": 1},
                "cd_in": [[0, 0.6], [1, 0.8]], "cd_out": 0.7},
    "d2.right": {"type": "open", "inflow_loss": 0.5},
    "d3.right": {"type": "closed"},
    "d2.left": {"type": "junction", "junction": "J1"}
  },
  "plenums": [{"name": "P1", "volume_l": 0.5, "pressure_atm": 2, "temperature_k": 773, "gas": "scarico"}],
  "junctions": [{"name": "J1", "ports": ["d1.right", "d2.left", "d3.left"], "model": "perdite", "losses": [0, 0.5, 0.25]}],
  "sensors": [{"duct": "d1", "x_mm": 100}, {"duct": "d2", "x_mm": 300}]
})";

RunInputs parsed(const std::string& text) { return parseInputSet(text, RunInputs{.resultFile = ""}); }

TEST(SystemSet, ReadsEveryPartInSiUnitsAndRoundTrips) {
    const RunInputs in = parsed(systemSet);
    const SystemInput& s = in.system;
    ASSERT_EQ(s.ducts.size(), 3u);
    EXPECT_EQ(s.ducts[0].length, 1.0);
    EXPECT_EQ(s.ducts[0].meshLength, 0.02);
    EXPECT_FALSE(s.ducts[0].friction);  // the set's 0.005 stands for it
    EXPECT_EQ(in.model.friction, 0.005);
    EXPECT_EQ(s.ducts[1].shape.size(), 4u);
    EXPECT_EQ(s.ducts[1].friction, 0.0);
    ASSERT_EQ(s.ducts[1].sections.size(), 2u);
    EXPECT_EQ(s.ducts[1].sections[0].to, 0.2);
    EXPECT_EQ(s.ducts[1].sections[0].purity, 0.5);
    EXPECT_EQ(s.ducts[1].sections[1].purity, 1.0);  // by default
    EXPECT_EQ(s.ducts[2].diameter, 30.1 / 1000);
    EXPECT_TRUE(s.ducts[2].wall && s.ducts[2].wall->colburn);
    const EndInput* valve = findEnd(s, {"d1", EndSide::left});
    ASSERT_TRUE(valve);
    EXPECT_EQ(valve->kind, EndKind::valve);
    EXPECT_EQ(valve->valve.openTime, 0.001);
    EXPECT_EQ(valve->cdInTable.size(), 2u);
    EXPECT_EQ(valve->cdOut, 0.7);
    EXPECT_EQ(findEnd(s, {"d2", EndSide::right})->inflowLoss, 0.5);
    EXPECT_EQ(s.plenums.at(0).volume, 0.5e-3);
    EXPECT_EQ(s.plenums.at(0).gasFlag, 0);
    EXPECT_EQ(s.junctions.at(0).ports.at(2), (EndRef{"d3", EndSide::left}));
    EXPECT_EQ(s.junctions.at(0).losses.at(2), 0.25);
    EXPECT_EQ(s.sensors.at(1).x, 0.3);
    EXPECT_NO_THROW(checkInputs(in));

    // Written and read again: the same inputs, and the same text once more.
    const std::string text = inputSetJson(in);
    const RunInputs back = parsed(text);
    EXPECT_EQ(back, in);
    EXPECT_EQ(inputSetJson(back), text);
    // The keys of the shape, in their units; no key of the single duct.
    for (const char* part : {"\"ducts\": [", "\"name\": \"d1\"", "\"diameter_mm\": 30.1", "\"mesh_mm\": 20",
                             "\"d1.left\": {", "\"type\": \"valve\"", "\"open_ms\": 1", "\"h_w_m2k\": \"colburn\"",
                             "\"volume_l\": 0.5", "\"ports\": [", "\"x_mm\": 300", "\"friction\": 0.005"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    for (const char* single : {"length_mm\": 5000", "\"x1_mm\"", "\"pressure_atm\": 2,\n  \""})
        EXPECT_EQ(text.find(single), std::string::npos) << single << "\n" << text;
}

// A set without ducts is the single duct, written as it always was: these
// bytes are those of the sets written before systems existed.
TEST(SystemSet, TheSingleDuctSetKeepsItsBytes) {
    RunInputs in;
    in.model.friction = 0.004;
    in.model.valve.openTime = 0.002;
    const std::string expected = "{\n"
                                 "  \"programma\": \"condotto\",\n"
                                 "  \"versione\": \"0.1\",\n"
                                 "  \"gas\": \"aria\",\n"
                                 "  \"volume_l\": 0.912,\n"
                                 "  \"length_mm\": 5000,\n"
                                 "  \"diameter_mm\": 25,\n"
                                 "  \"pressure_atm\": 2,\n"
                                 "  \"x1_mm\": 100,\n"
                                 "  \"x2_mm\": 3000,\n"
                                 "  \"friction\": 0.004,\n"
                                 "  \"valve\": {\n"
                                 "    \"open_ms\": 2\n"
                                 "  }\n"
                                 "}\n";
    EXPECT_EQ(inputSetJson(in), expected);
    EXPECT_FALSE(parseInputSet(expected).system.given());
}

// Each bad system, made from the good one by one replacement: refused
// (when read or when checked) with the element and the field named.
TEST(SystemSet, RefusesBadSystemsNamingTheElementAndTheField) {
    struct Case {
        const char* what;
        const char* from;
        const char* to;
        const char* key;       // the refusal's key
        const char* fragment;  // a part of its message
        const char* from2 = nullptr;  // a second replacement, where one is not enough
        const char* to2 = nullptr;
    };
    const Case cases[] = {
        {"unknown key in a duct", "\"mesh_mm\": 20", "\"mesh\": 20", "ducts.d1.mesh", "Condotto 1 \"d1\": chiave sconosciuta \"mesh\""},
        {"unknown top-level key", "\"dt_us\": 20", "\"dt\": 20", "dt", "Chiave sconosciuta"},
        {"single duct's key in a system", "\"dt_us\": 20", "\"length_mm\": 20", "length_mm", "vale per un condotto solo"},
        {"single duct's sections in a system", "\"dt_us\": 20", "\"sections\": []", "sections", "vale per un condotto solo"},
        {"unknown end type", "\"type\": \"closed\"", "\"type\": \"chiuso\"", "ends.d3.right.type", "Estremità \"d3.right\", type"},
        {"end value of another type", "\"type\": \"closed\"", "\"type\": \"closed\", \"pressure_atm\": 1", "ends.d3.right.pressure_atm", "chiave sconosciuta"},
        {"end name without a side", "\"d3.right\": {", "\"d3.destra\": {", "ends.d3.destra", "\".left\" o \".right\""},
        {"a number as text", "\"length_mm\": 600, \"diameter_mm\": 30.1", "\"length_mm\": \"600\", \"diameter_mm\": 30.1", "ducts.d3.length_mm", "Condotto 3 \"d3\", length_mm: deve essere un numero in mm"},
        {"diameter and shape both", "\"length_mm\": 600, \"shape\"", "\"length_mm\": 600, \"diameter_mm\": 25, \"shape\"", "ducts.d2.diameter_mm", "uno dei due"},
        {"missing plenum value", "\"volume_l\": 0.5, ", "", "plenums.P1.volume_l", "Plenum 1 \"P1\": manca la chiave \"volume_l\""},
        {"duct of a single mesh too short", "\"length_mm\": 1000", "\"length_mm\": 10", "ducts.d1.length_mm", "Condotto 1 \"d1\": Lunghezza del condotto"},
        {"friction out of range", "\"friction\": 0,", "\"friction\": 0.5,", "ducts.d2.friction", "Condotto 2 \"d2\": Coefficiente d'attrito"},
        {"time step beyond a duct's meshes", "\"mesh_mm\": 20", "\"mesh_mm\": 5", "dt_us", "Condotto 1 \"d1\": Passo temporale"},
        {"shape not reaching the length", "[600, 30]]", "[500, 30]]", "ducts.d2.shape", "Condotto 2 \"d2\": Forma del condotto"},
        {"sections overlapping", "{\"from_mm\": 200, \"to_mm\": 600", "{\"from_mm\": 150, \"to_mm\": 600", "ducts.d2.sections", "Condotto 2 \"d2\": Sezione iniziale 2 del condotto: inizia a 150 mm, prima della fine della sezione 1"},
        {"sections leaving a gap", "{\"from_mm\": 200, \"to_mm\": 600", "{\"from_mm\": 250, \"to_mm\": 600", "ducts.d2.sections", "dopo la fine della sezione 1 (200 mm)"},
        {"sections short of the end", "\"to_mm\": 600", "\"to_mm\": 590", "ducts.d2.sections", "finisce a 590 mm"},
        {"a section's purity", "\"purity\": 0.5", "\"purity\": 1.5", "ducts.d2.sections", "Sezione iniziale 1 del condotto: purezza 1.5"},
        {"wall temperature below zero", "\"temperature_k\": 500", "\"temperature_k\": -5", "ducts.d3.wall.temperature_k", "Condotto 3 \"d3\": Temperatura della parete"},
        {"no wall temperature anywhere", "\"temperature_k\": 500", "\"temperature_k\": 0", "ducts.d3.wall.temperature_k", "Condotto 3 \"d3\": Scambio termico alla parete: indicare la temperatura"},
        {"a given coefficient of 0", "\"h_w_m2k\": \"colburn\"", "\"h_w_m2k\": 0", "ducts.d3.wall.h_w_m2k", "Condotto 3 \"d3\", parete, h_w_m2k: valore letto 0 W/(m2 K)"},
        {"wall coefficient of no kind", "\"h_w_m2k\": \"colburn\"", "\"h_w_m2k\": \"reynolds\"", "ducts.d3.wall.h_w_m2k", "colburn"},
        {"an end of no duct", "\"d3.right\": {", "\"d4.right\": {", "ends.d4.right", "nessun condotto si chiama \"d4\""},
        {"an end without a condition", "\"d3.right\": {\"type\": \"closed\"},", "", "ends.d3.right", "Condotto 3 \"d3\": l'estremità \"d3.right\" non ha una condizione"},
        {"a junction with one duct", "[\"d1.right\", \"d2.left\", \"d3.left\"]", "[\"d2.left\"]", "junctions.J1.ports", "Giunzione 1 \"J1\", ports: 1 porte"},
        {"a port of no duct", "\"d3.left\"]", "\"d9.left\"]", "junctions.J1.ports", "nessun condotto si chiama \"d9\""},
        {"a port listed twice", "\"d3.left\"]", "\"d3.left\", \"d2.left\"]", "junctions.J1.ports", "elencata due volte"},
        {"a port in two junctions", "\"losses\": [0, 0.5, 0.25]}", "\"losses\": [0, 0.5, 0.25]}, {\"name\": \"J2\", \"ports\": [\"d3.left\", \"d3.right\"]}", "junctions.J2.ports", "è già una porta della giunzione \"J1\""},
        {"an end given twice", "\"d3.right\": {\"type\": \"closed\"}", "\"d1.right\": {\"type\": \"closed\"}, \"d3.right\": {\"type\": \"closed\"}", "junctions.J1.ports", "ha già una condizione di tipo \"closed\""},
        {"a junction end no junction lists", "\"junction\": \"J1\"", "\"junction\": \"J2\"", "ends.d2.left.junction", "è una porta della giunzione \"J1\""},
        {"an unknown junction model", "\"model\": \"perdite\"", "\"model\": \"benson\"", "junctions.J1.model", "modello \"benson\" sconosciuto"},
        {"losses of a constant pressure", "\"model\": \"perdite\"", "\"model\": \"pressione_costante\"", "junctions.J1.losses", "valgono per il modello \"perdite\""},
        {"losses not one a port", "[0, 0.5, 0.25]", "[0, 0.5]", "junctions.J1.losses", "2 coefficienti per 3 porte"},
        {"a valve of no plenum", "\"plenum\": \"P1\"", "\"plenum\": \"P2\"", "ends.d1.left.plenum", "nessun plenum si chiama \"P2\""},
        {"a plenum behind no valve", "\"gas\": \"scarico\"}]", "\"gas\": \"scarico\"}, {\"name\": \"P2\", \"volume_l\": 1, \"pressure_atm\": 1, \"temperature_k\": 293}]", "plenums.P2.name", "nessuna valvola"},
        {"a plenum of no volume", "\"volume_l\": 0.5", "\"volume_l\": 0", "plenums.P1.volume_l", "Plenum 1 \"P1\": Volume del plenum: valore letto 0 l"},
        {"a valve's ramp out of range", "\"open_ms\": 1", "\"open_ms\": -1", "ends.d1.left.valve.open_ms", "Estremità \"d1.left\": Durata dell'apertura"},
        {"a valve's cd table falling", "[[0, 0.6], [1, 0.8]]", "[[0.5, 0.6], [0.2, 0.8]]", "ends.d1.left.cd_in", "non cresce"},
        {"an open end's loss", "\"inflow_loss\": 0.5", "\"inflow_loss\": -1", "ends.d2.right.inflow_loss", "inflow_loss: valore letto -1"},
        {"two ducts on their own", ", \"d3.left\"], \"model\": \"perdite\", \"losses\": [0, 0.5, 0.25]", "]", "junctions", "Il sistema non è connesso: Condotto 3 \"d3\" non è collegato a Condotto 1 \"d1\"", "\"d3.right\": {", "\"d3.left\": {\"type\": \"anechoic\"}, \"d3.right\": {"},
        {"a duct named twice", "\"name\": \"d3\"", "\"name\": \"d2\"", "ducts.3.name", "Condotto 3 \"d2\": il nome \"d2\" è già"},
        {"a name with a point", "\"name\": \"J1\"", "\"name\": \"J.1\"", "junctions.1.name", "non può contenere punti"},
        {"a sensor beyond its duct", "\"x_mm\": 300", "\"x_mm\": 700", "sensors.2.x_mm", "Sensore 2, x_mm: valore letto 700 mm"},
        {"a sensor on no duct", "{\"duct\": \"d2\"", "{\"duct\": \"d7\"", "sensors.2.duct", "nessun condotto si chiama \"d7\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = systemSet;
        const std::size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, std::string(c.from).size(), c.to);
        if (c.from2) text.replace(text.find(c.from2), std::string(c.from2).size(), c.to2);
        try {
            checkInputs(parsed(text));
            ADD_FAILURE() << "accepted";
        } catch (const InputError& e) {
            EXPECT_EQ(e.key(), c.key) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
    // A system's key without ducts, or an empty list of them.
    for (const char* text : {R"({"ducts": []})", R"({"sensors": []})"}) {
        try {
            parsed(text);
            ADD_FAILURE() << text;
        } catch (const InputError& e) {
            EXPECT_EQ(e.key(), "ducts") << e.what();
        }
    }
}

// Every kind of scalar by its dotted key, in the key's unit: read, set to
// a new value, read back; a value not given reads as what stands for it.
TEST(SystemKeys, ReadAndSetEveryScalarByItsDottedKey) {
    RunInputs in = parsed(systemSet);
    const struct {
        const char* key;
        double value;  // in systemSet
    } keys[] = {
        {"ducts.d1.length_mm", 1000},           {"ducts.d3.diameter_mm", 30.1},
        {"ducts.d1.mesh_mm", 20},               {"ducts.d2.mesh_mm", 30},  // the model's default
        {"ducts.d2.friction", 0},               {"ducts.d1.friction", 0.005},  // the set's
        {"ducts.d3.wall.temperature_k", 500},   {"ducts.d2.sections.2.from_mm", 200},
        {"ducts.d2.sections.1.purity", 0.5},    {"ends.d1.left.valve.open_ms", 1},
        {"ends.d1.left.cd_out", 0.7},           {"ends.d2.right.inflow_loss", 0.5},
        {"ends.d2.right.pressure_atm", 1},      {"plenums.P1.volume_l", 0.5},
        {"plenums.P1.pressure_atm", 2},         {"junctions.J1.losses.2", 0.5},
        {"sensors.2.x_mm", 300},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        EXPECT_EQ(systemKeyValue(in, k.key), k.value);
        setSystemKeyValue(in, k.key, 123.5);
        EXPECT_EQ(systemKeyValue(in, k.key), 123.5);
    }
    EXPECT_EQ(in.system.ducts[0].length, 0.1235);
    EXPECT_EQ(in.system.plenums[0].pressure, 123.5);
    // Keys that name no scalar of this system.
    for (const char* key : {"ducts.d9.length_mm", "ducts.d2.diameter_mm" /* a shape */, "ducts.d1.wall.temperature_k",
                            "ducts.d2.sections.3.purity", "ends.d3.right.pressure_atm" /* closed */,
                            "ends.d1.left.cd_in" /* a table */, "plenums.P1.gas", "sensors.0.x_mm", "ducts", "x"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(systemKeyValue(in, key));
        EXPECT_THROW(setSystemKeyValue(in, key, 1.0), InputError);
    }
}

// A valve end's lift file is read from the set's folder, and a set written
// elsewhere reads the same file again.
TEST(SystemSet, AValveEndsLiftFileFromTheSetsFolder) {
    fixtures::TempDir dir;
    std::filesystem::create_directories(dir.path / "a");
    std::filesystem::create_directories(dir.path / "b");
    std::ofstream(dir.file("a/lift.csv")) << "0,0\n1,1\n3,0\n";
    std::ofstream(dir.file("a/set.json")) << R"({"ducts": [{"name": "d1", "length_mm": 600, "diameter_mm": 25}],
        "ends": {"d1.left": {"type": "valve", "plenum": "P1", "valve": {"lift_file": "lift.csv"}},
                 "d1.right": {"type": "open"}},
        "plenums": [{"name": "P1", "volume_l": 0.5, "pressure_atm": 2, "temperature_k": 773}]})";
    const RunInputs in = readInputSet(dir.file("a/set.json"));
    ASSERT_EQ(in.system.ends.at(0).valve.lift.size(), 3u);
    EXPECT_EQ(in.system.ends[0].valve.lift[1][0], 0.001);
    writeInputSet(in, dir.file("b/moved.json"));
    EXPECT_EQ(readInputSet(dir.file("b/moved.json")).system.ends[0].valve.lift, in.system.ends[0].valve.lift);
}

} // namespace
