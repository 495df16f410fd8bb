// A system of ducts in an input set (JSON): the reader and writer of the
// keys "ducts", "ends", "plenums", "junctions" and "sensors" (system_input.h
// gives the shape). Used by input_set.cpp only: a set with any of these keys
// is a system, one without them the single duct, read and written as ever.
// Internal to run/ (it names the JSON library's type).
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "run/run_inputs.h"

// True when the set's object holds a key of a system.
bool isSystemSet(const nlohmann::ordered_json& set);

// The inputs of a system set, from base for the model's keys the set leaves
// out; the system itself is the set's alone. InputError naming the element
// ("Condotto 2 \"d2\"", "Estremità \"d1.left\"") and its field, with the key
// as a dotted path ("ducts.d2.length_mm"), for an unknown key, a key of the
// single duct, a value of the wrong type, a missing value. Names, links and
// ranges are checked by checkSystem (system_checks.h).
RunInputs parseSystemSet(const nlohmann::ordered_json& set, const RunInputs& base, const std::string& folder);

// The set of inputs.system as JSON text: the program, the gas and the
// model's keys that stand for the whole system, then the system's keys.
std::string systemSetJson(const RunInputs& inputs);

// The value si [SI] in a key's unit (toKey times larger) as the sets write
// it: its shortest exact decimal, a whole number as an integer.
nlohmann::ordered_json numberInUnit(double si, double toKey);
