// The NetCDF result's writer: the file defined at the run's start, its
// records put block by block, its warnings, status and summary at the end.
#include "run/nc_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "duct/condotto.h"
#include "numeric/errors.h"
#include "numeric/translation.h"
#include "run/input_set.h"
#include "run/nc_file.h"
#include "run/nc_library.h"
#include "run/plenum.h"

#ifndef CONDOTTO_VERSION
#define CONDOTTO_VERSION "0.1"
#endif

namespace {

// A chunk of a field variable: about 64 KiB of floats along time, from 16
// to 1024 records.
int recordsPerChunk(int nMesh) { return std::clamp(16384 / std::max(nMesh, 1), 16, 1024); }

// The records a block holds: one chunk when the writer thread puts the
// blocks (the run hands each over as soon as it is full); eight on the
// computing thread, where every put holds the library's lock that all the
// runs of a sweep share: eight chunks a call spend less of it in the
// library's work per call (29 cases at -j 14: 0.81-1.02 s against
// 1.24-1.41 s with one chunk a block). The chunks in the file are the same.
int recordsPerBlock(int nMesh, bool writerThread) { return recordsPerChunk(nMesh) * (writerThread ? 1 : 8); }

// The time lines in the order of NcWriter::timeVar_.
enum TimeLine { timeLine, plenumPressureLine, plenumTemperatureLine, sensor1Line, sensor2Line, timeLineCount };

struct TimeLineInfo {
    const char* name;
    const char* units;
    const char* longName;
};
constexpr TimeLineInfo timeLines[timeLineCount] = {
    {"time", "s", "tempo"},
    {"plenum_pressure", "atm", "pressione nel plenum"},
    {"plenum_temperature", "K", "temperatura nel plenum"},
    {"sensor1_pressure", "atm", "pressione al primo sensore"},
    {"sensor2_pressure", "atm", "pressione al secondo sensore"},
};

// The kinds of warning as the file names them (flag_meanings of
// warning_kind, keys of the summary's warnings), in WarningKind order.
constexpr const char* warningTokens[warningKindCount] = {"step_too_long", "sonic_flow", "valve_inflow", "valve_outflow"};

// Raises the IoError of a failed call (status != NC_NOERR).
void check(int status, const std::string& path, const char* action) {
    if (status != NC_NOERR) throw IoError(ncFailureText(path, action, status));
}

void putText(int ncid, int var, const char* name, const std::string& text, const std::string& path) {
    check(ncLibrary().nc_put_att_text(ncid, var, name, text.size(), text.c_str()), path,
          coreText("file NetCDF", "scrivere").c_str());
}

void putInt(int ncid, int var, const char* name, int value, const std::string& path) {
    check(ncLibrary().nc_put_att_int(ncid, var, name, NC_INT, 1, &value), path,
          coreText("file NetCDF", "scrivere").c_str());
}

void putDouble(int ncid, int var, const char* name, double value, const std::string& path) {
    check(ncLibrary().nc_put_att_double(ncid, var, name, NC_DOUBLE, 1, &value), path,
          coreText("file NetCDF", "scrivere").c_str());
}

// A number of the summary: null for NaN (JSON has no NaN).
nlohmann::json number(double v) { return std::isfinite(v) ? nlohmann::json(v) : nlohmann::json(nullptr); }

// The run's summary as JSON: what RunSummary holds but its inputs (the file
// holds them as an input set).
std::string summaryJson(const RunSummary& s) {
    nlohmann::json j;
    j["records"] = s.records;
    j["meshes"] = s.meshes;
    nlohmann::json warnings;
    for (int k = 0; k < warningKindCount; ++k) warnings[warningTokens[k]] = s.warnings[static_cast<std::size_t>(k)];
    j["warnings"] = warnings;
    j["error"] = s.error;
    j["stopped"] = s.stopped;
    j["plenum_pressure_atm"] = number(s.plenumPressure);
    j["plenum_temperature_k"] = number(s.plenumTemperature);
    j["plenum_mass_kg"] = number(s.plenumMass);
    j["plenum_purity"] = number(s.plenumPurity);
    j["valve_mass_kg"] = number(s.valveMass);
    for (int i = 0; i < 2; ++i) {
        const SensorSummary& t = s.sensors[static_cast<std::size_t>(i)];
        nlohmann::json sensor;
        sensor["peak_atm"] = number(t.peak);
        sensor["peak_time_s"] = number(t.peakTime);
        sensor["minimum_atm"] = number(t.minimum);
        sensor["minimum_time_s"] = number(t.minimumTime);
        sensor["arrival_time_s"] = number(t.arrivalTime);
        sensor["cycle_peaks_atm"] = s.cyclePeaks[static_cast<std::size_t>(i)];
        j[i == 0 ? "sensor1" : "sensor2"] = sensor;
    }
    return j.dump(2);
}

// The global attributes that name the program, on the root and each group.
void putTitle(int id, const std::string& p) {
    putText(id, NC_GLOBAL, "Conventions", "CF-1.8", p);
    putText(id, NC_GLOBAL, "title", "condotto: onde di pressione in un condotto alimentato da un plenum", p);
    putText(id, NC_GLOBAL, "program", "condotto", p);
    putText(id, NC_GLOBAL, "version", CONDOTTO_VERSION, p);
    putText(id, NC_GLOBAL, "source", std::string("condotto ") + CONDOTTO_VERSION, p);
}

// What the variables of one duct's layout depend on.
struct Layout {
    int nMesh;
    int chunkRecords;     // records of a chunk along time
    double dx;            // [m]
    int sensorMesh1, sensorMesh2;  // the meshes whose left end the sensors read (0: not in this duct)
};

// Defines the dimensions and variables of one duct (in the root or a group
// id, in define mode): the time lines, the nine quantities, the warnings.
void defineLayout(int id, const std::string& p, const Layout& layout, bool compress, int timeVar[timeLineCount],
                  int fieldVar[quantityCount], int warningVar[3]) {
    const NcLibrary& nc = ncLibrary();
    const std::string writing = coreText("file NetCDF", "scrivere");
    const char* const w = writing.c_str();
    const int nMesh = layout.nMesh;
    const double dx = layout.dx;
    int timeDim, xDim, nvDim, warningDim;
    check(nc.nc_def_dim(id, "time", NC_UNLIMITED, &timeDim), p, w);
    check(nc.nc_def_dim(id, "x", static_cast<std::size_t>(nMesh), &xDim), p, w);
    check(nc.nc_def_dim(id, "nv", 2, &nvDim), p, w);
    check(nc.nc_def_dim(id, "warning", NC_UNLIMITED, &warningDim), p, w);

    // Coordinates: the mesh centres and their ends [m].
    int xVar, boundsVar;
    check(nc.nc_def_var(id, "x", NC_DOUBLE, 1, &xDim, &xVar), p, w);
    putText(id, xVar, "units", "m", p);
    putText(id, xVar, "long_name", "posizione del centro della mesh dalla valvola", p);
    putText(id, xVar, "axis", "X", p);
    putText(id, xVar, "bounds", "x_bounds", p);
    putDouble(id, xVar, "mesh_length", dx, p);  // dx [m], whence the history's mesh ends
    const int boundsDims[2] = {xDim, nvDim};
    check(nc.nc_def_var(id, "x_bounds", NC_DOUBLE, 2, boundsDims, &boundsVar), p, w);
    putText(id, boundsVar, "units", "m", p);
    putText(id, boundsVar, "long_name", "estremi della mesh", p);

    const std::size_t lineChunk = static_cast<std::size_t>(layout.chunkRecords);
    const std::size_t fieldChunk[2] = {lineChunk, static_cast<std::size_t>(nMesh)};
    // Each chunk is put whole, once (a block holds one or eight of them):
    // with a chunk cache of one chunk that a whole write evicts first
    // (preemption 1), each chunk goes to the file (compressed) at the next
    // put, on its way to the disk while the run goes on, not all at the close.
    const auto packed = [&](int var, std::size_t chunkBytes) {
        check(nc.nc_set_var_chunk_cache(id, var, chunkBytes, 1, 1.0f), p, w);
        if (!compress) return;
        check(nc.nc_def_var_deflate(id, var, 1, 1, 1), p, w);
    };
    for (int i = 0; i < timeLineCount; ++i) {
        const TimeLineInfo& t = timeLines[i];
        int& var = timeVar[i];
        check(nc.nc_def_var(id, t.name, NC_DOUBLE, 1, &timeDim, &var), p, w);
        check(nc.nc_def_var_chunking(id, var, NC_CHUNKED, &lineChunk), p, w);
        check(nc.nc_def_var_fill(id, var, NC_NOFILL, nullptr), p, w);
        packed(var, lineChunk * sizeof(double));
        putText(id, var, "units", t.units, p);
        putText(id, var, "long_name", t.longName, p);
    }
    putText(id, timeVar[timeLine], "standard_name", "time", p);
    putText(id, timeVar[timeLine], "axis", "T", p);
    // The meshes whose left end the sensors read, and where that is [m].
    const int sensorMeshes[2] = {layout.sensorMesh1, layout.sensorMesh2};
    for (int s = 0; s < 2; ++s) {
        putInt(id, timeVar[sensor1Line + s], "mesh", sensorMeshes[s], p);
        if (sensorMeshes[s] > 0) putDouble(id, timeVar[sensor1Line + s], "station", (sensorMeshes[s] - 1) * dx, p);
    }

    const int fieldDims[2] = {timeDim, xDim};
    for (int q = 0; q < quantityCount; ++q) {
        const NcQuantity& nq = ncQuantity(static_cast<Quantity>(q));
        int& var = fieldVar[q];
        check(nc.nc_def_var(id, nq.name, NC_FLOAT, 2, fieldDims, &var), p, w);
        check(nc.nc_def_var_chunking(id, var, NC_CHUNKED, fieldChunk), p, w);
        check(nc.nc_def_var_fill(id, var, NC_NOFILL, nullptr), p, w);
        packed(var, fieldChunk[0] * fieldChunk[1] * sizeof(float));
        putText(id, var, "units", nq.units, p);
        putText(id, var, "long_name", quantityInfo(static_cast<Quantity>(q)).name, p);
        putText(id, var, "coordinates", "time x", p);
    }

    const char* const warningNames[3] = {"warning_step", "warning_kind", "warning_mesh"};
    const std::size_t warningChunk = 1024;
    for (int i = 0; i < 3; ++i) {
        check(nc.nc_def_var(id, warningNames[i], i == 1 ? NC_BYTE : NC_INT, 1, &warningDim, &warningVar[i]), p, w);
        check(nc.nc_def_var_chunking(id, warningVar[i], NC_CHUNKED, &warningChunk), p, w);
    }
    putText(id, warningVar[0], "long_name", "passo dell'avviso", p);
    putText(id, warningVar[1], "long_name", "tipo di avviso", p);
    const signed char flags[warningKindCount] = {0, 1, 2, 3};
    check(nc.nc_put_att_schar(id, warningVar[1], "flag_values", NC_BYTE, warningKindCount, flags), p, w);
    std::string meanings;
    for (const char* token : warningTokens) meanings += (meanings.empty() ? "" : " ") + std::string(token);
    putText(id, warningVar[1], "flag_meanings", meanings, p);
    putText(id, warningVar[2], "long_name", "mesh dell'avviso (0: estremo della valvola)", p);
}

// Puts the mesh centres s_i + dx/2 and ends s_i, s_i + dx [m] of a layout.
void putPositions(int id, const std::string& p, int nMesh, double dx) {
    const NcLibrary& nc = ncLibrary();
    const std::string writing = coreText("file NetCDF", "scrivere");
    int xVar, boundsVar;
    check(nc.nc_inq_varid(id, "x", &xVar), p, writing.c_str());
    check(nc.nc_inq_varid(id, "x_bounds", &boundsVar), p, writing.c_str());
    std::vector<double> centre(static_cast<std::size_t>(nMesh)), ends(2 * static_cast<std::size_t>(nMesh));
    double s = 0.0;  // s_i, accumulated as the run places its meshes [m]
    for (std::size_t i = 0; i < centre.size(); ++i) {
        centre[i] = s + dx / 2.0;
        ends[2 * i] = s;
        ends[2 * i + 1] = s + dx;
        s += dx;
    }
    check(nc.nc_put_var_double(id, xVar, centre.data()), p, writing.c_str());
    check(nc.nc_put_var_double(id, boundsVar, ends.data()), p, writing.c_str());
}

} // namespace

