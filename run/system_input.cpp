// The names of a system's kinds of end, of its duct ends and of its junction
// models, and the look-ups by name.
#include "run/system_input.h"

#include <algorithm>
#include <array>

#include "numeric/errors.h"
#include "numeric/translation.h"

namespace {

constexpr std::array<const char*, 6> kindNames = {"open", "closed", "valve", "reservoir", "anechoic", "junction"};

template <class T>
const T* byName(const std::vector<T>& items, const std::string& name) {
    const auto it = std::find_if(items.begin(), items.end(), [&](const T& item) { return item.name == name; });
    return it == items.end() ? nullptr : &*it;
}

} // namespace

bool isSystemModelKey(std::string_view key) {
    constexpr std::string_view keys[] = {"steps",  "dt_us",  "mesh_mm", "friction", "period_ms", "cycles",
                                         "ambient_pressure_atm", "ambient_temperature_k", "wall_prandtl",
                                         "wall_shear_friction", "wave_mass_consistency", "contact_boundary"};
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

const char* endKindName(EndKind kind) { return kindNames[static_cast<std::size_t>(kind)]; }

std::optional<EndKind> endKindByName(const std::string& name) {
    for (std::size_t i = 0; i < kindNames.size(); ++i)
        if (name == kindNames[i]) return static_cast<EndKind>(i);
    return std::nullopt;
}

std::string endRefText(const EndRef& end) { return end.duct + (end.side == EndSide::left ? ".left" : ".right"); }

std::optional<EndRef> endRefByText(const std::string& text) {
    const std::size_t dot = text.rfind('.');
    if (dot == std::string::npos || dot == 0) return std::nullopt;
    const std::string side = text.substr(dot + 1);
    if (side != "left" && side != "right") return std::nullopt;
    return EndRef{text.substr(0, dot), side == "left" ? EndSide::left : EndSide::right};
}

const std::vector<std::string>& junctionModels() {
    // A constant pressure at the junction, and one that keeps mass and
    // energy with pressure losses between its branches.
    static const std::vector<std::string> models = {"pressione_costante", "perdite"};
    return models;
}

const DuctInput* findDuct(const SystemInput& system, const std::string& name) { return byName(system.ducts, name); }

const PlenumInput* findPlenum(const SystemInput& system, const std::string& name) {
    return byName(system.plenums, name);
}

const JunctionInput* findJunction(const SystemInput& system, const std::string& name) {
    return byName(system.junctions, name);
}

const EndInput* findEnd(const SystemInput& system, const EndRef& end) {
    const auto it = std::find_if(system.ends.begin(), system.ends.end(), [&](const EndInput& e) { return e.end == end; });
    return it == system.ends.end() ? nullptr : &*it;
}

namespace {

std::string numberedLabel(const std::string& numbered, const std::string& named, int number, const std::string& name) {
    return name.empty() ? fillText(numbered, {std::to_string(number)}) : fillText(named, {std::to_string(number), name});
}

} // namespace

std::string ductLabel(int number, const std::string& name) {
    return numberedLabel(coreText("ingressi", "Condotto %1"), coreText("ingressi", "Condotto %1 \"%2\""), number, name);
}

std::string plenumLabel(int number, const std::string& name) {
    return numberedLabel(coreText("ingressi", "Plenum %1"), coreText("ingressi", "Plenum %1 \"%2\""), number, name);
}

std::string junctionLabel(int number, const std::string& name) {
    return numberedLabel(coreText("ingressi", "Giunzione %1"), coreText("ingressi", "Giunzione %1 \"%2\""), number,
                         name);
}

std::string endLabel(const std::string& end) { return fillText(coreText("ingressi", "Estremità \"%1\""), {end}); }

std::string sensorLabel(int number) { return fillText(coreText("ingressi", "Sensore %1"), {std::to_string(number)}); }

void refuseElement(const SystemElement& e, const std::string& field, const std::string& message) {
    throw InputError(message, field.empty() ? e.path : e.key(field));
}
