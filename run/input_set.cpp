// Input sets as JSON: one object with the program's name and version, the gas
// by name and the six numeric inputs under their keys, in the units of the
// keys (litres, millimetres, atm).
#include "run/input_set.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "numeric/errors.h"
#include "numeric/system_reason.h"
#include "run/atomic_file.h"
#include "numeric/translation.h"
#include "run/bounded_read.h"
#include "run/lift_file.h"
#include "run/system_set.h"

#ifndef CONDOTTO_VERSION
#define CONDOTTO_VERSION "0"
#endif

namespace {

using nlohmann::ordered_json;

// A whole value below 2^53 is written as an integer (5000, not 5000.0); any
// other value in the shortest form that reads back to the same double.
ordered_json numberJson(double v) {
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 9007199254740992.0)
        return static_cast<long long>(v);
    return v;
}

// v [SI] in a unit toKey times larger, as the shortest decimal that gives v
// back when divided by toKey.
double shortestScaled(double v, double toKey) {
    const double value = v * toKey;
    if (!std::isfinite(value)) return value;
    for (int digits = 1; digits <= 17; ++digits) {
        char text[40];
        const auto r = std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits);
        double candidate = 0;
        std::from_chars(text, r.ptr, candidate);
        if (candidate / toKey == v) return candidate;
    }
    return value;
}

} // namespace

nlohmann::ordered_json numberInUnit(double si, double toKey) { return numberJson(shortestScaled(si, toKey)); }

double keyValue(const RunInputs& inputs, const InputKey& key) {
    // The fewest significant digits whose decimal, read back and divided by
    // the key's factor as setInputValue does, is the stored SI value.
    return shortestScaled(siValue(inputs, key), key.toSi);
}

namespace {

// A table as a list of pairs in the units of its key (mm for a shape, ms and
// fractions for a lift curve), each value as the shortest exact decimal.
ordered_json tableJson(const std::vector<TablePoint>& table, double firstToKey, double secondToKey) {
    ordered_json list = ordered_json::array();
    for (const TablePoint& p : table)
        list.push_back(ordered_json::array({numberJson(shortestScaled(p[0], firstToKey)),
                                            numberJson(shortestScaled(p[1], secondToKey))}));
    return list;
}

// The initial sections as a list of objects in the keys' units, each value
// as the shortest exact decimal; a section's own wall temperature only where
// it gives one.
ordered_json sectionsJson(const std::vector<InitialSection>& sections) {
    ordered_json list = ordered_json::array();
    for (const InitialSection& s : sections) {
        ordered_json o;
        o["from_mm"] = numberJson(shortestScaled(s.from, 1000.0));
        o["to_mm"] = numberJson(shortestScaled(s.to, 1000.0));
        o["pressure_atm"] = numberJson(s.pressure);
        o["temperature_k"] = numberJson(s.temperature);
        o["purity"] = numberJson(s.purity);
        if (s.wallTemperature != 0.0) o["wall_temperature_k"] = numberJson(s.wallTemperature);
        list.push_back(o);
    }
    return list;
}

} // namespace

std::string inputSetJson(const RunInputs& inputs) {
    if (inputs.system.given()) return systemSetJson(inputs);
    ordered_json j;
    j["programma"] = "condotto";
    j["versione"] = CONDOTTO_VERSION;
    j["gas"] = gasName(inputs.gasFlag);
    for (const InputKey& key : inputKeys)
        j[key.key] = numberJson(keyValue(inputs, key));
    // The model's inputs where they differ from the defaults, so that a set
    // of the default model reads as it always did.
    const RunInputs defaults;
    ordered_json valve = ordered_json::object();
    const RunModel& model = inputs.model;
    for (const InputKey& key : modelKeys) {
        const std::string name = key.key;
        // A discharge coefficient's table stands under the key of its constant.
        const std::vector<TablePoint>* cdTable =
            name == "cd_in" ? &model.cdInTable : name == "cd_out" ? &model.cdOutTable : nullptr;
        if (cdTable && !cdTable->empty()) {
            j[name] = tableJson(*cdTable, 1.0, 1.0);
            continue;
        }
        if (siValue(inputs, key) == siValue(defaults, key)) continue;
        if (name.rfind("valve.", 0) == 0)
            valve[name.substr(6)] = numberJson(keyValue(inputs, key));
        else
            j[name] = numberJson(keyValue(inputs, key));
    }
    if (!model.valve.liftFile.empty())
        valve["lift_file"] = model.valve.liftFile;
    else if (!model.valve.lift.empty())
        valve["lift"] = tableJson(model.valve.lift, 1000.0, 1.0);
    if (!valve.empty()) j["valve"] = valve;
    if (!model.shape.empty()) j["shape"] = tableJson(model.shape, 1000.0, 1000.0);
    if (!model.sections.empty()) j["sections"] = sectionsJson(model.sections);
    return j.dump(2) + "\n";
}

