// The inputs of one run, in SI units with named fields, and their checks.
// The window's fields, the command-line options, the input-set files, the
// sweeps and the Python module all fill this one record; the keys below
// (units in the names) are the same everywhere.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "run/run_model.h"
#include "run/system_input.h"

class Tcondotto;

struct RunInputs {
    int gasFlag = 1;           // 1 air, 0 exhaust gas
    double volume = 0.912e-3;  // plenum volume V                  [m3]
    double diameter = 0.025;   // duct diameter D                  [m]
    double length = 5.0;       // duct length L                    [m]
    double pressure = 2.0;     // plenum pressure, ratio to 101325 Pa [atm]
    double x1 = 0.1;           // first sensor, from the valve end [m]
    double x2 = 3.0;           // second sensor, from the valve end [m]
    std::string resultFile = "condotto.cnd";  // empty: no file is written
    RunModel model;            // the model's constants, today's by default
    // A system of ducts in place of the single duct of the six inputs above
    // (which it leaves unused); none by default. The model's keys stand for
    // the whole system (dt, steps, ambient) or as defaults of its ducts.
    SystemInput system;

    bool operator==(const RunInputs&) const = default;
};

// The numeric inputs by key, in the units of their names (litres,
// millimetres, atm, ...): first the six of the window's fields, in the order
// of the window and of --help, then the model's scalar constants. One row a
// key drives everything a front end does with it: the input-set key and
// Python keyword, the command-line option, the caption, the unit, the
// default (a RunInputs{}'s value) and the accepted range that checkInputs
// applies, with the message naming all of them.
struct InputKey {
    const char* key;     // "volume_l"; a nested key is dotted: "valve.open_ms"
    const char* label;   // Italian name of the field: "volume del plenum" (inputLabel translates it)
    const char* unit;    // unit of the key's value: "l", "mm", "atm"
    double toSi;         // SI value = key value / toSi
    double RunInputs::*field = nullptr;  // one of the window's inputs, or
    double RunModel::*modelField = nullptr;  // one of the model's
    const char* option = nullptr;  // command-line option: "--volume"
    const char* group = nullptr;   // the model's group: "valvola", "gas", "condotto", "numerica"
    // The accepted range, in the key's unit: low < v (or <= with lowIncluded)
    // and v <= high; whole: an integer count. zeroDefault: 0 stands for
    // "not given" (the default the model works out) and is accepted.
    double low = 0, high = 0;
    bool lowIncluded = false, whole = false, zeroDefault = false;
};
extern const std::span<const InputKey> inputKeys;  // the window's six
extern const std::span<const InputKey> modelKeys;  // the model's scalars
extern const std::span<const InputKey> allInputKeys;

// The name of the field in the language that the front end chose.
std::string inputLabel(const InputKey& key);

// The entry of key among allInputKeys, or nullptr. "gas" is not among them
// (see gasByName), nor the tables "shape" and "valve.lift".
const InputKey* findInputKey(std::string_view key);

// The value of an input in SI units, and in the unit of its key (0.912 for
// "volume_l").
double siValue(const RunInputs& inputs, const InputKey& key);
double inputValue(const RunInputs& inputs, const InputKey& key);
// Sets an input from a value in the unit of its key: x / key.toSi.
void setInputValue(RunInputs& inputs, const InputKey& key, double value);

// "aria" -> 1, "scarico" -> 0, anything else nothing; and back.
std::optional<int> gasByName(std::string_view name);
const char* gasName(int gasFlag);

// The default target mesh length [m], and the mesh count of a duct of
// length l [m] as the duct's construction counts it (trunc(l/dx) in
// extended precision, dx the target mesh length, 0.03 m by default).
constexpr double targetMeshLength = 0.03;
int meshCountOf(double length);
int meshCountOf(double length, double meshLength);

// The steps of a run: model.steps when given, else enough for the valve's
// cycles (ceil(cycles period / dt)) when it repeats, else 2500.
int stepCountOf(const RunInputs& inputs);

// The duct's diameter at the valve end [m]: the shape's first diameter, or
// the one diameter.
double valveEndDiameter(const RunInputs& inputs);

// The mesh whose left end a sensor at x [m] reads in a duct of mesh length
// dx [m]: Round(x / dx), half to even (so x = dx/2 gives 0); quotients
// beyond the int range give its nearest end.
int sensorMesh(double x, double dx);
// Where that sensor reads: the left end of its mesh, (sensorMesh(x, dx) - 1) dx
// [m] (a sensor at 0.1 m in the default duct, dx = 5/166 m, reads at
// 0.06024 m).
double sensorStation(double x, double dx);

// The longest duct the run accepts at the default mesh length: the largest
// length whose mesh count, counted as the duct's construction counts it, is
// at most maxMeshes (300.03 m) [m].
double longestDuct();

// The wall exchange of the model: Colburn's with wallColburn 1, else a
// given coefficient when wallH > 0, else off (duct/wall_exchange.h).
WallExchange wallExchangeOf(const RunModel& model);

// The scheme's corrected forms of the model (the wall-shear friction, the
// waves held to the meshes' mass, the boundaries matched at contacts) set
// on a duct built for it.
void setSchemeForms(Tcondotto& duct, const RunModel& model);

// Refuses inputs that cannot give a meaningful run, before anything is
// created, with an InputError naming the field, the value read, the accepted
// range and its unit:
//   volume finite, > 0 and at most 1e290 l;
//   diameter from the smallest whose valve opens (0.02 mm, two decimals)
//   to 1e6 mm;
//   pressure from 1e-4 to 1e6 atm, where the valve iterations converge;
//   length from one mesh to maxMeshes meshes of the model's mesh length
//   (from 30 mm to longestDuct() at the default);
//   each sensor with 0 < x <= L and 1 <= Round(x/dx) <= number of meshes,
//   rounded half to even as the run rounds it;
//   gasFlag 0 or 1;
//   the model's scalars within their rows' ranges, the time step below the
//   stability limit of the gas at rest at the ambient temperature, and the
//   tables (shape, lift curve, discharge coefficients: fractions rising
//   within 0..1, Cd above 0 and up to 2, not beside their constant);
//   the initial sections covering the duct (checkInitialSections) and the
//   wall (a coefficient or Colburn's, not both, each with a wall
//   temperature, Colburn's with friction).
// With a system (inputs.system.given()), checkSystem (system_checks.h) in
// place of the checks of the single duct.
void checkInputs(const RunInputs& inputs);

// A value as the refusals write it: up to 15 significant digits, a point
// as the decimal separator ("infinito" for an infinity).
std::string inputNumberText(double v);

// One key's value against its row's range (low, high, whole, zero for the
// default), refused as checkInputs refuses it.
void checkInputKey(const RunInputs& inputs, const InputKey& key);
