// A system of ducts in an input set: each element's object read key by key
// into its record (SI units: a key's value divided by its unit's factor,
// "length_mm" / 1000 [m]), and written back in its keys' units as the
// shortest decimal that reads back to the same value. The parts that a
// single duct's set also holds (the valve of a valve end, its discharge
// coefficients, a duct's shape, the model's keys) go through the single
// set's own reader and writer, so that they read and write as they do there.
#include "run/system_set.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "numeric/errors.h"
#include "numeric/translation.h"
#include "run/input_set.h"

namespace {

using nlohmann::ordered_json;

constexpr std::string_view systemKeys[] = {"ducts", "ends", "plenums", "junctions", "sensors"};

template <std::size_t n>
bool among(std::string_view name, const std::string_view (&names)[n]) {
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

using Element = SystemElement;

std::string joined(std::initializer_list<std::string_view> names) {
    std::string text;
    for (std::string_view n : names) text += (text.empty() ? "" : ", ") + std::string(n);
    return text;
}

void refuseUnknown(const Element& e, const std::string& key, std::initializer_list<std::string_view> allowed) {
    refuseElement(e, key, fillText(coreText("ingressi", "%1: chiave sconosciuta \"%2\"; ammesse: %3."),
                            {e.label, key, joined(allowed)}));
}

void checkKeys(const Element& e, const ordered_json& object, std::initializer_list<std::string_view> allowed) {
    for (const auto& [key, value] : object.items())
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) refuseUnknown(e, key, allowed);
}

const ordered_json& required(const Element& e, const ordered_json& object, const char* key) {
    if (!object.contains(key))
        refuseElement(e, key, fillText(coreText("ingressi", "%1: manca la chiave \"%2\"."), {e.label, key}));
    return object.at(key);
}

void requireObject(const Element& e, const ordered_json& value) {
    if (!value.is_object())
        refuseElement(e, "", fillText(coreText("ingressi", "%1 deve essere un oggetto JSON (letto %2)."), {e.label, value.dump()}));
}

// A number of the key's unit, as SI: value / toSi.
double numberOf(const Element& e, const ordered_json& value, const char* key, const char* unit, double toSi) {
    if (!value.is_number())
        refuseElement(e, key,
               *unit ? fillText(coreText("ingressi", "%1, %2: deve essere un numero in %3 (letto %4)."),
                                {e.label, key, unit, value.dump()})
                     : fillText(coreText("ingressi", "%1, %2: deve essere un numero (letto %3)."),
                                {e.label, key, value.dump()}));
    return value.get<double>() / toSi;
}

std::string textOf(const Element& e, const ordered_json& value, const char* key) {
    if (!value.is_string())
        refuseElement(e, key, fillText(coreText("ingressi", "%1, %2: deve essere un testo (letto %3)."),
                                {e.label, key, value.dump()}));
    return value.get<std::string>();
}

int gasOf(const Element& e, const ordered_json& value) {
    const std::optional<int> flag = value.is_string() ? gasByName(value.get_ref<const std::string&>()) : std::nullopt;
    if (!flag)
        refuseElement(e, "gas", fillText(coreText("ingressi", "%1, gas: ammessi \"aria\" e \"scarico\" (letto %2)."),
                                  {e.label, value.dump()}));
    return *flag;
}

const ordered_json& listOf(const ordered_json& value, const char* key) {
    if (!value.is_array())
        throw InputError(fillText(coreText("ingressi", "La chiave \"%1\" dell'insieme di ingressi deve essere una "
                                                       "lista (letto %2)."),
                                  {key, value.dump()}),
                         key);
    return value;
}

// A part of a set that a single duct's set holds as well (a shape, a valve),
// read by the single set's reader from defaults; its error named by e.
RunInputs singlePart(const Element& e, const ordered_json& part, const std::string& folder) {
    try {
        return parseInputSet(part.dump(), RunInputs{}, folder);
    } catch (const InputError& error) {
        throw InputError(fillText(coreText("ingressi", "%1: %2"), {e.label, error.what()}), e.key(error.key()));
    }
}

WallInput parseWall(const Element& duct, const ordered_json& value) {
    const Element e{fillText(coreText("ingressi", "%1, parete"), {duct.label}), duct.key("wall")};
    requireObject(e, value);
    checkKeys(e, value, {"temperature_k", "h_w_m2k"});
    WallInput w;
    if (value.contains("temperature_k"))
        w.temperature = numberOf(e, value.at("temperature_k"), "temperature_k", "K", 1.0);
    const ordered_json& h = required(e, value, "h_w_m2k");
    if (h.is_string() && h.get<std::string>() == "colburn") {
        w.colburn = true;
    } else if (h.is_number()) {
        w.h = h.get<double>();
    } else {
        refuseElement(e, "h_w_m2k", fillText(coreText("ingressi", "%1, h_w_m2k: ammessi un numero in W/(m2 K) oppure "
                                                           "\"colburn\" (letto %2)."),
                                      {e.label, h.dump()}));
    }
    return w;
}

DuctInput parseDuct(const ordered_json& value, int number, const std::string& folder) {
    Element e{ductLabel(number, ""), "ducts." + std::to_string(number)};
    requireObject(e, value);
    DuctInput d;
    d.name = textOf(e, required(e, value, "name"), "name");
    e = {ductLabel(number, d.name), "ducts." + d.name};
    checkKeys(e, value, {"name", "length_mm", "diameter_mm", "shape", "mesh_mm", "friction", "sections", "wall"});
    d.length = numberOf(e, required(e, value, "length_mm"), "length_mm", "mm", 1000.0);
    if (value.contains("diameter_mm") == value.contains("shape"))
        refuseElement(e, "diameter_mm", fillText(coreText("ingressi", "%1: indicare il diametro (diameter_mm) oppure la "
                                                               "forma (shape), uno dei due."),
                                          {e.label}));
    if (value.contains("diameter_mm"))
        d.diameter = numberOf(e, value.at("diameter_mm"), "diameter_mm", "mm", 1000.0);
    else
        d.shape = singlePart(e, ordered_json{{"shape", value.at("shape")}}, folder).model.shape;
    if (value.contains("mesh_mm")) d.meshLength = numberOf(e, value.at("mesh_mm"), "mesh_mm", "mm", 1000.0);
    if (value.contains("friction")) d.friction = numberOf(e, value.at("friction"), "friction", "", 1.0);
    if (value.contains("sections"))
        d.sections = singlePart(e, ordered_json{{"sections", value.at("sections")}}, folder).model.sections;
    if (value.contains("wall")) d.wall = parseWall(e, value.at("wall"));
    return d;
}

EndInput parseEnd(const std::string& name, const ordered_json& value, const std::string& folder) {
    const Element e{endLabel(name), "ends." + name};
    const std::optional<EndRef> ref = endRefByText(name);
    if (!ref)
        refuseElement(e, "", fillText(coreText("ingressi", "%1: un'estremità si scrive con il nome del condotto seguito da "
                                                    "\".left\" o \".right\"."),
                               {e.label}));
    requireObject(e, value);
    EndInput end;
    end.end = *ref;
    const std::string type = textOf(e, required(e, value, "type"), "type");
    const std::optional<EndKind> kind = endKindByName(type);
    if (!kind)
        refuseElement(e, "type", fillText(coreText("ingressi", "%1, type: tipo \"%2\" sconosciuto; ammessi: open, closed, "
                                                        "valve, reservoir, anechoic, junction."),
                                   {e.label, type}));
    end.kind = *kind;
    switch (end.kind) {
    case EndKind::open:
        checkKeys(e, value, {"type", "pressure_atm", "temperature_k", "inflow_loss"});
        if (value.contains("inflow_loss")) end.inflowLoss = numberOf(e, value.at("inflow_loss"), "inflow_loss", "", 1.0);
        break;
    case EndKind::reservoir:
        checkKeys(e, value, {"type", "pressure_atm", "temperature_k", "gas"});
        required(e, value, "pressure_atm");
        required(e, value, "temperature_k");
        if (value.contains("gas")) end.gasFlag = gasOf(e, value.at("gas"));
        break;
    case EndKind::valve: {
        checkKeys(e, value, {"type", "plenum", "valve", "cd_in", "cd_out"});
        end.plenum = textOf(e, required(e, value, "plenum"), "plenum");
        ordered_json part = ordered_json::object();
        for (const char* key : {"valve", "cd_in", "cd_out"})
            if (value.contains(key)) part[key] = value.at(key);
        const RunModel model = singlePart(e, part, folder).model;
        end.valve = model.valve;
        end.cdIn = model.cdIn;
        end.cdOut = model.cdOut;
        end.cdInTable = model.cdInTable;
        end.cdOutTable = model.cdOutTable;
        break;
    }
    case EndKind::junction:
        checkKeys(e, value, {"type", "junction"});
        if (value.contains("junction")) end.junction = textOf(e, value.at("junction"), "junction");
        break;
    case EndKind::anechoic:
        checkKeys(e, value, {"type", "pressure_atm", "temperature_k"});
        break;
    case EndKind::closed:
        checkKeys(e, value, {"type"});
        break;
    }
    if (value.contains("pressure_atm"))
        end.pressure = numberOf(e, value.at("pressure_atm"), "pressure_atm", "atm", 1.0);
    if (value.contains("temperature_k"))
        end.temperature = numberOf(e, value.at("temperature_k"), "temperature_k", "K", 1.0);
    return end;
}

PlenumInput parsePlenum(const ordered_json& value, int number) {
    Element e{plenumLabel(number, ""), "plenums." + std::to_string(number)};
    requireObject(e, value);
    PlenumInput p;
    p.name = textOf(e, required(e, value, "name"), "name");
    e = {plenumLabel(number, p.name), "plenums." + p.name};
    checkKeys(e, value, {"name", "volume_l", "pressure_atm", "temperature_k", "gas"});
    p.volume = numberOf(e, required(e, value, "volume_l"), "volume_l", "l", 1000.0);
    p.pressure = numberOf(e, required(e, value, "pressure_atm"), "pressure_atm", "atm", 1.0);
    p.temperature = numberOf(e, required(e, value, "temperature_k"), "temperature_k", "K", 1.0);
    if (value.contains("gas")) p.gasFlag = gasOf(e, value.at("gas"));
    return p;
}

JunctionInput parseJunction(const ordered_json& value, int number) {
    Element e{junctionLabel(number, ""), "junctions." + std::to_string(number)};
    requireObject(e, value);
    JunctionInput j;
    j.name = textOf(e, required(e, value, "name"), "name");
    e = {junctionLabel(number, j.name), "junctions." + j.name};
    checkKeys(e, value, {"name", "ports", "model", "losses"});
    const ordered_json& ports = required(e, value, "ports");
    if (!ports.is_array())
        refuseElement(e, "ports", fillText(coreText("ingressi", "%1, ports: deve essere una lista di estremità come "
                                                         "\"d1.right\" (letto %2)."),
                                    {e.label, ports.dump()}));
    for (const ordered_json& port : ports) {
        const std::optional<EndRef> ref = port.is_string() ? endRefByText(port.get<std::string>()) : std::nullopt;
        if (!ref)
            refuseElement(e, "ports", fillText(coreText("ingressi", "%1, ports: %2 non è un'estremità come \"d1.right\" o "
                                                             "\"d2.left\"."),
                                        {e.label, port.dump()}));
        j.ports.push_back(*ref);
    }
    if (value.contains("model")) j.model = textOf(e, value.at("model"), "model");
    if (value.contains("losses"))
        for (const ordered_json& k : listOf(value.at("losses"), "losses")) j.losses.push_back(numberOf(e, k, "losses", "", 1.0));
    return j;
}

SensorInput parseSensor(const ordered_json& value, int number) {
    const Element e{sensorLabel(number), "sensors." + std::to_string(number)};
    requireObject(e, value);
    checkKeys(e, value, {"duct", "x_mm"});
    return SensorInput{textOf(e, required(e, value, "duct"), "duct"),
                       numberOf(e, required(e, value, "x_mm"), "x_mm", "mm", 1000.0)};
}

} // namespace

