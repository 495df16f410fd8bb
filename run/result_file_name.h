// The name of a result file and of the input set written beside it: r.json
// for r.cnd, under the result file's name with the extension .json. Every
// front end that writes a result file writes its inputs there, so a result
// file named *.json would be replaced by its own inputs once the run ends.
#pragma once

#include <string>

// The input set beside resultFile: its name with the extension .json.
std::string inputSetBeside(const std::string& resultFile);

// InputError (key "file") when resultFile would be replaced by the input
// set beside it, that is when its extension is .json. The message has no
// option in it: each front end puts its own before it (--file, file=).
void checkResultFileName(const std::string& resultFile);
