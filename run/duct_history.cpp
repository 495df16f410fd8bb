// One duct of a system's results, by its name.
#include "run/duct_history.h"

#include "numeric/errors.h"
#include "numeric/translation.h"
#include "run/input_set.h"
#include "run/nc_file.h"
#include "run/nc_reader.h"
#include "run/result_file_name.h"
#include "run/system_run.h"

RunHistory readDuctHistory(const std::string& path, const std::string& duct) {
    if (duct.empty()) return readHistory(path);
    if (looksLikeNetcdf(path)) return readNcHistory(path, nullptr, duct);
    // The text files: the system is described by the input set beside the
    // first duct's file.
    SystemInput system;
    try {
        system = readInputSet(inputSetBeside(path)).system;
    } catch (const CondottoError&) {
    }
    std::string names;
    for (const DuctInput& d : system.ducts) names += (names.empty() ? "" : ", ") + d.name;
    if (!system.given())
        throw InputError(fillText(coreText("file dei risultati",
                                           "Il file \"%1\" è di un solo condotto: non contiene il condotto \"%2\"."),
                                  {path, duct}),
                         "condotto");
    const std::vector<std::string> files = systemResultFiles(path, system);
    for (std::size_t i = 0; i < system.ducts.size(); ++i)
        if (system.ducts[i].name == duct) {
            if (files[i].empty())
                throw IoError(fillText(coreText("file dei risultati", "Il condotto \"%1\" di \"%2\" non ha un file dei risultati."),
                                       {duct, path}));
            return readHistory(files[i]);
        }
    throw InputError(fillText(coreText("file dei risultati", "Il file \"%1\" non contiene il condotto \"%2\"; i condotti sono: %3."),
                              {path, duct, names}),
                     "condotto");
}
