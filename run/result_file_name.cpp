// The result file's name and its input set's.
#include "run/result_file_name.h"

#include <filesystem>

#include "numeric/errors.h"
#include "numeric/translation.h"

std::string inputSetBeside(const std::string& resultFile) {
    return std::filesystem::path(resultFile).replace_extension(".json").string();
}

void checkResultFileName(const std::string& resultFile) {
    if (std::filesystem::path(resultFile).extension() != ".json") return;
    throw InputError(fillText(coreText("ingressi", "il file dei risultati \"%1\" non può avere l'estensione .json, "
                                                   "che è quella del file degli ingressi scritto accanto (per "
                                                   "esempio condotto.cnd)."),
                              {resultFile}),
                     "file");
}
