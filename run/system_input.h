// The description of a system of ducts in an input set: the ducts, the
// condition at each of their ends, the plenums behind the valve ends, the
// junctions that join duct ends, and the sensors. Plain records in SI units
// (positions and lengths [m], volumes [m3], temperatures [K]) with pressures
// as ratios to 101325 Pa [atm], as everywhere in the inputs. The JSON form
// (system_set.h) carries the units in its keys:
//   "ducts":     [{"name", "length_mm", "diameter_mm" | "shape", "mesh_mm",
//                  "friction", "sections": [{"from_mm", "to_mm",
//                  "pressure_atm", "temperature_k", "purity",
//                  "wall_temperature_k"}],
//                  "wall": {"temperature_k", "h_w_m2k": number | "colburn"}}]
//   "ends":      {"d1.left": {"type": "valve", "plenum": "P1", "valve": {...},
//                  "cd_in", "cd_out"}, "d1.right": {"type": "open"}, ...}
//   "plenums":   [{"name", "volume_l", "pressure_atm", "temperature_k", "gas"}]
//   "junctions": [{"name", "ports": ["d1.right", "d2.left", ...], "model",
//                  "losses": [K, ...]}]
//   "sensors":   [{"duct", "x_mm"}]
// A RunInputs without ducts is the single duct of the six inputs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "duct/initial_sections.h"
#include "run/run_model.h"

// A range of a duct [from, to] from its left end [m] that starts in the
// given state, at rest (with the wall's own temperature there, if any): the
// duct's initial section.
using SectionInput = InitialSection;

// Heat through the duct's wall against a wall at the given temperature: a
// heat-transfer coefficient given [W/(m2 K)], or the Reynolds analogy with
// the duct's friction coefficient (Colburn).
struct WallInput {
    double temperature = 0;  // [K]; 0: each section's own
    double h = 0;            // [W/(m2 K)], when not colburn
    bool colburn = false;
    bool operator==(const WallInput&) const = default;
};

struct DuctInput {
    std::string name;
    double length = 0;                  // [m]
    double diameter = 0;                // [m]; 0 with a shape
    std::vector<TablePoint> shape;      // (x [m], d [m]) from the left end; empty: one diameter
    std::optional<double> meshLength;   // [m]; none: the set's mesh_mm
    std::optional<double> friction;     // [-]; none: the set's friction
    std::vector<SectionInput> sections; // empty: the ambient state everywhere
    std::optional<WallInput> wall;      // none: no heat through the wall
    bool operator==(const DuctInput&) const = default;
};

enum class EndSide { left, right };

// One end of a duct, by the duct's name: "d1.left".
struct EndRef {
    std::string duct;
    EndSide side = EndSide::left;
    bool operator==(const EndRef&) const = default;
};

enum class EndKind { open, closed, valve, reservoir, anechoic, junction };

// The condition at one end. Which values apply depends on the kind:
//   open      pressure, temperature (none: the ambient), inflowLoss
//   anechoic  pressure, temperature (none: the ambient) of the still gas
//             the duct would go on into
//   reservoir pressure, temperature, gasFlag (none: the set's gas)
//   valve     plenum, valve, cdIn/cdOut or their tables (as the model's keys)
//   junction  junction (optional: the junction that lists the end)
//   closed    nothing.
struct EndInput {
    EndRef end;
    EndKind kind = EndKind::open;
    std::optional<double> pressure;     // [atm]
    std::optional<double> temperature;  // [K]
    std::optional<int> gasFlag;         // 1 air, 0 exhaust gas
    // Loss coefficient K of inflow at an open end: the end's pressure lies
    // K rho u^2/2 below the ambient (0: the ambient; 1: a loss-free entry).
    double inflowLoss = 0;              // [-]
    std::string plenum;
    ValveInput valve;
    double cdIn = 0, cdOut = 0;         // [-]; 0: not given
    std::vector<TablePoint> cdInTable, cdOutTable;
    std::string junction;
    bool operator==(const EndInput&) const = default;
};

struct PlenumInput {
    std::string name;
    double volume = 0;            // [m3]
    double pressure = 0;          // [atm]
    double temperature = 0;       // [K]
    std::optional<int> gasFlag;   // none: the set's gas
    bool operator==(const PlenumInput&) const = default;
};

struct JunctionInput {
    std::string name;
    std::vector<EndRef> ports;
    std::string model;  // "": the default model (junctionModels()[0])
    // The loss coefficient K of each port, in the order of ports, for the
    // model with losses; empty: 0 at every port.
    std::vector<double> losses;  // [-]
    bool operator==(const JunctionInput&) const = default;
};

struct SensorInput {
    std::string duct;
    double x = 0;  // from the duct's left end [m]
    bool operator==(const SensorInput&) const = default;
};

struct SystemInput {
    std::vector<DuctInput> ducts;
    std::vector<EndInput> ends;
    std::vector<PlenumInput> plenums;
    std::vector<JunctionInput> junctions;
    std::vector<SensorInput> sensors;

    bool given() const { return !ducts.empty(); }
    bool operator==(const SystemInput&) const = default;
};

// "open", "closed", ... as the sets write the kinds; and back.
const char* endKindName(EndKind kind);
std::optional<EndKind> endKindByName(const std::string& name);

// "d1.left" and back; nothing for a text without ".left" or ".right".
std::string endRefText(const EndRef& end);
std::optional<EndRef> endRefByText(const std::string& text);

// The junction models by their names in the sets, the default first.
const std::vector<std::string>& junctionModels();

// The duct, plenum or junction of a name, or nullptr.
const DuctInput* findDuct(const SystemInput& system, const std::string& name);
const PlenumInput* findPlenum(const SystemInput& system, const std::string& name);
const JunctionInput* findJunction(const SystemInput& system, const std::string& name);
// The condition given for end in "ends", or nullptr.
const EndInput* findEnd(const SystemInput& system, const EndRef& end);

// How the messages name an element of a system (number from 1, in the order
// of its list): "Condotto 2 \"d2\"" ("Condotto 2" without a name),
// "Plenum 1 \"P1\"", "Giunzione 1 \"J1\"", "Estremità \"d1.left\"",
// "Sensore 3".
std::string ductLabel(int number, const std::string& name);
std::string plenumLabel(int number, const std::string& name);
std::string junctionLabel(int number, const std::string& name);
std::string endLabel(const std::string& end);
std::string sensorLabel(int number);

// An element as its messages name it (one of the labels above) and the
// dotted path of its keys ("ducts.d2"); refuseElement raises the InputError
// of one of its fields, under the field's key (the element's path for an
// empty field).
struct SystemElement {
    std::string label;
    std::string path;

    std::string key(const std::string& field) const { return path + "." + field; }
};
[[noreturn]] void refuseElement(const SystemElement& e, const std::string& field, const std::string& message);

// The model's keys that stand for a whole system (its steps and time step,
// the ambient, the valves' period and cycles, the ducts' default friction
// and mesh length); the other keys of a single duct belong to its elements.
bool isSystemModelKey(std::string_view key);
