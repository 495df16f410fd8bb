// The NetCDF library (and HDF5 beneath it), loaded into the process only
// when a NetCDF file is first read or written. Linked at start-up it would
// bring some thirty shared objects with it (HDF5, curl, TLS, Kerberos, LDAP)
// and about 18 ms of dynamic loading to every run of every tool, .nc or
// not; loaded here, a run that writes only the text file never pays it, and
// a run with the writer thread pays it on that thread, while it computes.
//
// ncLibrary() returns the table of the library's functions, each under its
// own name: ncLibrary().nc_create(...) is nc_create(...). Every call still
// goes under ncLock() (run/nc_file.h): the library is not thread-safe.
#pragma once

#include <hdf5.h>
#include <netcdf.h>
#include <netcdf_mem.h>

// The functions the result file's writer and reader call.
#define CONDOTTO_NC_FUNCTIONS(X)                                                                                     \
    X(nc_abort) X(nc_close) X(nc_close_memio) X(nc_create) X(nc_create_mem) X(nc_def_dim) X(nc_def_grp) X(nc_def_var) \
    X(nc_def_var_chunking) X(nc_def_var_deflate) X(nc_def_var_fill) X(nc_enddef) X(nc_get_att_double)                \
    X(nc_get_att_int) X(nc_get_att_text) X(nc_get_vara_double) X(nc_get_vara_float) X(nc_get_vara_int)               \
    X(nc_get_vara_schar) X(nc_inq_att) X(nc_inq_dimid) X(nc_inq_dimlen) X(nc_inq_grp_ncid) X(nc_inq_vardimid)          \
    X(nc_inq_varid) X(nc_inq_varndims) X(nc_inq_vartype) X(nc_open) X(nc_open_mem) X(nc_put_att_double)              \
    X(nc_put_att_int) X(nc_put_att_schar) X(nc_put_att_text) X(nc_put_var_double) X(nc_put_vara_double)              \
    X(nc_put_vara_float) X(nc_put_vara_int) X(nc_put_vara_schar) X(nc_set_var_chunk_cache) X(nc_strerror)           \
    X(H5Eset_auto2)

struct NcLibrary {
#define CONDOTTO_NC_MEMBER(name) decltype(&::name) name = nullptr;
    CONDOTTO_NC_FUNCTIONS(CONDOTTO_NC_MEMBER)
#undef CONDOTTO_NC_MEMBER
};

// The library, loaded on the first call (by whichever thread calls first;
// the others wait for it). IoError when it cannot be loaded or lacks one of
// the functions; the next call tries again.
const NcLibrary& ncLibrary();

// Whether the library has been loaded into this process.
bool ncLibraryLoaded();
