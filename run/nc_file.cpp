// The names, units and lock shared by the NetCDF result's writer and reader.
#include "run/nc_file.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "numeric/errors.h"
#include "numeric/system_reason.h"
#include "numeric/translation.h"
#include "run/nc_library.h"

namespace {

constexpr NcQuantity ncQuantities[quantityCount] = {
    {"p_left", "atm"},       {"p_right", "atm"}, {"pressure", "atm"}, {"temperature", "K"},  {"velocity", "m s-1"},
    {"mach", "1"},           {"purity", "1"},    {"density", "kg m-3"}, {"wave_travel", "mm"},
};

} // namespace

const NcQuantity& ncQuantity(Quantity q) {
    const int i = static_cast<int>(q);
    if (i < 0 || i >= quantityCount) raiseRange(i, 0, quantityCount - 1);
    return ncQuantities[i];
}

bool looksLikeNetcdf(const std::string& path) {
    // Only a regular file is looked into: the first bytes of a pipe would be
    // taken from the reader of the text file.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    unsigned char head[8] = {};
    const std::size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    // HDF5's signature: \211 H D F \r \n \032 \n; classic NetCDF: C D F \001|\002|\005.
    static const unsigned char hdf5[8] = {0x89, 'H', 'D', 'F', '\r', '\n', 0x1a, '\n'};
    if (n == 8 && std::memcmp(head, hdf5, 8) == 0) return true;
    return n >= 4 && head[0] == 'C' && head[1] == 'D' && head[2] == 'F' && (head[3] == 1 || head[3] == 2 || head[3] == 5);
}

std::mutex& ncLibraryMutex() {
    static std::mutex mutex;
    return mutex;
}

std::unique_lock<std::mutex> ncLock() {
    const NcLibrary& library = ncLibrary();  // loaded before the lock is taken
    std::unique_lock lock(ncLibraryMutex());
    thread_local bool quiet = false;
    if (!quiet) {
        library.H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
        quiet = true;
    }
    return lock;
}

std::string ncFailureText(const std::string& path, const char* action, int status) {
    std::string reason;
    if (status > 0) {
        reason = systemReason(status);  // the library passes the system's errno on
    } else if (status == NC_ENOMEM) {
        reason = coreText("file NetCDF", "memoria insufficiente");
    } else if (status == NC_ENOTNC || status == NC_EHDFERR || status == NC_ENOTNC3 ||
               status == NC_EINVAL || status == NC_ENOTBUILT) {
        reason = coreText("file NetCDF", "non è un file NetCDF leggibile (danneggiato o troncato)");
    } else {
        reason = fillText(coreText("file NetCDF", "errore %1 della libreria NetCDF (%2)"),
                          {std::to_string(status), ncLibrary().nc_strerror(status)});
    }
    return fillText(coreText("file NetCDF", "Impossibile %1 il file NetCDF \"%2\": %3."), {action, path, reason});
}
