// The result file's name and its input set's.
#include "run/result_file_name.h"

#include <filesystem>

#include "numeric/errors.h"
#include "numeric/translation.h"
#include "run/stream_path.h"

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

std::optional<ResultFormat> resultFormatByName(std::string_view name) {
    if (name == "cnd") return ResultFormat::cnd;
    if (name == "nc") return ResultFormat::nc;
    if (name == "entrambi") return ResultFormat::both;
    return std::nullopt;
}

std::string ncFileFor(const std::string& resultFile, ResultFormat format) {
    if (resultFile.empty() || format == ResultFormat::cnd) return {};
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(resultFile, ec);
    const bool device = isProcessStream(resultFile) ||
                        (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
                         !std::filesystem::is_directory(status));
    if (device) return format == ResultFormat::nc ? resultFile : std::string();
    return std::filesystem::path(resultFile).replace_extension(".nc").string();
}

void checkResultFormat(const std::string& resultFile, ResultFormat format) {
    if (format != ResultFormat::both || std::filesystem::path(resultFile).extension() != ".nc") return;
    throw InputError(fillText(coreText("ingressi", "il file dei risultati \"%1\" non può avere l'estensione .nc, "
                                                   "che è quella del file completo scritto accanto (per esempio "
                                                   "condotto.cnd)."),
                              {resultFile}),
                     "file");
}
