// Any scalar of a system of ducts by a dotted key, in the unit of its last
// part as the input set writes it (system_input.h):
//   ducts.NAME.length_mm | diameter_mm | mesh_mm | friction
//   ducts.NAME.wall.temperature_k | h_w_m2k
//   ducts.NAME.sections.N.from_mm | to_mm | pressure_atm | temperature_k | purity
//   ends.DUCT.left|right.pressure_atm | temperature_k | inflow_loss | cd_in | cd_out
//   ends.DUCT.left|right.valve.open_ms | hold_ms | close_ms | peak_area_mm2
//   plenums.NAME.volume_l | pressure_atm | temperature_k
//   junctions.NAME.losses.N
//   sensors.N.x_mm
// (N counts from 1.) A sweep varies a system by these keys; the Python module
// and the sets name them so.
#pragma once

#include <optional>
#include <string_view>

#include "run/run_inputs.h"

// The value of key in inputs.system, in the key's unit; nothing for a key
// that names no scalar of it (an element it does not have, a value the
// element does not hold: a wall of a duct without one, the valve of an end
// of another kind).
std::optional<double> systemKeyValue(const RunInputs& inputs, std::string_view key);

// Sets the value of key (in its unit; value / factor in SI). An element's
// optional value (a duct's mesh length, an end's pressure) is given by it.
// InputError naming the key when it names no scalar of the system.
void setSystemKeyValue(RunInputs& inputs, std::string_view key, double value);