// Records first..first+count-1: the time lines and the nine quantities,
// each quantity's records one after the other (record-major, as the file's
// (time, x) variables take them).
struct NcWriter::Block {
    int first = 0;
    int count = 0;
    std::array<std::vector<double>, timeLineCount> line;
    std::array<std::vector<float>, quantityCount> field;

    Block(int records, int nMesh) {
        for (std::vector<double>& v : line) v.resize(static_cast<std::size_t>(records));
        for (std::vector<float>& f : field) f.resize(static_cast<std::size_t>(records) * static_cast<std::size_t>(nMesh));
    }
};

// A duct of a system in its group "ducts/NAME": its variables and the
// block of its records being filled (put when full and at the end).
struct NcWriter::Group {
    int id = -1;
    int nMesh = 1;
    int handed = 0;  // records put into the file
    int timeVar[timeLineCount] = {};
    int fieldVar[quantityCount] = {};
    int warningVar[3] = {};
    Block block;

    Group(int records, int nMesh) : nMesh(nMesh), block(records, nMesh) {}
};

// The blocks handed over and the thread that puts them in order: the run
// hands over a full block and takes a spare one, waiting only when none is
// spare; idle() waits until every block handed over is put and raises the
// error of a put, if any (after which nothing more is put). A block handed
// over with finish > 0 is the last: the thread then finishes the file.
struct NcWriter::Thread {
    NcWriter& owner;
    std::vector<std::unique_ptr<Block>> spare;
    std::vector<std::unique_ptr<Block>> pending;  // a ring of spare.capacity() places
    std::size_t first = 0, waiting = 0;           // the ring's oldest block, blocks in it
    int finishRecords = 0;
    bool busy = false, quit = false;  // busy: a block (or the first job) being worked on
    std::exception_ptr error;
    std::mutex mutex;
    std::condition_variable changed;
    std::thread thread;

