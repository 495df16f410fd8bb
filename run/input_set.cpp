// Input sets as JSON: one object with the program's name and version, the gas
// by name and the six numeric inputs under their keys, in the units of the
// keys (litres, millimetres, atm).
#include "run/input_set.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "numeric/errors.h"
#include "numeric/system_reason.h"
#include "run/atomic_file.h"
#include "numeric/translation.h"
#include "run/bounded_read.h"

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

namespace {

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
    const ordered_json::parser_callback_t bound = [&](int depth, ordered_json::parse_event_t event, ordered_json&) {
        if (depth > maxInputSetDepth)
            throw InputError(fillText(
                coreText("ingressi", "L'insieme di ingressi ha valori annidati oltre %1 livelli: un insieme è un "
                                     "oggetto di testi e numeri."),
                {std::to_string(maxInputSetDepth)}));
        if (event == ordered_json::parse_event_t::key && ++keys > maxInputSetKeys)
            throw InputError(fillText(coreText("ingressi", "L'insieme di ingressi ha più di %1 chiavi: un insieme "
                                                           "ne ha una dozzina."),
                                      {std::to_string(maxInputSetKeys)}));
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

RunInputs parseInputSet(std::string_view json, const RunInputs& base) {
    const ordered_json j = parseSetJson(json);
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
    const std::string text = readBoundedFile(path, inputSetFileLimit);
    try {
        return parseInputSet(text, base);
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

void writeInputSet(const RunInputs& inputs, const std::string& path) {
    writeFileAtomically(path, inputSetJson(inputs), inputSetFailure);
}
