// The inputs' keys as the tools show them, every text drawn from the key
// table (run/run_inputs.h) so that a new row shows everywhere at once: the
// default as a user types it, the accepted range in the words of the check
// that refuses the key, and the table of every key in markdown, which the
// README holds as it is printed.
#pragma once

#include <charconv>
#include <limits>
#include <string>

#include "numeric/errors.h"
#include "numeric/translation.h"
#include "run/input_set.h"
#include "run/run_inputs.h"

// The default of key in its unit, as the shortest decimal ("0.912", "30"),
// or "secondo il modello" for a key whose 0 leaves the value to the model.
inline std::string keyDefaultText(const InputKey& key) {
    const RunInputs defaults;
    const double v = keyValue(defaults, key);
    if (key.zeroDefault && v == 0.0) return coreText("cli", "secondo il modello");
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}

// The range checkInputs accepts for key, as its refusal states it (the
// defaults with this key not a number): "ammessi i valori da 0 a 0.1". The
// check is the one source, so the text cannot drift from it. A key whose
// range depends on other inputs (the sensors, on the duct) is stated for
// the defaults of the others.
inline std::string keyRangeText(const InputKey& key) {
    RunInputs probe;
    setInputValue(probe, key, std::numeric_limits<double>::quiet_NaN());
    try {
        checkInputs(probe);
    } catch (const InputError& e) {
        // "Label: valore letto NaN; range." -> "range"
        std::string text = e.what();
        if (const std::size_t at = text.find("; "); at != std::string::npos) text.erase(0, at + 2);
        if (!text.empty() && text.back() == '.') text.pop_back();
        return text;
    }
    return "-";
}

// The unit of key as a caption shows it: "mm", "-" for a pure number.
inline std::string keyUnitText(const InputKey& key) { return *key.unit ? key.unit : "-"; }

// Every key of the table as a markdown table in the installed language: the
// key (input sets, case-file columns, Python), the option of condotto-run
// and condotto-sweep, the caption, the unit, the default and the range.
inline std::string inputKeysMarkdown() {
    const auto cell = [](std::string text) {
        std::string out;
        for (const char c : text) {
            if (c == '|') out += '\\';
            out += c;
        }
        return out;
    };
    std::string table = "| " + coreText("cli", "chiave") + " | " + coreText("cli", "opzione") + " | " +
                        coreText("cli", "ingresso") + " | " + coreText("cli", "unità") + " | " +
                        coreText("cli", "predefinito") + " | " + coreText("cli", "valori ammessi") + " |\n";
    table += "|---|---|---|---|---|---|\n";
    for (const InputKey& key : allInputKeys) {
        table += "| `" + std::string(key.key) + "` | ";
        table += key.option ? "`" + std::string(key.option) + "`" : std::string("-");
        table += " | " + cell(inputLabel(key)) + " | " + cell(keyUnitText(key)) + " | " + cell(keyDefaultText(key)) +
                 " | " + cell(keyRangeText(key)) + " |\n";
    }
    return table;
}
