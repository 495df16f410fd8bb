// The name of a result file and of the input set written beside it: r.json
// for r.cnd, under the result file's name with the extension .json. Every
// front end that writes a result file writes its inputs there, so a result
// file named *.json would be replaced by its own inputs once the run ends.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The input set beside resultFile: its name with the extension .json.
std::string inputSetBeside(const std::string& resultFile);

// InputError (key "file") when resultFile would be replaced by the input
// set beside it, that is when its extension is .json. The message has no
// option in it: each front end puts its own before it (--file, file=).
void checkResultFileName(const std::string& resultFile);

// Which result files a run writes: the text file, the full NetCDF file
// beside it (the same name with the extension .nc), or both.
enum class ResultFormat { cnd, nc, both };
// "cnd", "nc", "entrambi" as the options name them; nothing for another text.
std::optional<ResultFormat> resultFormatByName(std::string_view name);

// The full result file of resultFile: its name with the extension .nc. A
// result file that names a device or a stream of this process (/dev/null,
// /dev/stdout) has no file beside it: with both formats no .nc is written
// (empty), with the NetCDF file alone it goes to that path itself. Empty
// for the text file alone and for an empty resultFile.
std::string ncFileFor(const std::string& resultFile, ResultFormat format);

// InputError (key "file") when both files are written and resultFile would
// be replaced by the .nc beside it (its extension is .nc).
void checkResultFormat(const std::string& resultFile, ResultFormat format);
