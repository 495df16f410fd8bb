// Input sets as JSON: one object with the program's name and version, the gas
// by name and the six numeric inputs under their keys, in the units of the
// keys (litres, millimetres, atm).
#include "run/input_set.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include <nlohmann/json.hpp>

#include "numeric/errors.h"
#include "numeric/system_reason.h"
#include "run/atomic_file.h"
#include "numeric/translation.h"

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

} // namespace

double keyValue(const RunInputs& inputs, const InputKey& key) {
    const double si = inputs.*key.field;
    const double value = inputValue(inputs, key);
    if (!std::isfinite(value)) return value;
    // The fewest significant digits whose decimal, read back and divided by
    // the key's factor as setInputValue does, is the stored SI value.
    for (int digits = 1; digits <= 17; ++digits) {
        char text[40];
        const auto r = std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits);
        double candidate = 0;
        std::from_chars(text, r.ptr, candidate);
        if (candidate / key.toSi == si) return candidate;
    }
    return value;
}

std::string inputSetJson(const RunInputs& inputs) {
    ordered_json j;
    j["programma"] = "condotto";
    j["versione"] = CONDOTTO_VERSION;
    j["gas"] = gasName(inputs.gasFlag);
    for (const InputKey& key : inputKeys)
        j[key.key] = numberJson(keyValue(inputs, key));
    return j.dump(2) + "\n";
}

RunInputs parseInputSet(std::string_view json, const RunInputs& base) {
    ordered_json j;
    try {
        j = ordered_json::parse(json.begin(), json.end());
    } catch (const ordered_json::parse_error& e) {
        throw InputError(fillText(coreText("ingressi", "L'insieme di ingressi non è un testo JSON valido (carattere %1)."),
                                  {std::to_string(e.byte)}));
    }
    if (!j.is_object())
        throw InputError(coreText("ingressi", "L'insieme di ingressi deve essere un oggetto JSON con le chiavi degli ingressi."));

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
    return inputs;
}

RunInputs readInputSet(const std::string& path, const RunInputs& base) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw IoError(fillText(coreText("ingressi", "Impossibile aprire l'insieme di ingressi \"%1\"."), {path}));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw IoError(fillText(coreText("ingressi", "Impossibile leggere l'insieme di ingressi \"%1\"."), {path}));
    return parseInputSet(text, base);
}

namespace {

std::string inputSetFailure(const char*, const std::string& path, int error) {
    return fillText(coreText("ingressi", "Impossibile scrivere l'insieme di ingressi \"%1\": %2."),
                    {path, systemReason(error)});
}

} // namespace

void writeInputSet(const RunInputs& inputs, const std::string& path) {
    writeFileAtomically(path, inputSetJson(inputs), inputSetFailure);
}