    // job: run on the thread before the first block (busy until done).
    // more: further spare blocks of records x nMesh, made (and their pages
    // touched) on a short-lived thread of their own while job runs, each
    // spare as soon as it is made: the run's thread neither waits for them
    // nor takes their page faults (about 2.5 ms a 4 MiB on a virtual machine).
    Thread(NcWriter& owner, std::vector<std::unique_ptr<Block>> spares, int more, int records, int nMesh,
           std::function<void()> job)
        : owner(owner), spare(std::move(spares)), busy(true) {
        pending.resize(spare.size() + static_cast<std::size_t>(std::max(more, 0)) + 1);
        spare.reserve(pending.size());
        thread = std::thread([this, more, records, nMesh, job = std::move(job)] {
            std::thread maker;
            if (more > 0) maker = std::thread([this, more, records, nMesh] { make(more, records, nMesh); });
            run(job, maker);
        });
    }
    ~Thread() {
        {
            const std::lock_guard lock(mutex);
            quit = true;
        }
        changed.notify_all();
        thread.join();
    }

    static constexpr std::size_t keptSpares = 3;

    // Makes count spare blocks. Memory refused only leaves fewer spares.
    void make(int count, int records, int nMesh) {
        for (int i = 0; i < count; ++i) {
            std::unique_ptr<Block> block;
            try {
                block = std::make_unique<Block>(records, nMesh);
            } catch (const std::bad_alloc&) {
                return;
            }
            {
                const std::lock_guard lock(mutex);
                if (quit) return;
                spare.push_back(std::move(block));
            }
            changed.notify_all();
        }
    }