bool isSystemSet(const ordered_json& set) {
    if (!set.is_object()) return false;
    for (std::string_view key : systemKeys)
        if (set.contains(key)) return true;
    return false;
}

RunInputs parseSystemSet(const ordered_json& set, const RunInputs& base, const std::string& folder) {
    // The keys of the whole system through the single set's reader: the
    // program, the gas and the model's keys that a system keeps.
    ordered_json top = ordered_json::object();
    for (const auto& [name, value] : set.items()) {
        if (among(name, systemKeys)) continue;
        if (name == "programma" || name == "versione" || name == "gas" || isSystemModelKey(name)) {
            top[name] = value;
            continue;
        }
        if (findInputKey(name) || name == "shape" || name == "valve" || name == "sections")
            throw InputError(fillText(coreText("ingressi", "La chiave \"%1\" vale per un condotto solo: in un sistema "
                                                           "va indicata nel condotto, nell'estremità o nel plenum a "
                                                           "cui appartiene."),
                                      {name}),
                             name);
        throw InputError(fillText(coreText("ingressi", "Chiave sconosciuta nell'insieme di ingressi: \"%1\"."), {name}),
                         name);
    }
    RunInputs inputs = parseInputSet(top.dump(), base, folder);
    inputs.system = {};
    SystemInput& system = inputs.system;

    if (!set.contains("ducts") || !set.at("ducts").is_array() || set.at("ducts").empty())
        throw InputError(coreText("ingressi", "Un sistema vuole la lista dei suoi condotti (ducts), almeno uno."),
                         "ducts");
    int number = 0;
    for (const ordered_json& d : set.at("ducts")) system.ducts.push_back(parseDuct(d, ++number, folder));
    if (set.contains("ends")) {
        const ordered_json& ends = set.at("ends");
        if (!ends.is_object())
            throw InputError(fillText(coreText("ingressi", "La chiave \"ends\" dell'insieme di ingressi deve essere un "
                                                           "oggetto da \"d1.left\" alla sua estremità (letto %1)."),
                                      {ends.dump()}),
                             "ends");
        for (const auto& [name, value] : ends.items()) system.ends.push_back(parseEnd(name, value, folder));
    }
    if (set.contains("plenums")) {
        number = 0;
        for (const ordered_json& p : listOf(set.at("plenums"), "plenums")) system.plenums.push_back(parsePlenum(p, ++number));
    }
    if (set.contains("junctions")) {
        number = 0;
        for (const ordered_json& j : listOf(set.at("junctions"), "junctions"))
            system.junctions.push_back(parseJunction(j, ++number));
    }
    if (set.contains("sensors")) {
        number = 0;
        for (const ordered_json& s : listOf(set.at("sensors"), "sensors")) system.sensors.push_back(parseSensor(s, ++number));
    }
    return inputs;
}

