// The cases of a sweep: a grid of input values, or the rows of a CSV file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "run/run_inputs.h"

// The values of one input as written on the command line: a value ("25"), a
// list ("1000,2000,5000") or a range "first:last:step" ("1:5:0.5"). A range
// runs from first while it does not pass last, each value rounded to the
// decimals written in its three numbers, so "1:2:0.1" gives exactly the
// doubles of 1, 1.1, ..., 2. InputError naming option for text that is none
// of these, a step that is not > 0, or more than maxAxisValues values.
std::vector<double> parseAxisValues(std::string_view text, std::string_view option);
constexpr std::size_t maxAxisValues = 1000000;

// The gases of a sweep: "aria", "scarico" or a list of them: gas flags.
std::vector<int> parseGasValues(std::string_view text, std::string_view option);

// One input's values: an entry of allInputKeys, or a scalar of a system by
// its dotted key (run/system_keys.h: "ducts.d2.length_mm") with key null,
// and its values in the key's unit.
struct GridAxis {
    const InputKey* key = nullptr;
    std::vector<double> values;
    std::string systemKey;
};

// The axis of a system's scalar from "KEY=VALUES" (VALUES as
// parseAxisValues reads them), checked against base's system. InputError
// naming option for text without "=", a key that names no scalar of the
// system, or a base without a system.
GridAxis parseSystemAxis(std::string_view text, std::string_view option, const RunInputs& base);

// Sets one axis's value in inputs.
void setAxisValue(RunInputs& inputs, const GridAxis& axis, double value);

// The product of the axes, in a fixed order: the axes as given, then the
// gases, the last varying fastest. An input without an axis keeps its value
// in base. InputError when the product exceeds maxCases.
std::vector<RunInputs> gridCases(const RunInputs& base, const std::vector<GridAxis>& axes,
                                 const std::vector<int>& gases);
// The same one case at a time, for a sweep that streams them: the number of
// cases (InputError, with the figure, beyond maxCases) and the case at index
// 0..count-1 in that order.
std::size_t gridCaseCount(const std::vector<GridAxis>& axes, const std::vector<int>& gases);
RunInputs gridCase(const RunInputs& base, const std::vector<GridAxis>& axes, const std::vector<int>& gases,
                   std::size_t index);
constexpr std::size_t maxCases = 10000000;

// The cases of a CSV file (run/csv_table: comma-separated with points, or
// semicolon-separated with decimal commas as a spreadsheet in an Italian
// locale writes it; RFC 4180 quotes): a header row of input-set keys
// (any scalar key of allInputKeys, the valve's dotted: volume_l, ...,
// steps, valve.open_ms, ..., and gas, each optional, in any order), then one
// case a row; an input without a column, or with an empty cell, keeps its
// value in base; blank lines are skipped. Numbers follow condotto's one
// number syntax (run/number_syntax). InputError naming the line and the
// column for an unknown or repeated key, a row with another number of
// fields, a value that is not a number or an unknown gas; unprintable bytes
// of the file show as \xNN in the message.
std::vector<RunInputs> parseCaseCsv(std::string_view text, const RunInputs& base);
// The same from a file; IoError when it cannot be read or holds more than
// caseFileLimit bytes (run/bounded_read.h).
std::vector<RunInputs> readCaseCsv(const std::string& path, const RunInputs& base);