    void run(const std::function<void()>& job, std::thread& maker) {
        std::exception_ptr failed;
        try {
            job();
        } catch (...) {
            failed = std::current_exception();
        }
        if (maker.joinable()) maker.join();
        std::unique_lock lock(mutex);
        error = failed;
        busy = false;
        changed.notify_all();
        for (;;) {
            changed.wait(lock, [this] { return waiting > 0 || quit; });
            if (waiting == 0) return;
            std::unique_ptr<Block> block = std::move(pending[first]);
            first = (first + 1) % pending.size();
            --waiting;
            const int finish = waiting == 0 ? finishRecords : 0;
            const bool put = !error;
            busy = true;
            lock.unlock();
            std::exception_ptr failure;
            try {
                if (put) owner.putBlock(*block);
                if (put && finish > 0) owner.finishFile(finish);
            } catch (...) {
                failure = std::current_exception();
            }
            // Once the thread keeps up, the run needs few spares: the others
            // are freed here, off the run's thread, and not all at its end.
            std::unique_ptr<Block> drop;
            lock.lock();
            if (failure && !error) error = failure;
            if (finish > 0) finishRecords = 0;
            if (spare.size() >= keptSpares) {
                drop = std::move(block);
            } else {
                spare.push_back(std::move(block));
            }
            busy = false;
            changed.notify_all();
            if (drop) {
                lock.unlock();
                drop.reset();
                lock.lock();
            }
        }
    }

    void idle() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return waiting == 0 && !busy; });
        if (error) std::rethrow_exception(error);
    }

    // Hands full over and gives back a spare block, waiting for one.
    std::unique_ptr<Block> post(std::unique_ptr<Block> full, int finish) {
        std::unique_ptr<Block> free;
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [this] { return !spare.empty() || error; });
            if (error) std::rethrow_exception(error);
            pending[(first + waiting) % pending.size()] = std::move(full);
            ++waiting;
            if (finish > 0) finishRecords = finish;
            free = std::move(spare.back());
            spare.pop_back();
        }
        changed.notify_all();
        return free;
    }
};