namespace {

// Sets the numeric input of key name from a JSON value.
void setNumber(RunInputs& inputs, const std::string& name, const ordered_json& value) {
    const InputKey* key = findInputKey(name);
    if (!key)
        throw InputError(fillText(coreText("ingressi", "Chiave sconosciuta nell'insieme di ingressi: \"%1\"."), {name}),
                         name);
    if (!value.is_number())
        throw InputError(fillText(coreText("ingressi", "Il valore di \"%1\" (%2) deve essere un numero in %3 (letto %4)."),
                                  {name, inputLabel(*key), key->unit, value.dump()}),
                         name);
    setInputValue(inputs, *key, value.get<double>());
}

// A table of [a, b] pairs; a / firstToKey and b / secondToKey in SI units.
std::vector<TablePoint> tableOf(const ordered_json& value, const std::string& name, double firstToKey,
                                double secondToKey) {
    const auto refuse = [&] {
        throw InputError(fillText(coreText("ingressi", "La chiave \"%1\" dell'insieme di ingressi deve essere una lista "
                                                       "di coppie di numeri [a, b] (letto %2)."),
                                  {name, value.dump()}),
                         name);
    };
    if (!value.is_array()) refuse();
    // An empty table would leave the model's default in its place unseen.
    if (value.empty())
        throw InputError(fillText(coreText("ingressi", "La chiave \"%1\" dell'insieme di ingressi è una lista vuota: "
                                                       "indicarne i punti [a, b] oppure omettere la chiave."),
                                  {name}),
                         name);
    std::vector<TablePoint> table;
    for (const ordered_json& point : value) {
        if (!point.is_array() || point.size() != 2 || !point[0].is_number() || !point[1].is_number()) refuse();
        table.push_back({point[0].get<double>() / firstToKey, point[1].get<double>() / secondToKey});
    }
    return table;
}

// The initial sections: a non-empty list of objects with the keys from_mm,
// to_mm, pressure_atm and temperature_k, and optionally purity (1: air) and
// wall_temperature_k (0: the duct's); positions in mm from the valve end.
std::vector<InitialSection> sectionsOf(const ordered_json& value) {
    const std::string name = "sections";
    const auto refuse = [&](const std::string& text) { throw InputError(text, name); };
    if (!value.is_array() || value.empty())
        refuse(fillText(coreText("ingressi", "La chiave \"sections\" dell'insieme di ingressi deve essere una lista non "
                                             "vuota di sezioni {\"from_mm\", \"to_mm\", \"pressure_atm\", "
                                             "\"temperature_k\", \"purity\"} (letto %1)."),
                        {value.dump()}));
    std::vector<InitialSection> sections;
    for (std::size_t k = 0; k < value.size(); ++k) {
        const ordered_json& o = value[k];
        const std::string index = std::to_string(k + 1);
        if (!o.is_object())
            refuse(fillText(coreText("ingressi", "Sezione %1 (sections): deve essere un oggetto JSON (letto %2)."),
                            {index, o.dump()}));
        InitialSection s;
        bool from = false, to = false, pressure = false, temperature = false;
        for (const auto& [key, v] : o.items()) {
            double* field = key == "from_mm"              ? &s.from
                            : key == "to_mm"              ? &s.to
                            : key == "pressure_atm"       ? &s.pressure
                            : key == "temperature_k"      ? &s.temperature
                            : key == "purity"             ? &s.purity
                            : key == "wall_temperature_k" ? &s.wallTemperature
                                                          : nullptr;
            if (!field)
                refuse(fillText(coreText("ingressi", "Sezione %1 (sections): chiave sconosciuta \"%2\"; ammesse "
                                                     "from_mm, to_mm, pressure_atm, temperature_k, purity e "
                                                     "wall_temperature_k."),
                                {index, key}));
            if (!v.is_number())
                refuse(fillText(coreText("ingressi", "Sezione %1 (sections): il valore di \"%2\" deve essere un "
                                                     "numero (letto %3)."),
                                {index, key, v.dump()}));
            *field = v.get<double>();
            from = from || key == "from_mm";
            to = to || key == "to_mm";
            pressure = pressure || key == "pressure_atm";
            temperature = temperature || key == "temperature_k";
        }
        if (!from || !to || !pressure || !temperature)
            refuse(fillText(coreText("ingressi", "Sezione %1 (sections): indicare from_mm, to_mm, pressure_atm e "
                                                 "temperature_k."),
                            {index}));
        s.from /= 1000.0;  // [m]
        s.to /= 1000.0;    // [m]
        sections.push_back(s);
    }
    return sections;
}

// "riga L, colonna C" of the byte at offset (0-based) of text; lines and
// columns counted from 1, columns in bytes.
std::string positionText(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t line = 1, lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return fillText(coreText("ingressi", "riga %1, colonna %2"),
                    {std::to_string(line), std::to_string(offset - lineStart + 1)});
}

// The parsed JSON of a set, every error of the parser as an InputError with
// its place. The parser's callback bounds what the text may hold: an
// ordered object looks its keys up one by one, so that n keys cost n^2/2
// comparisons (80 000 keys: seconds), and a set has a dozen.
nlohmann::ordered_json parseSetJson(std::string_view json) {
    using nlohmann::ordered_json;
    if (json.size() > inputSetFileLimit)
        throw InputError(fillText(coreText("ingressi", "L'insieme di ingressi supera la dimensione massima ammessa di %1."),
                                  {sizeText(inputSetFileLimit)}));
    int keys = 0;
    // The keys of each object being read, to refuse one written twice (the
    // parser would keep the last silently); bounded by maxInputSetKeys.
    std::vector<std::vector<std::string>> objectKeys;
    const ordered_json::parser_callback_t bound = [&](int depth, ordered_json::parse_event_t event,
                                                      ordered_json& parsed) {
        if (depth > maxInputSetDepth)
            throw InputError(fillText(
                coreText("ingressi", "L'insieme di ingressi ha valori annidati oltre %1 livelli: un insieme è un "
                                     "oggetto di testi e numeri."),
                {std::to_string(maxInputSetDepth)}));
        if (event == ordered_json::parse_event_t::key && ++keys > maxInputSetKeys)
            throw InputError(fillText(coreText("ingressi", "L'insieme di ingressi ha più di %1 chiavi."),
                                      {std::to_string(maxInputSetKeys)}));
        if (event == ordered_json::parse_event_t::object_start) objectKeys.emplace_back();
        if (event == ordered_json::parse_event_t::object_end && !objectKeys.empty()) objectKeys.pop_back();
        if (event == ordered_json::parse_event_t::key && !objectKeys.empty() && parsed.is_string()) {
            const std::string key = parsed.get<std::string>();
            std::vector<std::string>& seen = objectKeys.back();
            if (std::find(seen.begin(), seen.end(), key) != seen.end())
                throw InputError(fillText(coreText("ingressi", "La chiave \"%1\" è ripetuta nell'insieme di ingressi: "
                                                               "ognuna si scrive una volta."),
                                          {key}));
            seen.push_back(key);
        }
        return true;
    };
    try {
        return ordered_json::parse(json.begin(), json.end(), bound);
    } catch (const ordered_json::parse_error& e) {
        // e.byte counts from 1 the byte where the parser stopped.
        throw InputError(fillText(coreText("ingressi", "L'insieme di ingressi non è un testo JSON valido (%1)."),
                                  {positionText(json, e.byte > 0 ? e.byte - 1 : 0)}));
    } catch (const ordered_json::out_of_range& e) {
        // A number beyond the range of a double (1e400): the parser names
        // the number between quotes; its first place in the text is where.
        const std::string what = e.what();
        const std::size_t open = what.find('\''), close = what.rfind('\'');
        const std::string number =
            open != std::string::npos && close > open ? what.substr(open + 1, close - open - 1) : std::string();
        const std::size_t at = number.empty() ? std::string_view::npos : json.find(number);
        throw InputError(fillText(coreText("ingressi", "L'insieme di ingressi contiene il numero %1, fuori "
                                                       "dall'intervallo dei numeri in virgola mobile (%2)."),
                                  {number, at == std::string_view::npos ? std::string("?") : positionText(json, at)}));
    } catch (const ordered_json::exception&) {
        throw InputError(coreText("ingressi", "L'insieme di ingressi non è un testo JSON valido."));
    }
}

} // namespace

