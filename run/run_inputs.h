// The inputs of one run, in SI units with named fields, and their checks.
// The window's fields, the command-line options, the input-set files, the
// sweeps and the Python module all fill this one record; the keys below
// (units in the names) are the same everywhere.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

struct RunInputs {
    int gasFlag = 1;           // 1 air, 0 exhaust gas
    double volume = 0.912e-3;  // plenum volume V                  [m3]
    double diameter = 0.025;   // duct diameter D                  [m]
    double length = 5.0;       // duct length L                    [m]
    double pressure = 2.0;     // plenum pressure, ratio to 101325 Pa [atm]
    double x1 = 0.1;           // first sensor, from the valve end [m]
    double x2 = 3.0;           // second sensor, from the valve end [m]
    std::string resultFile = "condotto.cnd";  // empty: no file is written

    bool operator==(const RunInputs&) const = default;
};

// The six numeric inputs by key, in the order of the window and of --help,
// in the units of their names (litres, millimetres, atm).
struct InputKey {
    const char* key;     // "volume_l"
    const char* label;   // Italian name of the field: "volume del plenum" (inputLabel translates it)
    const char* unit;    // unit of the key's value: "l", "mm", "atm"
    double toSi;         // SI value = key value / toSi
    double RunInputs::*field;
};
extern const std::array<InputKey, 6> inputKeys;

// The name of the field in the language that the front end chose.
std::string inputLabel(const InputKey& key);

// The entry of key, or nullptr. "gas" is not among them (see gasByName).
const InputKey* findInputKey(std::string_view key);

// The value of an input in the unit of its key (0.912 for "volume_l").
double inputValue(const RunInputs& inputs, const InputKey& key);
// Sets an input from a value in the unit of its key: x / key.toSi.
void setInputValue(RunInputs& inputs, const InputKey& key, double value);

// "aria" -> 1, "scarico" -> 0, anything else nothing; and back.
std::optional<int> gasByName(std::string_view name);
const char* gasName(int gasFlag);

// The target mesh length of the run's duct [m], and the mesh count of a
// duct of length l [m] as the duct's construction counts it (trunc(l/0.03)
// in extended precision).
constexpr double targetMeshLength = 0.03;
int meshCountOf(double length);

// The mesh whose left end a sensor at x [m] reads in a duct of mesh length
// dx [m]: Round(x / dx), half to even (so x = dx/2 gives 0); quotients
// beyond the int range give its nearest end.
int sensorMesh(double x, double dx);
// Where that sensor reads: the left end of its mesh, (sensorMesh(x, dx) - 1) dx
// [m] (a sensor at 0.1 m in the default duct, dx = 5/166 m, reads at
// 0.06024 m).
double sensorStation(double x, double dx);

// The longest duct the run accepts: the largest length whose mesh count,
// counted as the duct's construction counts it, is at most 600 [m].
double longestDuct();

// Refuses inputs that cannot give a meaningful run, before anything is
// created, with an InputError naming the field, the value read, the accepted
// range and its unit:
//   volume finite, > 0 and at most 1e290 l;
//   diameter from the smallest whose valve opens (0.02 mm, two decimals)
//   to 1e6 mm;
//   pressure from 1e-4 to 1e6 atm, where the valve iterations converge;
//   length from 30 mm to longestDuct();
//   each sensor with 0 < x <= L and 1 <= Round(x/dx) <= number of meshes,
//   rounded half to even as the run rounds it;
//   gasFlag 0 or 1.
void checkInputs(const RunInputs& inputs);