NcWriter::NcWriter(const std::string& path, NcWriteOptions options)
    : path_(path), options_(options), file_(path) {}

NcWriter::~NcWriter() {
    thread_.reset();
    closeLibraryFile();
}

void NcWriter::closeLibraryFile() noexcept {
    if (ncid_ < 0) return;
    const NcLibrary& nc = ncLibrary();  // loaded: the file is open
    const auto lock = ncLock();
    if (direct_) {
        nc.nc_abort(ncid_);
    } else {
        NC_memio image{};
        if (nc.nc_close_memio(ncid_, &image) == NC_NOERR) std::free(image.memory);
    }
    ncid_ = -1;
}

void NcWriter::onStart(const RunInputs& inputs, const Tcondotto& duct) {
    recorder_.onStart(inputs, duct);
    nMesh_ = std::max(duct.nMesh, 1);
    steps_ = stepCountOf(inputs);
    blockRecords_ = recordsPerBlock(nMesh_, options_.writerThread && options_.ductNames.empty());
    warnings_.clear();
    warnings_.reserve(4096);
    started_ = true;
    filling_ = std::make_unique<Block>(blockRecords_, nMesh_);
    if (!options_.ductNames.empty()) inputs_ = inputs;
    if (!options_.writerThread || !options_.ductNames.empty()) {
        defineFile(inputs, duct.dx);
        return;
    }
    // The thread first loads the NetCDF library (12-18 ms: it brings HDF5
    // and some thirty libraries with it) and creates and defines the file,
    // while the run computes; the spare blocks hold what the run computes
    // meanwhile, so that it does not wait: up to 16 MiB in all (the whole of
    // a default run, 15 MB), no more than the run's records need, at least 2.
    const double blockBytes = static_cast<double>(blockRecords_) * (nMesh_ * 4.0 * quantityCount + 40.0);
    const int runBlocks = (steps_ + blockRecords_ - 1) / std::max(blockRecords_, 1);
    const int spares = std::clamp(std::min(static_cast<int>(16.0 * (1 << 20) / blockBytes), runBlocks), 2, 256);
    std::vector<std::unique_ptr<Block>> blocks;
    for (int i = 0; i < 2; ++i) blocks.push_back(std::make_unique<Block>(blockRecords_, nMesh_));
    thread_ = std::make_unique<Thread>(*this, std::move(blocks), spares - 2, blockRecords_, nMesh_,
                                       [this, inputs, dx = duct.dx] { defineFile(inputs, dx); });
}

// Creates the file and defines what it holds; puts the mesh positions.
void NcWriter::defineFile(const RunInputs& inputs, double dx) {
    const NcLibrary& nc = ncLibrary();
    const std::string writing = coreText("file NetCDF", "scrivere");
    const char* const w = writing.c_str();
    const std::string& p = path_;

    const auto lock = ncLock();
    // The library writes the temporary file itself, under its own lock; a
    // device or a stream gets the file built in memory, written at the end.
    direct_ = !file_.inPlace();
    if (direct_) {
        file_.unlock();
        const int status = nc.nc_create(file_.writtenPath().c_str(), NC_NETCDF4 | NC_CLOBBER, &ncid_);
        if (status != NC_NOERR) {
            ncid_ = -1;
            file_.discard();
            throw IoError(ncFailureText(path_, coreText("file NetCDF", "creare").c_str(), status));
        }
    } else {
        // The image starts at 1 MiB and grows by as much.
        check(nc.nc_create_mem(path_.c_str(), NC_NETCDF4 | NC_CLOBBER, std::size_t{1} << 20, &ncid_), p,
              coreText("file NetCDF", "creare").c_str());
    }
    putTitle(ncid_, p);
    // The set holds the lift curve itself, so that the file is whole without
    // the curve's CSV; its name is kept beside.
    RunInputs set = inputs;
    set.model.valve.liftFile.clear();
    putText(ncid_, NC_GLOBAL, "inputs", inputSetJson(set), p);
    putText(ncid_, NC_GLOBAL, "lift_file", inputs.model.valve.liftFile, p);
    if (!options_.ductNames.empty()) {
        std::string names;
        for (const std::string& name : options_.ductNames) names += (names.empty() ? "" : "\n") + name;
        putText(ncid_, NC_GLOBAL, "ducts", names, p);
    }
    const int sensorMeshes[2] = {sensorMesh(inputs.x1, dx), sensorMesh(inputs.x2, dx)};
    defineLayout(ncid_, p, Layout{nMesh_, recordsPerChunk(nMesh_), dx, sensorMeshes[0], sensorMeshes[1]},
                 options_.compress, timeVar_, fieldVar_, warningVar_);
    check(nc.nc_enddef(ncid_), p, w);
    putPositions(ncid_, p, nMesh_, dx);
}

