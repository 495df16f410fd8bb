#include "analysis/objective_text.h"

#include <cmath>
#include <optional>

#include "numeric/errors.h"
#include "numeric/translation.h"
#include "run/number_syntax.h"

namespace {

struct NamedKind {
    const char* name;
    ObjectiveKind kind;
};
constexpr NamedKind kinds[] = {
    {"picco", ObjectiveKind::peak},          {"minimo", ObjectiveKind::minimum},
    {"valore", ObjectiveKind::value},        {"arrivo", ObjectiveKind::arrival},
    {"aspirazione", ObjectiveKind::suction}, {"massa", ObjectiveKind::valveMass},
    {"scarto", ObjectiveKind::rmsDifference}, {"scarto_max", ObjectiveKind::maxDifference},
};

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The terms of a sum: split at each "+" that is not the sign of an
// exponent (a digit or point, then e or E, then "+").
std::vector<std::string_view> terms(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '+') continue;
        const bool exponent = i >= 2 && (text[i - 1] == 'e' || text[i - 1] == 'E') &&
                              ((text[i - 2] >= '0' && text[i - 2] <= '9') || text[i - 2] == '.');
        if (exponent) continue;
        out.push_back(text.substr(start, i - start));
        start = i + 1;
    }
    out.push_back(text.substr(start));
    return out;
}

double numberOf(std::string_view value, std::string_view setting, std::string_view term) {
    const std::optional<double> v = parseNumber(std::string(value));
    if (!v)
        throw InputError(fillText(coreText("obiettivi", "Obiettivo \"%1\": il valore \"%2\" di %3 non è un numero."),
                                  {term, value, setting}));
    return *v;
}

Objective parseTerm(std::string_view term) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= term.size(); ++i)
        if (i == term.size() || term[i] == ',') {
            parts.push_back(trimmed(term.substr(start, i - start)));
            start = i + 1;
        }
    Objective o;
    bool known = false;
    for (const NamedKind& k : kinds)
        if (parts[0] == k.name) {
            o.kind = k.kind;
            known = true;
        }
    if (!known)
        throw InputError(fillText(coreText("obiettivi", "Obiettivo \"%1\" sconosciuto: ammessi %2."),
                                  {parts[0], objectiveNames()}));
    bool timeGiven = false;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::size_t eq = parts[i].find('=');
        const std::string_view name = trimmed(parts[i].substr(0, eq));
        const std::string_view value = eq == std::string_view::npos ? std::string_view() : trimmed(parts[i].substr(eq + 1));
        if (eq == std::string_view::npos || value.empty())
            throw InputError(fillText(coreText("obiettivi", "Obiettivo \"%1\": \"%2\" va scritto come nome=valore."),
                                      {term, parts[i]}));
        if (name == "sensore") {
            const double s = numberOf(value, name, term);
            if (s != 1 && s != 2)
                throw InputError(fillText(coreText("obiettivi", "Obiettivo \"%1\": sensore %2; ammessi 1 e 2."),
                                          {term, value}));
            o.place.sensor = static_cast<int>(s);
        } else if (name == "x") {
            o.place.sensor = 0;
            o.place.xMm = numberOf(value, name, term);
        } else if (name == "da") {
            o.from = numberOf(value, name, term) / 1e3;
        } else if (name == "a") {
            o.to = numberOf(value, name, term) / 1e3;
        } else if (name == "t" && o.kind == ObjectiveKind::value) {
            o.time = numberOf(value, name, term) / 1e3;
            timeGiven = true;
        } else if (name == "soglia" && o.kind == ObjectiveKind::suction) {
            o.threshold = numberOf(value, name, term);
        } else if (name == "condotto") {
            o.place.duct = std::string(value);
        } else {
            throw InputError(fillText(coreText("obiettivi", "Obiettivo \"%1\": l'impostazione \"%2\" non vale qui; "
                                                            "ammesse sensore, x, da, a, condotto, e t per valore, "
                                                            "soglia per aspirazione."),
                                      {term, name}));
        }
    }
    if (o.kind == ObjectiveKind::value && !timeGiven)
        throw InputError(fillText(coreText("obiettivi", "Obiettivo \"%1\": valore vuole il tempo, t=MS."), {term}));
    if (!(o.to > o.from))
        throw InputError(fillText(coreText("obiettivi", "Obiettivo \"%1\": la finestra da %2 a %3 ms è vuota."),
                                  {term, std::to_string(o.from * 1e3), std::to_string(o.to * 1e3)}));
    return o;
}

} // namespace

std::string objectiveNames() {
    std::string names;
    for (const NamedKind& k : kinds) names += (names.empty() ? "" : ", ") + std::string(k.name);
    return names;
}

Objective parseObjective(std::string_view text) {
    const std::vector<std::string_view> parts = terms(text);
    std::vector<WeightedObjective> weighted;
    bool anyWeight = false;
    for (std::string_view part : parts) {
        part = trimmed(part);
        if (part.empty())
            throw InputError(fillText(coreText("obiettivi", "Obiettivo \"%1\": un termine è vuoto."), {text}));
        WeightedObjective w;
        const std::size_t star = part.find('*');
        if (star != std::string_view::npos) {
            w.weight = numberOf(trimmed(part.substr(0, star)), coreText("obiettivi", "peso"), part);
            part = trimmed(part.substr(star + 1));
            anyWeight = true;
        }
        w.term.push_back(parseTerm(part));
        weighted.push_back(std::move(w));
    }
    if (weighted.size() == 1 && !anyWeight) return std::move(weighted[0].term[0]);
    Objective sum;
    sum.kind = ObjectiveKind::weightedSum;
    sum.terms = std::move(weighted);
    return sum;
}

bool usesMeasured(const Objective& o) {
    if (o.kind == ObjectiveKind::rmsDifference || o.kind == ObjectiveKind::maxDifference) return true;
    for (const WeightedObjective& w : o.terms)
        for (const Objective& t : w.term)
            if (usesMeasured(t)) return true;
    return false;
}

void attachMeasured(Objective& o, const std::vector<Trace>& traces, ShiftMode shift, double shiftGiven,
                    double shiftLow, double shiftHigh) {
    for (WeightedObjective& w : o.terms)
        for (Objective& t : w.term) attachMeasured(t, traces, shift, shiftGiven, shiftLow, shiftHigh);
    if (o.kind != ObjectiveKind::rmsDifference && o.kind != ObjectiveKind::maxDifference) return;
    o.measured.clear();
    for (const Trace& t : traces) {
        MeasuredMatch m{t, o.place};
        if (const std::optional<int> s = sensorNamedBy(t.name)) m.place = TracePlace{*s, 0, o.place.duct};
        o.measured.push_back(std::move(m));
    }
    o.shift = shift;
    o.shiftGiven = shiftGiven;
    o.shiftLow = shiftLow;
    o.shiftHigh = shiftHigh;
}
