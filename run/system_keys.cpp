#include "run/system_keys.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "numeric/errors.h"
#include "numeric/translation.h"

namespace {

// Where a key's value lives: a plain field or an optional one (with the
// value it stands for when not given), and the factor of its unit
// (key value = SI value * toKey).
struct Slot {
    double* field = nullptr;
    std::optional<double>* optional = nullptr;
    double fallback = 0;
    double toKey = 1;
};

std::vector<std::string_view> split(std::string_view key) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = key.find('.', start);
        parts.push_back(key.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) return parts;
        start = dot + 1;
    }
}

// N of a part counting from 1, as an index; -1 for anything else.
int indexOf(std::string_view part, std::size_t size) {
    int n = 0;
    const auto r = std::from_chars(part.data(), part.data() + part.size(), n);
    if (r.ec != std::errc() || r.ptr != part.data() + part.size() || n < 1 || static_cast<std::size_t>(n) > size)
        return -1;
    return n - 1;
}

template <class T>
T* named(std::vector<T>& items, std::string_view name) {
    const auto it = std::find_if(items.begin(), items.end(), [&](const T& item) { return item.name == name; });
    return it == items.end() ? nullptr : &*it;
}

Slot plain(double& field, double toKey) { return Slot{&field, nullptr, 0, toKey}; }
Slot optional(std::optional<double>& field, double fallback, double toKey) {
    return Slot{nullptr, &field, fallback, toKey};
}

std::optional<Slot> ductSlot(RunInputs& inputs, DuctInput& d, const std::vector<std::string_view>& p) {
    if (p.size() == 3) {
        if (p[2] == "length_mm") return plain(d.length, 1000.0);
        if (p[2] == "diameter_mm" && d.shape.empty()) return plain(d.diameter, 1000.0);
        if (p[2] == "mesh_mm") return optional(d.meshLength, inputs.model.meshLength, 1000.0);
        if (p[2] == "friction") return optional(d.friction, inputs.model.friction, 1.0);
    }
    if (p.size() == 4 && p[2] == "wall" && d.wall) {
        if (p[3] == "temperature_k") return plain(d.wall->temperature, 1.0);
        if (p[3] == "h_w_m2k" && !d.wall->colburn) return plain(d.wall->h, 1.0);
    }
    if (p.size() == 5 && p[2] == "sections") {
        const int i = indexOf(p[3], d.sections.size());
        if (i < 0) return std::nullopt;
        SectionInput& s = d.sections[i];
        if (p[4] == "from_mm") return plain(s.from, 1000.0);
        if (p[4] == "to_mm") return plain(s.to, 1000.0);
        if (p[4] == "pressure_atm") return plain(s.pressure, 1.0);
        if (p[4] == "temperature_k") return plain(s.temperature, 1.0);
        if (p[4] == "purity") return plain(s.purity, 1.0);
    }
    return std::nullopt;
}

std::optional<Slot> endSlot(RunInputs& inputs, const std::vector<std::string_view>& p) {
    if (p.size() < 4 || (p[2] != "left" && p[2] != "right")) return std::nullopt;
    const EndRef ref{std::string(p[1]), p[2] == "left" ? EndSide::left : EndSide::right};
    const auto it = std::find_if(inputs.system.ends.begin(), inputs.system.ends.end(),
                                 [&](const EndInput& e) { return e.end == ref; });
    if (it == inputs.system.ends.end()) return std::nullopt;
    EndInput& e = *it;
    const RunModel& m = inputs.model;
    if (p.size() == 4) {
        const bool state = e.kind == EndKind::open || e.kind == EndKind::anechoic || e.kind == EndKind::reservoir;
        if (p[3] == "pressure_atm" && state) return optional(e.pressure, m.ambientPressure, 1.0);
        if (p[3] == "temperature_k" && state) return optional(e.temperature, m.ambientTemperature, 1.0);
        if (p[3] == "inflow_loss" && e.kind == EndKind::open) return plain(e.inflowLoss, 1.0);
        if (p[3] == "cd_in" && e.kind == EndKind::valve && e.cdInTable.empty()) return plain(e.cdIn, 1.0);
        if (p[3] == "cd_out" && e.kind == EndKind::valve && e.cdOutTable.empty()) return plain(e.cdOut, 1.0);
    }
    if (p.size() == 5 && p[3] == "valve" && e.kind == EndKind::valve) {
        if (p[4] == "open_ms") return plain(e.valve.openTime, 1000.0);
        if (p[4] == "hold_ms") return plain(e.valve.holdTime, 1000.0);
        if (p[4] == "close_ms") return plain(e.valve.closeTime, 1000.0);
        if (p[4] == "peak_area_mm2") return plain(e.valve.peakArea, 1e6);
    }
    return std::nullopt;
}

std::optional<Slot> slotOf(RunInputs& inputs, std::string_view key) {
    const std::vector<std::string_view> p = split(key);
    SystemInput& s = inputs.system;
    if (p.size() < 3) return std::nullopt;
    if (p[0] == "ducts") {
        DuctInput* d = named(s.ducts, p[1]);
        return d ? ductSlot(inputs, *d, p) : std::nullopt;
    }
    if (p[0] == "ends") return endSlot(inputs, p);
    if (p[0] == "plenums" && p.size() == 3) {
        PlenumInput* pl = named(s.plenums, p[1]);
        if (!pl) return std::nullopt;
        if (p[2] == "volume_l") return plain(pl->volume, 1000.0);
        if (p[2] == "pressure_atm") return plain(pl->pressure, 1.0);
        if (p[2] == "temperature_k") return plain(pl->temperature, 1.0);
    }
    if (p[0] == "junctions" && p.size() == 4 && p[2] == "losses") {
        JunctionInput* j = named(s.junctions, p[1]);
        if (!j) return std::nullopt;
        // The losses of a junction given none are 0 at every port.
        if (j->losses.empty()) j->losses.assign(j->ports.size(), 0.0);
        const int i = indexOf(p[3], j->losses.size());
        if (i >= 0) return plain(j->losses[i], 1.0);
    }
    if (p[0] == "sensors" && p.size() == 3 && p[2] == "x_mm") {
        const int i = indexOf(p[1], s.sensors.size());
        if (i >= 0) return plain(s.sensors[i].x, 1000.0);
    }
    return std::nullopt;
}

} // namespace

std::optional<double> systemKeyValue(const RunInputs& inputs, std::string_view key) {
    RunInputs copy = inputs;
    const std::optional<Slot> slot = slotOf(copy, key);
    if (!slot) return std::nullopt;
    const double si = slot->field ? *slot->field : slot->optional->value_or(slot->fallback);
    return si * slot->toKey;
}

void setSystemKeyValue(RunInputs& inputs, std::string_view key, double value) {
    const std::optional<Slot> slot = slotOf(inputs, key);
    if (!slot)
        throw InputError(fillText(coreText("ingressi", "La chiave \"%1\" non indica un valore del sistema: per esempio "
                                                       "ducts.d1.length_mm, plenums.P1.pressure_atm, "
                                                       "ends.d1.left.valve.open_ms."),
                                  {key}),
                         std::string(key));
    if (slot->field)
        *slot->field = value / slot->toKey;
    else
        *slot->optional = value / slot->toKey;
}