void NcWriter::onSystemStart(const SystemStepView& system) {
    if (options_.ductNames.empty() || !started_ || failed_ || thread_) return;
    const NcLibrary& nc = ncLibrary();
    const std::size_t n = std::min(options_.ductNames.size(), system.ducts.size());
    groups_.clear();
    groups_.reserve(n);
    try {
        const std::string writing = coreText("file NetCDF", "scrivere");
        const char* const w = writing.c_str();
        const std::string& p = path_;
        const auto lock = ncLock();
        int parent = -1;
        check(nc.nc_def_grp(ncid_, "ducts", &parent), p, w);
        for (std::size_t i = 0; i < n; ++i) {
            const Tcondotto& duct = *system.ducts[i];
            const std::string& name = options_.ductNames[i];
            const int nMesh = std::max(duct.nMesh, 1);
            Group& g = groups_.emplace_back(recordsPerBlock(nMesh, false), nMesh);
            check(nc.nc_def_grp(parent, name.c_str(), &g.id), p, w);
            putTitle(g.id, p);
            putText(g.id, NC_GLOBAL, "duct", name, p);
            // The sensors of the system that read a mesh of this duct.
            int sensorMeshes[2] = {0, 0};
            const std::vector<SensorInput>& sensors = inputs_.system.sensors;
            for (std::size_t s = 0; s < 2 && s < sensors.size(); ++s)
                if (sensors[s].duct == name) sensorMeshes[s] = sensorMesh(sensors[s].x, duct.dx);
            defineLayout(g.id, p, Layout{nMesh, recordsPerChunk(nMesh), duct.dx, sensorMeshes[0], sensorMeshes[1]},
                         options_.compress, g.timeVar, g.fieldVar, g.warningVar);
        }
        check(nc.nc_enddef(ncid_), p, w);
        for (std::size_t i = 0; i < n; ++i) putPositions(groups_[i].id, p, groups_[i].nMesh, system.ducts[i]->dx);
    } catch (...) {
        failed_ = true;
        throw;
    }
}

// Puts the records gathered in a group's block.
void NcWriter::putGroupBlock(Group& g) {
    const NcLibrary& nc = ncLibrary();
    Block& b = g.block;
    if (b.count == 0) return;
    const std::string writing = coreText("file NetCDF", "scrivere");
    const auto lock = ncLock();
    const std::size_t start[2] = {static_cast<std::size_t>(g.handed), 0};
    const std::size_t count[2] = {static_cast<std::size_t>(b.count), static_cast<std::size_t>(g.nMesh)};
    for (int i = 0; i < timeLineCount; ++i)
        check(nc.nc_put_vara_double(g.id, g.timeVar[i], start, count, b.line[static_cast<std::size_t>(i)].data()), path_,
              writing.c_str());
    for (int q = 0; q < quantityCount; ++q)
        check(nc.nc_put_vara_float(g.id, g.fieldVar[q], start, count, b.field[static_cast<std::size_t>(q)].data()), path_,
              writing.c_str());
    g.handed += b.count;
    b.count = 0;
}

