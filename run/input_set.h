// Input sets: the six inputs and the gas of a run as a small JSON file, the
// one reader and writer that the window, condotto-run --ingressi, the sweeps
// and the Python module share. Keys carry their units (see inputKeys):
//   {"programma": "condotto", "versione": "0.1", "gas": "aria",
//    "volume_l": 0.912, "length_mm": 5000, "diameter_mm": 25,
//    "pressure_atm": 2, "x1_mm": 100, "x2_mm": 3000}
// The model's inputs follow where they differ from the defaults: the scalar
// keys of modelKeys ("steps", "dt_us", "friction", ...), "shape" as a list of
// [x_mm, d_mm] pairs, and "valve" as an object of "open_ms", "hold_ms",
// "close_ms", "peak_area_mm2" and either "lift" (a list of [t_ms, fraction])
// or "lift_file" (a CSV of the same two columns); "cd_in" and "cd_out" as a
// number or as a list of [fraction, cd] pairs.
// The result file path is not part of a set.
#pragma once

#include <string>
#include <string_view>

#include "run/run_inputs.h"

// The value of an input in the unit of its key, as the shortest decimal that
// gives back the same SI value: 30.1 for a diameter of 0.0301 m, where
// 0.0301 * 1000 is 30.099999999999998. The sets, the sweep tables and the
// Python module show the inputs this way.
double keyValue(const RunInputs& inputs, const InputKey& key);

// The set as JSON text; numbers as keyValue gives them, in their shortest
// exact form.
std::string inputSetJson(const RunInputs& inputs);

// The bounds of a set's text: a single duct's set holds a dozen keys, a
// system's some tens a duct. A text beyond
// inputSetFileLimit bytes, with more keys or values, or nested deeper, is
// refused before it is taken apart.
constexpr int maxInputSetKeys = 4096;   // keys, over all objects of the text
constexpr int maxInputSetDepth = 8;

// The inputs of a set, starting from base for keys the text leaves out.
// InputError (naming the key or the place: line and column) for text that
// is not JSON, a number beyond the range of a double, a text beyond the
// bounds above, an unknown key, a value of the wrong type or an unknown gas. The values are
// not range-checked here (checkInputs does that).
// A lift curve's file ("valve": {"lift_file": ...}) is read at once, a
// relative path from folder (readInputSet: the set's own folder).
RunInputs parseInputSet(std::string_view json, const RunInputs& base = {}, const std::string& folder = {});

// The same from and to a file; IoError when the file cannot be read or
// written (a directory, a device, more than inputSetFileLimit bytes), an
// InputError of parseInputSet then names the file. writeInputSet writes
// through an AtomicFile (run/atomic_file.h; syncFolder as its commit).
RunInputs readInputSet(const std::string& path, const RunInputs& base = {});
void writeInputSet(const RunInputs& inputs, const std::string& path, bool syncFolder = true);