RunInputs parseInputSet(std::string_view json, const RunInputs& base, const std::string& folder) {
    const ordered_json j = parseSetJson(json);
    if (!j.is_object())
        throw InputError(coreText("ingressi", "L'insieme di ingressi deve essere un oggetto JSON con le chiavi degli ingressi."));
    if (isSystemSet(j)) return parseSystemSet(j, base, folder);

    RunInputs inputs = base;
    for (const auto& [name, value] : j.items()) {
        if (name == "programma" || name == "versione") {
            if (!value.is_string())
                throw InputError(
                    fillText(coreText("ingressi", "La chiave \"%1\" dell'insieme di ingressi deve essere un testo."), {name}),
                    name);
            continue;
        }
        if (name == "gas") {
            const std::optional<int> flag =
                value.is_string() ? gasByName(value.get_ref<const std::string&>()) : std::nullopt;
            if (!flag)
                throw InputError(fillText(coreText("ingressi", "Il gas dell'insieme di ingressi deve essere \"aria\" o "
                                                               "\"scarico\" (letto %1)."),
                                          {value.dump()}),
                                 "gas");
            inputs.gasFlag = *flag;
            continue;
        }
        if (name == "shape") {
            inputs.model.shape = tableOf(value, name, 1000.0, 1000.0);
            continue;
        }
        if (name == "sections") {
            inputs.model.sections = sectionsOf(value);
            continue;
        }
        if ((name == "cd_in" || name == "cd_out") && !value.is_number()) {
            // A discharge coefficient as a table of [fraction, cd]; it
            // replaces the constant (a number given replaces the table).
            std::vector<TablePoint> table = tableOf(value, name, 1.0, 1.0);
            if (table.empty())
                throw InputError(fillText(coreText("ingressi", "La chiave \"%1\" dell'insieme di ingressi deve essere un "
                                                               "numero o una lista non vuota di coppie [apertura, "
                                                               "coefficiente] (letto %2)."),
                                          {name, value.dump()}),
                                 name);
            (name == "cd_in" ? inputs.model.cdInTable : inputs.model.cdOutTable) = std::move(table);
            (name == "cd_in" ? inputs.model.cdIn : inputs.model.cdOut) = 0.0;
            continue;
        }
        if (name == "cd_in") inputs.model.cdInTable.clear();
        if (name == "cd_out") inputs.model.cdOutTable.clear();
        if (name == "valve") {
            if (!value.is_object())
                throw InputError(fillText(coreText("ingressi", "La chiave \"%1\" dell'insieme di ingressi deve essere un "
                                                               "oggetto JSON (letto %2)."),
                                          {name, value.dump()}),
                                 name);
            for (const auto& [inner, v] : value.items()) {
                const std::string dotted = "valve." + inner;
                if (inner == "lift") {
                    inputs.model.valve.lift = tableOf(v, dotted, 1000.0, 1.0);
                    inputs.model.valve.liftFile.clear();
                } else if (inner == "lift_file") {
                    if (!v.is_string())
                        throw InputError(fillText(coreText("ingressi", "La chiave \"%1\" dell'insieme di ingressi deve "
                                                                       "essere un testo."),
                                                  {dotted}),
                                         dotted);
                    // A relative path is the set's folder's: kept as the
                    // path this process reads, so that the window reads the
                    // same file again and a set written elsewhere names it
                    // from its own folder (writeInputSet).
                    const std::filesystem::path file(v.get<std::string>());
                    inputs.model.valve.liftFile =
                        file.is_relative() && !folder.empty() ? (std::filesystem::path(folder) / file).string()
                                                              : file.string();
                    inputs.model.valve.lift = readLiftFile(inputs.model.valve.liftFile);
                } else {
                    setNumber(inputs, dotted, v);
                }
            }
            continue;
        }
        setNumber(inputs, name, value);
    }
    return inputs;
}