namespace {

// The single set's JSON of a part of the inputs (its shape, its valve).
ordered_json singleJson(const RunInputs& part) { return ordered_json::parse(inputSetJson(part)); }

ordered_json ductJson(const DuctInput& d) {
    ordered_json j;
    j["name"] = d.name;
    j["length_mm"] = numberInUnit(d.length, 1000.0);
    if (d.shape.empty()) {
        j["diameter_mm"] = numberInUnit(d.diameter, 1000.0);
    } else {
        RunInputs part;
        part.model.shape = d.shape;
        j["shape"] = singleJson(part).at("shape");
    }
    if (d.meshLength) j["mesh_mm"] = numberInUnit(*d.meshLength, 1000.0);
    if (d.friction) j["friction"] = numberInUnit(*d.friction, 1.0);
    if (!d.sections.empty()) {
        RunInputs part;
        part.model.sections = d.sections;
        j["sections"] = singleJson(part).at("sections");
    }
    if (d.wall) {
        ordered_json wall = ordered_json::object();
        if (d.wall->temperature != 0.0) wall["temperature_k"] = numberInUnit(d.wall->temperature, 1.0);
        wall["h_w_m2k"] = d.wall->colburn ? ordered_json("colburn") : numberInUnit(d.wall->h, 1.0);
        j["wall"] = wall;
    }
    return j;
}

ordered_json endJson(const EndInput& e) {
    ordered_json j;
    j["type"] = endKindName(e.kind);
    if (e.pressure) j["pressure_atm"] = numberInUnit(*e.pressure, 1.0);
    if (e.temperature) j["temperature_k"] = numberInUnit(*e.temperature, 1.0);
    if (e.kind == EndKind::open && e.inflowLoss != 0.0) j["inflow_loss"] = numberInUnit(e.inflowLoss, 1.0);
    if (e.kind == EndKind::reservoir && e.gasFlag) j["gas"] = gasName(*e.gasFlag);
    if (e.kind == EndKind::junction && !e.junction.empty()) j["junction"] = e.junction;
    if (e.kind == EndKind::valve) {
        j["plenum"] = e.plenum;
        RunInputs part;
        part.model.valve = e.valve;
        part.model.cdIn = e.cdIn;
        part.model.cdOut = e.cdOut;
        part.model.cdInTable = e.cdInTable;
        part.model.cdOutTable = e.cdOutTable;
        const ordered_json single = singleJson(part);
        for (const char* key : {"valve", "cd_in", "cd_out"})
            if (single.contains(key)) j[key] = single.at(key);
    }
    return j;
}

} // namespace