void NcWriter::onStep(const StepView& view) {
    recorder_.onStep(view);
    if (!started_ || failed_) return;
    Block& b = *filling_;
    const auto r = static_cast<std::size_t>(b.count);
    b.line[timeLine][r] = view.time;
    b.line[plenumPressureLine][r] = view.plenum->pressure;
    b.line[plenumTemperatureLine][r] = view.plenum->temperature;
    b.line[sensor1Line][r] = view.sensor1;
    b.line[sensor2Line][r] = view.sensor2;
    std::array<float*, quantityCount> out;
    const std::size_t at = r * static_cast<std::size_t>(nMesh_);
    for (std::size_t q = 0; q < out.size(); ++q) out[q] = b.field[q].data() + at;
    stepQuantities(*view.duct, out);
    ++b.count;
    if (view.system && !groups_.empty()) {
        for (std::size_t i = 0; i < groups_.size(); ++i) {
            Group& g = groups_[i];
            Block& gb = g.block;
            const auto gr = static_cast<std::size_t>(gb.count);
            for (int l = 0; l < timeLineCount; ++l) gb.line[static_cast<std::size_t>(l)][gr] = b.line[static_cast<std::size_t>(l)][r];
            const std::size_t gat = gr * static_cast<std::size_t>(g.nMesh);
            for (std::size_t q = 0; q < out.size(); ++q) out[q] = gb.field[q].data() + gat;
            stepQuantities(*view.system->ducts[i], out);
            ++gb.count;
            if (gb.count == static_cast<int>(gb.line[0].size())) {
                try {
                    putGroupBlock(g);
                } catch (...) {
                    failed_ = true;
                    throw;
                }
            }
        }
    }
    // After the run's last step the writer thread finishes the file while
    // the run closes its text file: the two syncs overlap. (The file then
    // holds every step, whatever ends the run afterwards.)
    const bool last = thread_ && view.step == steps_;
    if (b.count == blockRecords_ || last) handOver(last);
    if (last) finishing_ = true;
}

// Puts the block being filled (on the thread, or here) and starts the next;
// with finish, the thread then finishes the file.
void NcWriter::handOver(bool finish) {
    const int count = filling_->count;
    if (count == 0) return;
    try {
        if (thread_) filling_ = thread_->post(std::move(filling_), finish ? handed_ + count : 0);
        else putBlock(*filling_);
    } catch (...) {
        failed_ = true;
        throw;
    }
    handed_ += count;
    filling_->first = handed_;
    filling_->count = 0;
}

void NcWriter::putBlock(const Block& b) {
    const NcLibrary& nc = ncLibrary();
    const std::string writing = coreText("file NetCDF", "scrivere");
    const auto lock = ncLock();
    const std::size_t start[2] = {static_cast<std::size_t>(b.first), 0};
    const std::size_t count[2] = {static_cast<std::size_t>(b.count), static_cast<std::size_t>(nMesh_)};
    for (int i = 0; i < timeLineCount; ++i)
        check(nc.nc_put_vara_double(ncid_, timeVar_[i], start, count, b.line[static_cast<std::size_t>(i)].data()), path_,
              writing.c_str());
    for (int q = 0; q < quantityCount; ++q)
        check(nc.nc_put_vara_float(ncid_, fieldVar_[q], start, count, b.field[static_cast<std::size_t>(q)].data()), path_,
              writing.c_str());
    // The bytes put so far on their way to the disk, so that the sync at
    // the end has little left to wait for.
    if (direct_) file_.startWriteback(0, std::size_t{1} << 62);
}

void NcWriter::onWarning(int step, WarningKind kind, int mesh) {
    recorder_.onWarning(step, kind, mesh);
    warnings_.push_back({step, kind, mesh});
}

void NcWriter::onError(int step, const std::string& message) {
    if (finishing_) {
        // The file holds every step already (finished on the thread).
        try {
            thread_->idle();
        } catch (...) {
        }
        return;
    }
    error_ = message;
    errorStep_ = step;
    recorder_.summary.error = message;
}

void NcWriter::putWarnings() {
    const NcLibrary& nc = ncLibrary();
    const std::size_t n = warnings_.size();
    if (n == 0) return;
    std::vector<int> steps(n), meshes(n);
    std::vector<signed char> kinds(n);
    for (std::size_t i = 0; i < n; ++i) {
        steps[i] = warnings_[i].step;
        kinds[i] = static_cast<signed char>(warnings_[i].kind);
        meshes[i] = warnings_[i].mesh;
    }
    const std::string writing = coreText("file NetCDF", "scrivere");
    const std::size_t start = 0;
    // A system's warnings are the run's: every group holds them all (the
    // mesh is numbered within the duct of the warning).
    const auto put = [&](int id, const int* var) {
        check(nc.nc_put_vara_int(id, var[0], &start, &n, steps.data()), path_, writing.c_str());
        check(nc.nc_put_vara_schar(id, var[1], &start, &n, kinds.data()), path_, writing.c_str());
        check(nc.nc_put_vara_int(id, var[2], &start, &n, meshes.data()), path_, writing.c_str());
    };
    put(ncid_, warningVar_);
    for (const Group& g : groups_) put(g.id, g.warningVar);
}

