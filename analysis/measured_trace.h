// Pressure traces against time, computed or measured, and the reader of
// measured traces from CSV files as lab software writes them:
//   - a header row, then one row per sample; the first column is the time,
//     the others are pressures;
//   - comma- or semicolon-separated (the header decides: a semicolon in it
//     makes a semicolon file), and a semicolon file may write decimal commas;
//   - units in the header after each name, in brackets or parentheses
//     ("t [ms]", "p1 (kPa)"), or given by the caller, which then prevails.
// The table is read by run/csv_table, the numbers in condotto's one number
// syntax. Times are turned into seconds and pressures into absolute
// pressure ratios to 101325 Pa, the program's unit "atm"; gauge pressures
// get their reference pressure added (101325 Pa unless given). Rows out of
// time order are sorted; rows of the same time must hold the same values.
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

// Absolute pressure ratio of a value v in unit u; gauge adds the reference
// pressure p_ref [Pa]:
//   p/p0 = v c / 101325 (+ p_ref / 101325 when gauge),
//   c = 1e5 (bar), 1e3 (kPa), 1 (Pa); for atm c / 101325 is 1.
double pressureRatioOf(double v, PressureUnit u, bool gauge, double referencePa = 101325.0);

// A pressure written with its unit, "100kPa", "1.013 bar", "1 atm", "98000 Pa"
// (condotto's number syntax, then one of the units above), in Pa; nothing
// for any other text or a value beyond the range of a double.
std::optional<double> pressureTextInPa(std::string_view text);

// The sensor, 1 or 2, that a measured column's name points to: a number
// beside "p", "s", "sensore" or "sensor", in any case, in one word or the
// next ("p2", "S1", "sensore2", "sensor 2", "p2 [kPa]", "P_2 valle"). Nothing
// when the name names no sensor, another number ("p3", "p12") or both
// ("p1-p2").
std::optional<int> sensorNamedBy(std::string_view name);

struct MeasuredOptions {
    std::optional<TimeUnit> timeUnit;          // else from the header
    std::optional<PressureUnit> pressureUnit;  // else from the header
    bool gauge = false;                        // pressures relative to referencePa
    double referencePa = 101325.0;             // absolute reference of gauge pressures [Pa]
    std::string column;                        // one column by name; empty: all
};

// The pressure columns of a measured CSV text, each as a trace named by its
// column (without the unit), in increasing time: rows out of time order are
// sorted stably, and of rows with the same time and the same values one is
// kept; each of the two is said in notes (when given). InputError, naming
// the line and column, for an empty text, a row of the wrong length, a cell
// that is not a number, a pressure beyond the range of a double in atm,
// rows of the same time with different values (naming both), a column not
// found, a unit that is missing or not known, or a reference pressure that
// is not > 0.
std::vector<Trace> parseMeasuredTraces(std::string_view text, const MeasuredOptions& options = {},
                                       std::vector<std::string>* notes = nullptr);
// The same from a file; IoError when it cannot be read.
std::vector<Trace> readMeasuredTraces(const std::string& path, const MeasuredOptions& options = {},
                                      std::vector<std::string>* notes = nullptr);