std::string systemSetJson(const RunInputs& inputs) {
    RunInputs single = inputs;
    single.system = {};
    const ordered_json top = singleJson(single);
    ordered_json j;
    for (const char* key : {"programma", "versione", "gas"}) j[key] = top.at(key);
    for (const InputKey& key : modelKeys)
        if (isSystemModelKey(key.key) && top.contains(key.key)) j[key.key] = top.at(key.key);

    const SystemInput& system = inputs.system;
    ordered_json ducts = ordered_json::array();
    for (const DuctInput& d : system.ducts) ducts.push_back(ductJson(d));
    j["ducts"] = ducts;
    if (!system.ends.empty()) {
        ordered_json ends = ordered_json::object();
        for (const EndInput& e : system.ends) ends[endRefText(e.end)] = endJson(e);
        j["ends"] = ends;
    }
    if (!system.plenums.empty()) {
        ordered_json plenums = ordered_json::array();
        for (const PlenumInput& p : system.plenums) {
            ordered_json pj{{"name", p.name},
                            {"volume_l", numberInUnit(p.volume, 1000.0)},
                            {"pressure_atm", numberInUnit(p.pressure, 1.0)},
                            {"temperature_k", numberInUnit(p.temperature, 1.0)}};
            if (p.gasFlag) pj["gas"] = gasName(*p.gasFlag);
            plenums.push_back(pj);
        }
        j["plenums"] = plenums;
    }
    if (!system.junctions.empty()) {
        ordered_json junctions = ordered_json::array();
        for (const JunctionInput& junction : system.junctions) {
            ordered_json ports = ordered_json::array();
            for (const EndRef& port : junction.ports) ports.push_back(endRefText(port));
            ordered_json jj{{"name", junction.name}, {"ports", ports}};
            if (!junction.model.empty()) jj["model"] = junction.model;
            if (!junction.losses.empty()) {
                ordered_json losses = ordered_json::array();
                for (double k : junction.losses) losses.push_back(numberInUnit(k, 1.0));
                jj["losses"] = losses;
            }
            junctions.push_back(jj);
        }
        j["junctions"] = junctions;
    }
    if (!system.sensors.empty()) {
        ordered_json sensors = ordered_json::array();
        for (const SensorInput& s : system.sensors)
            sensors.push_back(ordered_json{{"duct", s.duct}, {"x_mm", numberInUnit(s.x, 1000.0)}});
        j["sensors"] = sensors;
    }
    return j.dump(2) + "\n";
}
