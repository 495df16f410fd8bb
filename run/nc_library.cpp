// Loads the NetCDF library with dlopen and looks its functions up with dlsym
// (HDF5's among them: dlsym on a library's handle also searches the
// libraries it depends on, in their load order).
#include "run/nc_library.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>
#include <string>
#include <type_traits>

#include "numeric/errors.h"
#include "numeric/translation.h"

#ifndef CONDOTTO_NETCDF_SONAME
#define CONDOTTO_NETCDF_SONAME "libnetcdf.so"
#endif

namespace {

std::mutex loading;
NcLibrary table;
std::atomic<bool> loaded{false};  // set once, under loading, after table

[[noreturn]] void refuse(const std::string& reason) {
    throw IoError(fillText(coreText("file NetCDF", "Impossibile caricare la libreria NetCDF (%1): %2."),
                           {CONDOTTO_NETCDF_SONAME, reason}));
}

NcLibrary load() {
    // RTLD_LAZY: the functions of the libraries beneath it are bound at
    // their first call, as for a program linked with them (about 2 ms of
    // the 12-18 ms load saved); the ones looked up below are checked here.
    // RTLD_LOCAL: its symbols stay out of the process's global scope. The
    // handle is kept for the whole process (the library is never unloaded).
    void* handle = ::dlopen(CONDOTTO_NETCDF_SONAME, RTLD_LAZY | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = ::dlerror();
        refuse(why != nullptr ? why : "dlopen");
    }
    NcLibrary functions;
    const auto find = [handle](auto& slot, const char* name) {
        ::dlerror();
        void* address = ::dlsym(handle, name);
        if (address == nullptr) {
            const char* why = ::dlerror();
            refuse(why != nullptr ? why : name);
        }
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(address);
    };
#define CONDOTTO_NC_FIND(name) find(functions.name, #name);
    CONDOTTO_NC_FUNCTIONS(CONDOTTO_NC_FIND)
#undef CONDOTTO_NC_FIND
    return functions;
}

} // namespace

const NcLibrary& ncLibrary() {
    if (!loaded.load(std::memory_order_acquire)) {
        const std::lock_guard guard(loading);
        if (!loaded.load(std::memory_order_relaxed)) {
            table = load();
            loaded.store(true, std::memory_order_release);
        }
    }
    return table;
}

bool ncLibraryLoaded() { return loaded.load(std::memory_order_acquire); }
