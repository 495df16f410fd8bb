// The checks of a system of ducts. Where an element's value is one that a
// single duct's inputs also hold (a duct's length and shape, a valve's
// schedule, a plenum's volume), the element is checked as a single duct's
// inputs holding it (a "view"), so that it meets the same ranges and the same
// messages, named by the element.
#include "run/system_checks.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "duct/condotto.h"
#include "numeric/errors.h"
#include "numeric/translation.h"
#include "run/run_inputs.h"

namespace {

using Element = SystemElement;

// "<label>, <field>: valore letto <v unit>; <range>."
[[noreturn]] void refuseValue(const Element& e, const std::string& field, double v, const char* unit,
                              const std::string& range) {
    std::string value = inputNumberText(v);
    if (*unit) value += std::string(" ") + unit;
    refuseElement(e, field, fillText(coreText("ingressi", "%1: valore letto %2; %3."), {e.label + ", " + field, value, range}));
}

std::string rangeText(double low, double high, const char* unit, bool lowIncluded) {
    std::string lowText = inputNumberText(low), highText = inputNumberText(high);
    if (*unit) {
        lowText += std::string(" ") + unit;
        highText += std::string(" ") + unit;
    }
    return lowIncluded ? fillText(coreText("ingressi", "ammessi i valori da %1 a %2"), {lowText, highText})
                       : fillText(coreText("ingressi", "ammessi i valori maggiori di %1 e fino a %2"), {lowText, highText});
}

void checkRange(const Element& e, const std::string& field, double v, const char* unit, double low, double high,
                bool lowIncluded) {
    const bool in = std::isfinite(v) && (lowIncluded ? v >= low : v > low) && v <= high;
    if (!in) refuseValue(e, field, v, unit, rangeText(low, high, unit, lowIncluded));
}

// A single duct's inputs checked as the element's: its refusal named by the
// element, under the element's key for the field (rename maps the single
// duct's key to the element's field; a key it leaves "" stays as it is, a
// key of the whole system).
template <class Rename>
void checkView(const RunInputs& view, const Element& e, Rename rename) {
    try {
        checkInputs(view);
    } catch (const InputError& error) {
        const std::string field = rename(error.key());
        throw InputError(fillText(coreText("ingressi", "%1: %2"), {e.label, error.what()}),
                         field.empty() ? error.key() : e.key(field));
    }
}

// The model's inputs of a system for a view: its own keys, no valve.
RunInputs baseView(const RunInputs& inputs) {
    RunInputs view;
    view.gasFlag = inputs.gasFlag;
    view.model = inputs.model;
    view.model.valve = {};
    view.model.cdIn = view.model.cdOut = 0.0;
    view.model.cdInTable.clear();
    view.model.cdOutTable.clear();
    view.model.period = view.model.cycles = 0.0;
    view.model.shape.clear();
    view.model.plenumTemperature = RunModel{}.plenumTemperature;
    view.model.sections.clear();
    view.model.wallTemperature = view.model.wallH = view.model.wallColburn = 0.0;
    return view;
}

// A duct as a single duct's inputs: its geometry, friction and mesh length,
// a sensor at its far end (always on a mesh), the default plenum.
RunInputs ductView(const RunInputs& inputs, const DuctInput& d) {
    RunInputs view = baseView(inputs);
    view.length = d.length;
    view.model.shape = d.shape;
    view.diameter = d.diameter;
    if (!d.shape.empty()) {
        const double first = d.shape.front()[1];
        view.diameter = std::isfinite(first) && first > 0.0 ? first : RunInputs{}.diameter;
    }
    if (d.meshLength) view.model.meshLength = *d.meshLength;
    if (d.friction) view.model.friction = *d.friction;
    view.model.sections = d.sections;
    if (d.wall) {
        view.model.wallTemperature = d.wall->temperature;
        view.model.wallH = d.wall->colburn ? 0.0 : d.wall->h;
        view.model.wallColburn = d.wall->colburn ? 1.0 : 0.0;
    }
    view.x1 = view.x2 = d.length;
    return view;
}

int ductMeshes(const RunInputs& inputs, const DuctInput& d) {
    return meshCountOf(d.length, d.meshLength.value_or(inputs.model.meshLength));
}

void checkNames(const SystemInput& system) {
    const auto checkName = [](const Element& e, const std::string& name, auto& seen) {
        if (name.empty())
            refuseElement(e, "name", fillText(coreText("ingressi", "%1: il nome è vuoto; ogni elemento ha un nome."), {e.label}));
        if (name.find('.') != std::string::npos)
            refuseElement(e, "name", fillText(coreText("ingressi", "%1: il nome non può contenere punti (le estremità si "
                                                            "scrivono \"nome.left\")."),
                                       {e.label}));
        if (std::find(seen.begin(), seen.end(), name) != seen.end())
            refuseElement(e, "name", fillText(coreText("ingressi", "%1: il nome \"%2\" è già di un altro elemento dello stesso "
                                                            "tipo."),
                                       {e.label, name}));
        seen.push_back(name);
    };
    std::vector<std::string> seen;
    for (std::size_t i = 0; i < system.ducts.size(); ++i)
        checkName({ductLabel(static_cast<int>(i + 1), system.ducts[i].name), "ducts." + std::to_string(i + 1)},
                  system.ducts[i].name, seen);
    seen.clear();
    for (std::size_t i = 0; i < system.plenums.size(); ++i)
        checkName({plenumLabel(static_cast<int>(i + 1), system.plenums[i].name), "plenums." + std::to_string(i + 1)},
                  system.plenums[i].name, seen);
    seen.clear();
    for (std::size_t i = 0; i < system.junctions.size(); ++i)
        checkName({junctionLabel(static_cast<int>(i + 1), system.junctions[i].name),
                   "junctions." + std::to_string(i + 1)},
                  system.junctions[i].name, seen);
}

// A given coefficient above 0: a wall of none is no wall (its other values,
// and the sections, are the single duct's checks).
void checkWall(const Element& duct, const DuctInput& d) {
    if (!d.wall || d.wall->colburn) return;
    const Element e{fillText(coreText("ingressi", "%1, parete"), {duct.label}), duct.key("wall")};
    checkRange(e, "h_w_m2k", d.wall->h, "W/(m2 K)", 0.0, 1e6, false);
}

void checkDucts(const RunInputs& inputs) {
    const SystemInput& system = inputs.system;
    long long meshes = 0;
    for (std::size_t i = 0; i < system.ducts.size(); ++i) {
        const DuctInput& d = system.ducts[i];
        const Element e{ductLabel(static_cast<int>(i + 1), d.name), "ducts." + d.name};
        checkWall(e, d);
        checkView(ductView(inputs, d), e, [&](const std::string& key) -> std::string {
            // A value the duct takes from the whole system is fixed there.
            if (key == "dt_us" || key == "steps" || key == "wall_prandtl" || key == "wall_shear_friction" ||
                key == "wave_mass_consistency" || key == "contact_boundary" || key.rfind("ambient_", 0) == 0)
                return "";
            if ((key == "mesh_mm" && !d.meshLength) || (key == "friction" && !d.friction)) return "";
            if (key == "wall_temperature_k") return "wall.temperature_k";
            if (key == "wall_h_w_m2k" || key == "wall_colburn") return "wall.h_w_m2k";
            return key;
        });
        meshes += ductMeshes(inputs, d);
    }
    if (meshes > maxMeshes)
        throw InputError(fillText(coreText("ingressi", "Il sistema ha %1 mesh in tutto; ammesse al più %2 (i condotti "
                                                       "insieme)."),
                                  {std::to_string(meshes), std::to_string(maxMeshes)}),
                         "ducts");
}

// A plenum as a single duct's plenum: its volume, pressure, temperature, gas.
RunInputs plenumView(int gasFlag, double volume, double pressure, double temperature) {
    RunInputs view;
    view.gasFlag = gasFlag;
    view.volume = volume;
    view.pressure = pressure;
    view.model.plenumTemperature = temperature;
    return view;
}

std::string plenumField(const std::string& key) {
    if (key == "plenum_temperature_k") return "temperature_k";
    return key;
}

void checkPlenums(const RunInputs& inputs) {
    const SystemInput& system = inputs.system;
    for (std::size_t i = 0; i < system.plenums.size(); ++i) {
        const PlenumInput& p = system.plenums[i];
        const Element e{plenumLabel(static_cast<int>(i + 1), p.name), "plenums." + p.name};
        checkView(plenumView(p.gasFlag.value_or(inputs.gasFlag), p.volume, p.pressure, p.temperature), e, plenumField);
        const bool used = std::any_of(system.ends.begin(), system.ends.end(), [&](const EndInput& end) {
            return end.kind == EndKind::valve && end.plenum == p.name;
        });
        if (!used)
            refuseElement(e, "name", fillText(coreText("ingressi", "%1: nessuna valvola lo collega a un condotto (un'estremità "
                                                            "\"valve\" con \"plenum\": \"%2\")."),
                                       {e.label, p.name}));
    }
}

// The duct's shape seen from its right end: x' = L - x, in reverse order.
std::vector<TablePoint> mirroredShape(const DuctInput& d) {
    std::vector<TablePoint> shape;
    for (auto it = d.shape.rbegin(); it != d.shape.rend(); ++it) shape.push_back({d.length - (*it)[0], (*it)[1]});
    return shape;
}

void checkValveEnd(const RunInputs& inputs, const Element& e, const EndInput& end, const DuctInput& duct) {
    const PlenumInput* plenum = findPlenum(inputs.system, end.plenum);
    if (!plenum)
        refuseElement(e, "plenum", fillText(coreText("ingressi", "%1, plenum: nessun plenum si chiama \"%2\"."),
                                     {e.label, end.plenum}));
    RunInputs view = ductView(inputs, duct);
    if (end.end.side == EndSide::right && !duct.shape.empty()) view.model.shape = mirroredShape(duct);
    view.model.valve = end.valve;
    view.model.cdIn = end.cdIn;
    view.model.cdOut = end.cdOut;
    view.model.cdInTable = end.cdInTable;
    view.model.cdOutTable = end.cdOutTable;
    view.model.period = inputs.model.period;
    view.model.cycles = inputs.model.cycles;
    checkView(view, e, [](const std::string& key) -> std::string {
        if (key == "period_ms" || key == "cycles") return "";
        return key;
    });
}

void checkEnds(const RunInputs& inputs) {
    const SystemInput& system = inputs.system;
    for (const EndInput& end : system.ends) {
        const std::string name = endRefText(end.end);
        const Element e{endLabel(name), "ends." + name};
        const DuctInput* duct = findDuct(system, end.end.duct);
        if (!duct)
            refuseElement(e, "", fillText(coreText("ingressi", "%1: nessun condotto si chiama \"%2\"."), {e.label, end.end.duct}));
        switch (end.kind) {
        case EndKind::open:
        case EndKind::anechoic: {
            RunInputs view = baseView(inputs);
            if (end.pressure) view.model.ambientPressure = *end.pressure;
            if (end.temperature) view.model.ambientTemperature = *end.temperature;
            checkView(view, e, [](const std::string& key) -> std::string {
                if (key == "ambient_pressure_atm") return "pressure_atm";
                if (key == "ambient_temperature_k") return "temperature_k";
                return "";
            });
            if (end.kind == EndKind::open) checkRange(e, "inflow_loss", end.inflowLoss, "", 0.0, 10.0, true);
            break;
        }
        case EndKind::reservoir:
            checkView(plenumView(end.gasFlag.value_or(inputs.gasFlag), RunInputs{}.volume, end.pressure.value_or(0.0),
                                 end.temperature.value_or(0.0)),
                      e, [](const std::string& key) -> std::string {
                          if (key == "pressure_atm") return "pressure_atm";
                          if (key == "plenum_temperature_k") return "temperature_k";
                          return key;
                      });
            break;
        case EndKind::valve:
            checkValveEnd(inputs, e, end, *duct);
            break;
        case EndKind::junction: {
            const auto lists = [&](const JunctionInput& j) {
                return std::find(j.ports.begin(), j.ports.end(), end.end) != j.ports.end();
            };
            const auto it = std::find_if(system.junctions.begin(), system.junctions.end(), lists);
            if (it == system.junctions.end())
                refuseElement(e, "type", fillText(coreText("ingressi", "%1: è di tipo \"junction\" ma nessuna giunzione la "
                                                                "elenca fra le sue porte (ports)."),
                                           {e.label}));
            if (!end.junction.empty() && end.junction != it->name)
                refuseElement(e, "junction", fillText(coreText("ingressi", "%1, junction: indica la giunzione \"%2\", ma è una "
                                                                    "porta della giunzione \"%3\"."),
                                               {e.label, end.junction, it->name}));
            break;
        }
        case EndKind::closed:
            break;
        }
    }
}

void checkJunctions(const SystemInput& system) {
    std::vector<std::pair<EndRef, std::string>> taken;  // port, junction
    for (std::size_t i = 0; i < system.junctions.size(); ++i) {
        const JunctionInput& j = system.junctions[i];
        const Element e{junctionLabel(static_cast<int>(i + 1), j.name), "junctions." + j.name};
        if (j.ports.size() < 2)
            refuseElement(e, "ports", fillText(coreText("ingressi", "%1, ports: %2 porte; una giunzione unisce almeno due "
                                                             "estremità di condotti."),
                                        {e.label, std::to_string(j.ports.size())}));
        const std::vector<std::string>& models = junctionModels();
        if (!j.model.empty() && std::find(models.begin(), models.end(), j.model) == models.end()) {
            std::string names;
            for (const std::string& m : models) names += (names.empty() ? "" : ", ") + m;
            refuseElement(e, "model", fillText(coreText("ingressi", "%1, model: modello \"%2\" sconosciuto; ammessi: %3."),
                                        {e.label, j.model, names}));
        }
        for (const EndRef& port : j.ports) {
            const std::string name = endRefText(port);
            if (!findDuct(system, port.duct))
                refuseElement(e, "ports", fillText(coreText("ingressi", "%1, ports: \"%2\": nessun condotto si chiama \"%3\"."),
                                            {e.label, name, port.duct}));
            const auto it = std::find_if(taken.begin(), taken.end(), [&](const auto& t) { return t.first == port; });
            if (it != taken.end())
                refuseElement(e, "ports", it->second == j.name
                                       ? fillText(coreText("ingressi", "%1, ports: \"%2\" è elencata due volte."),
                                                  {e.label, name})
                                       : fillText(coreText("ingressi", "%1, ports: \"%2\" è già una porta della "
                                                                       "giunzione \"%3\"; un'estremità sta in una "
                                                                       "giunzione sola."),
                                                  {e.label, name, it->second}));
            taken.emplace_back(port, j.name);
            const EndInput* given = findEnd(system, port);
            if (given && given->kind != EndKind::junction)
                refuseElement(e, "ports", fillText(coreText("ingressi", "%1, ports: \"%2\" ha già una condizione di tipo "
                                                                 "\"%3\" in \"ends\"; un'estremità ha una condizione "
                                                                 "sola."),
                                            {e.label, name, endKindName(given->kind)}));
        }
        if (!j.losses.empty()) {
            if (j.model != "perdite")
                refuseElement(e, "losses", fillText(coreText("ingressi", "%1, losses: i coefficienti di perdita valgono per il "
                                                                  "modello \"perdite\"."),
                                             {e.label}));
            if (j.losses.size() != j.ports.size())
                refuseElement(e, "losses", fillText(coreText("ingressi", "%1, losses: %2 coefficienti per %3 porte; se ne "
                                                                  "indica uno per porta, nell'ordine di ports."),
                                             {e.label, std::to_string(j.losses.size()), std::to_string(j.ports.size())}));
            for (double k : j.losses) checkRange(e, "losses", k, "", 0.0, 100.0, true);
        }
    }
}

bool isPort(const SystemInput& system, const EndRef& end) {
    return std::any_of(system.junctions.begin(), system.junctions.end(), [&](const JunctionInput& j) {
        return std::find(j.ports.begin(), j.ports.end(), end) != j.ports.end();
    });
}

void checkEveryEnd(const SystemInput& system) {
    for (std::size_t i = 0; i < system.ducts.size(); ++i)
        for (EndSide side : {EndSide::left, EndSide::right}) {
            const EndRef end{system.ducts[i].name, side};
            if (findEnd(system, end) || isPort(system, end)) continue;
            const std::string name = endRefText(end);
            throw InputError(fillText(coreText("ingressi", "%1: l'estremità \"%2\" non ha una condizione; indicarla in "
                                                           "\"ends\" oppure fra le porte di una giunzione."),
                                      {ductLabel(static_cast<int>(i + 1), system.ducts[i].name), name}),
                             "ends." + name);
        }
}

// Connected through junctions (the ducts of their ports): a union of duct
// indices. A plenum behind two valve ends does not join their ducts: the
// network steps only what its junctions join.
void checkConnected(const SystemInput& system) {
    const std::size_t n = system.ducts.size();
    std::vector<std::size_t> root(n);
    std::iota(root.begin(), root.end(), std::size_t{0});
    const auto find = [&](std::size_t i) {
        while (root[i] != i) i = root[i] = root[root[i]];
        return i;
    };
    const auto index = [&](const std::string& duct) {
        return static_cast<std::size_t>(
            std::find_if(system.ducts.begin(), system.ducts.end(), [&](const DuctInput& d) { return d.name == duct; }) -
            system.ducts.begin());
    };
    const auto join = [&](std::size_t a, std::size_t b) { root[find(a)] = find(b); };
    for (const JunctionInput& j : system.junctions)
        for (const EndRef& port : j.ports) join(index(j.ports.front().duct), index(port.duct));
    for (std::size_t i = 1; i < n; ++i)
        if (find(i) != find(0))
            throw InputError(fillText(coreText("ingressi", "Il sistema non è connesso: %1 non è collegato a %2 da "
                                                           "alcuna giunzione; due sistemi separati si calcolano "
                                                           "ciascuno da solo."),
                                      {ductLabel(static_cast<int>(i + 1), system.ducts[i].name),
                                       ductLabel(1, system.ducts[0].name)}),
                             "junctions");
}

void checkSensors(const RunInputs& inputs) {
    const SystemInput& system = inputs.system;
    for (std::size_t i = 0; i < system.sensors.size(); ++i) {
        const SensorInput& s = system.sensors[i];
        const Element e{sensorLabel(static_cast<int>(i + 1)), "sensors." + std::to_string(i + 1)};
        const DuctInput* d = findDuct(system, s.duct);
        if (!d)
            refuseElement(e, "duct", fillText(coreText("ingressi", "%1, duct: nessun condotto si chiama \"%2\"."),
                                       {e.label, s.duct}));
        const int n = ductMeshes(inputs, *d);
        const double dx = d->length / n;  // as the duct forms it [m]
        const int mesh = std::isfinite(s.x) ? sensorMesh(s.x, dx) : 0;
        if (s.x > 0.0 && s.x <= d->length && mesh >= 1 && mesh <= n) continue;
        // The first position that reads mesh 1: beyond half a mesh [mm].
        const double first = std::floor(dx * 1e5 / 2.0 + 1.0) / 100.0;
        refuseValue(e, "x_mm", s.x * 1000.0, "mm",
                    fillText(coreText("ingressi", "ammessi i valori da %1 a %2 mm sul condotto \"%3\" (da oltre mezza "
                                                  "mesh dall'estremità sinistra fino alla fine del condotto)"),
                             {inputNumberText(first), inputNumberText(d->length * 1000.0), d->name}));
    }
}

} // namespace

void checkSystem(const RunInputs& inputs) {
    if (inputs.gasFlag != 0 && inputs.gasFlag != 1)
        throw InputError(fillText(coreText("ingressi", "Composizione del gas: valore letto %1; ammessi 1 (aria) e 0 "
                                                       "(gas di scarico)."),
                                  {std::to_string(inputs.gasFlag)}),
                         "gas");
    for (const InputKey& key : modelKeys)
        if (isSystemModelKey(key.key)) checkInputKey(inputs, key);
    const SystemInput& system = inputs.system;
    checkNames(system);
    checkDucts(inputs);
    checkEnds(inputs);
    checkJunctions(system);
    checkEveryEnd(system);
    checkPlenums(inputs);
    checkConnected(system);
    checkSensors(inputs);
}