void NcWriter::putStatus(int records) {
    const int g = NC_GLOBAL;
    const char* status = !error_.empty() ? "failed" : records < steps_ ? "stopped" : "completed";
    recorder_.summary.stopped = error_.empty() && records < steps_;
    putText(ncid_, g, "status", status, path_);
    putInt(ncid_, g, "records", records, path_);
    if (!error_.empty()) {
        putText(ncid_, g, "error", error_, path_);
        putInt(ncid_, g, "error_step", errorStep_, path_);
    }
    putText(ncid_, g, "summary", summaryJson(recorder_.summary), path_);
    for (const Group& d : groups_) {
        putText(d.id, g, "status", status, path_);
        putInt(d.id, g, "records", records, path_);
        if (!error_.empty()) {
            putText(d.id, g, "error", error_, path_);
            putInt(d.id, g, "error_step", errorStep_, path_);
        }
    }
}

// The length of an HDF5 file image: its superblock's end-of-file address
// (little-endian, of the superblock's offset size) past its base address.
// The library's image in memory is as long as its last allocation, which
// may reach past that end; the whole image when the superblock is not one
// of the versions 0 to 3.
namespace {

std::size_t hdf5Length(const unsigned char* image, std::size_t size) {
    if (size < 48 || std::memcmp(image, "\x89HDF\r\n\x1a\n", 8) != 0) return size;
    const int version = image[8];
    const auto address = [&](std::size_t at, int bytes) {
        std::uint64_t v = 0;
        for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | image[at + static_cast<std::size_t>(i)];
        return v;
    };
    std::uint64_t base = 0, end = 0;
    if (version == 0 || version == 1) {
        const int offsets = image[13];
        if (offsets != 8 && offsets != 4) return size;
        const std::size_t first = version == 0 ? 24 : 28;  // after the fixed fields
        base = address(first, offsets);
        end = address(first + 2 * static_cast<std::size_t>(offsets), offsets);
    } else if (version == 2 || version == 3) {
        const int offsets = image[9];
        if (offsets != 8 && offsets != 4) return size;
        base = address(12, offsets);
        end = address(12 + 2 * static_cast<std::size_t>(offsets), offsets);
    } else {
        return size;
    }
    const std::uint64_t length = base + end;
    return length > 0 && length <= size ? static_cast<std::size_t>(length) : size;
}

} // namespace

// Closes the library's file and renames it over the result (direct), or
// writes the library's image as the file's bytes.
void NcWriter::writeOut() {
    const NcLibrary& nc = ncLibrary();
    if (direct_) {
        {
            const auto lock = ncLock();
            const int status = nc.nc_close(ncid_);
            ncid_ = -1;
            if (status != NC_NOERR) {
                file_.discard();
                throw IoError(ncFailureText(path_, coreText("file NetCDF", "chiudere").c_str(), status));
            }
        }
        file_.relock();
        file_.commit(options_.syncFolder);
        return;
    }
    NC_memio image{};
    {
        const auto lock = ncLock();
        const int status = nc.nc_close_memio(ncid_, &image);
        ncid_ = -1;
        check(status, path_, coreText("file NetCDF", "chiudere").c_str());
    }
    const std::unique_ptr<void, void (*)(void*)> owned(image.memory, std::free);
    const auto* const bytes = static_cast<const unsigned char*>(image.memory);
    file_.write(static_cast<const char*>(image.memory), hdf5Length(bytes, image.size));
    file_.commit(options_.syncFolder);
}

void NcWriter::finishFile(int records) {
    try {
        const auto lock = ncLock();
        putWarnings();
        putStatus(records);
    } catch (...) {
        closeLibraryFile();
        file_.discard();
        throw;
    }
    writeOut();
}

void NcWriter::onEnd(int records) {
    if (finishing_) {
        finishing_ = false;
        std::exception_ptr failure;
        try {
            thread_->idle();
        } catch (...) {
            failure = std::current_exception();
        }
        thread_.reset();
        recorder_.onEnd(records);
        if (failure) std::rethrow_exception(failure);
        return;
    }
    recorder_.onEnd(records);
    if (!started_) return;  // not started, or ended already
    started_ = false;
    try {
        if (!failed_) handOver();
        if (!failed_)
            for (Group& g : groups_) putGroupBlock(g);
        if (thread_) thread_->idle();
    } catch (...) {
        failed_ = true;
    }
    thread_.reset();
    if (failed_ || records <= 0) {
        // Nothing complete to keep (or a put that failed, whose error ended
        // the run): the previous file stays.
        closeLibraryFile();
        file_.discard();
        return;
    }
    finishFile(records);
}
