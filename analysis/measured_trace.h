// Pressure traces against time, computed or measured, and the reader of
// measured traces from CSV files as lab software writes them:
//   - a header row, then one row per sample; the first column is the time,
//     the others are pressures;
//   - comma- or semicolon-separated (the header decides: a semicolon in it
//     makes a semicolon file), and a semicolon file may write decimal commas;
//   - units in the header after each name, in brackets or parentheses
//     ("t [ms]", "p1 (kPa)"), or given by the caller, which then prevails.
// Times are turned into seconds and pressures into absolute pressure ratios
// to 101325 Pa, the program's unit "atm"; gauge pressures get the ambient
// 101325 Pa added.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct Trace {
    std::string name;
    std::vector<double> time;   // [s], increasing
    std::vector<double> value;  // pressure ratio to 101325 Pa [-]
};

enum class TimeUnit { s, ms };
enum class PressureUnit { atm, bar, kPa, Pa };

// "s" / "ms" and "atm" / "bar" / "kPa" / "Pa" (case as written); nothing else.
std::optional<TimeUnit> timeUnitByName(std::string_view name);
std::optional<PressureUnit> pressureUnitByName(std::string_view name);
const char* pressureUnitName(PressureUnit u);  // "atm", "bar", "kPa", "Pa"

// Absolute pressure ratio of a value v in unit u; gauge adds the ambient:
//   p/p0 = v c / 101325 (+ 1 when gauge),  c = 1e5 (bar), 1e3 (kPa), 1 (Pa);
//   for atm the value is the ratio itself (+ 1 when gauge).
double pressureRatioOf(double v, PressureUnit u, bool gauge);

struct MeasuredOptions {
    std::optional<TimeUnit> timeUnit;          // else from the header
    std::optional<PressureUnit> pressureUnit;  // else from the header
    bool gauge = false;                        // pressures relative to the ambient
    std::string column;                        // one column by name; empty: all
};

// The pressure columns of a measured CSV text, each as a trace named by its
// column (without the unit). InputError, naming the line and column, for an
// empty text, a row of the wrong length, a cell that is not a number, times
// that do not increase, a column not found or a unit that is missing or not
// known, or a header of maxMeasuredColumns columns or more.
constexpr std::size_t maxMeasuredColumns = 256;
std::vector<Trace> parseMeasuredTraces(std::string_view text, const MeasuredOptions& options = {});
// The same from a file; IoError when it cannot be read or holds more than
// measuredFileLimit bytes (run/bounded_read.h).
std::vector<Trace> readMeasuredTraces(const std::string& path, const MeasuredOptions& options = {});