RunInputs readInputSet(const std::string& path, const RunInputs& base) {
    const std::string text = readBoundedFile(path, inputSetFileLimit);
    try {
        return parseInputSet(text, base, std::filesystem::path(path).parent_path().string());
    } catch (const InputError& e) {
        // The file's name before the place of the fault.
        throw InputError(fillText(coreText("ingressi", "%1: %2"), {path, e.what()}), e.key());
    }
}

namespace {

std::string inputSetFailure(const char*, const std::string& path, int error) {
    return fillText(coreText("ingressi", "Impossibile scrivere l'insieme di ingressi \"%1\": %2."),
                    {path, systemReason(error)});
}

} // namespace

void writeInputSet(const RunInputs& inputs, const std::string& path, bool syncFolder) {
    // A relative lift file is this process's path: the set names it from
    // the set's own folder, where parseInputSet looks for it (also the lift
    // file of each valve end of a system).
    const std::filesystem::path folder = std::filesystem::absolute(path).parent_path();
    const auto fromFolder = [&](std::string& file) {
        const std::filesystem::path lift(file);
        if (lift.empty() || !lift.is_relative()) return false;
        file = std::filesystem::absolute(lift).lexically_normal().lexically_proximate(folder.lexically_normal()).generic_string();
        return true;
    };
    RunInputs moved = inputs;
    bool relative = fromFolder(moved.model.valve.liftFile);
    for (EndInput& end : moved.system.ends) relative = fromFolder(end.valve.liftFile) || relative;
    writeFileAtomically(path, inputSetJson(relative ? moved : inputs), inputSetFailure, syncFolder);
}
