// The NetCDF result file: a run's file read back is the run's own history,
// value for value (written on the computing thread, on the writer thread,
// compressed); a failed run's file holds its complete records, its error and
// the step; a stopped run's says so; a file that is not a readable result
// is refused with a message naming it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "numeric/errors.h"
#include "run/nc_file.h"
#include "run/nc_library.h"
#include "run/nc_reader.h"
#include "run/result_file_name.h"
#include "run/run_history.h"
#include "run/run_simulation.h"
#include "tests/support/fixtures.h"

namespace {

// Bit for bit: a float that round-trips through the file keeps its bits.
template <class T>
bool sameBits(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

void expectSameHistory(const RunHistory& run, const RunHistory& read) {
    EXPECT_EQ(read.nMesh, run.nMesh);
    EXPECT_EQ(read.dx, run.dx);
    EXPECT_EQ(read.steps, run.steps);
    EXPECT_FALSE(read.truncated);
    EXPECT_EQ(read.sensorMesh1, run.sensorMesh1);
    EXPECT_EQ(read.sensorMesh2, run.sensorMesh2);
    EXPECT_TRUE(sameBits(read.time, run.time));
    EXPECT_TRUE(sameBits(read.plenumPressure, run.plenumPressure));
    EXPECT_TRUE(sameBits(read.plenumTemperature, run.plenumTemperature));
    EXPECT_TRUE(sameBits(read.sensor1, run.sensor1));
    EXPECT_TRUE(sameBits(read.sensor2, run.sensor2));
    EXPECT_TRUE(sameBits(read.left, run.left));
    EXPECT_TRUE(sameBits(read.right, run.right));
    for (int q = 0; q < quantityCount; ++q) {
        SCOPED_TRACE(quantityInfo(static_cast<Quantity>(q)).key);
        ASSERT_TRUE(read.has(static_cast<Quantity>(q)));
        EXPECT_TRUE(sameBits(read.field[static_cast<std::size_t>(q)], run.field[static_cast<std::size_t>(q)]));
    }
    ASSERT_EQ(read.warnings.size(), run.warnings.size());
    for (std::size_t i = 0; i < run.warnings.size(); ++i) {
        EXPECT_EQ(read.warnings[i].step, run.warnings[i].step);
        EXPECT_EQ(read.warnings[i].kind, run.warnings[i].kind);
        EXPECT_EQ(read.warnings[i].mesh, run.warnings[i].mesh);
    }
    RunInputs inputs = read.inputs;
    inputs.resultFile = run.inputs.resultFile;
    EXPECT_TRUE(inputs == run.inputs) << "the inputs read back differ";
}

// A short run with model inputs away from the defaults (a stepped duct,
// friction, a table of discharge coefficients), so that the file's input set
// carries more than the six inputs; its valve iteration warns once.
RunInputs shortRun(const std::string& cnd) {
    RunInputs in{.gasFlag = 1, .volume = 0.0005, .diameter = 0.02, .length = 0.3, .pressure = 1.5, .x1 = 0.03,
                 .x2 = 0.27, .resultFile = cnd};
    in.model.shape = {{0.0, 0.02}, {0.15, 0.02}, {0.15, 0.025}, {0.3, 0.025}};
    in.model.cdInTable = {{0.0, 0.6}, {1.0, 0.8}};
    in.model.cdIn = 0.0;
    return in;
}

// The library (and HDF5 beneath it) comes into the process with the first
// .nc, not before: a run writing only the text file leaves it out. In a
// child process, so that no other test has loaded it already.
TEST(NcFile, TheLibraryIsLoadedWithTheFirstNcOnly) {
    fixtures::TempDir dir;
    RunInputs inputs;
    inputs.model.steps = 20;
    inputs.resultFile = dir.file("a.cnd");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int code = 0;
        try {
            runSimulation(inputs);
            if (ncLibraryLoaded()) code = 1;
            runSimulation(inputs, RunOptions{.ncFile = dir.file("a.nc")});
            if (!ncLibraryLoaded() || readHistory(dir.file("a.nc")).steps != 20) code = 2;
        } catch (...) {
            code = 3;
        }
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: loaded by a text-only run, 2: not loaded or not read back, 3: an error";
}

TEST(NcFile, ReadBackIsTheRunsHistory) {
    struct Case {
        const char* what;
        bool writerThread, compress;
    };
    const Case cases[] = {
        {"computing thread", false, false},
        {"writer thread", true, false},
        {"writer thread, compressed", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fixtures::TempDir dir;
        const std::string nc = dir.file("r.nc");
        const RunInputs in = shortRun(dir.file("r.cnd"));
        RunHistory history;
        HistoryRecorder recorder(history);
        RunObserver* const observers[] = {&recorder};
        ASSERT_TRUE(runSimulation(in, RunOptions{.observers = observers, .writerThread = c.writerThread, .ncFile = nc,
                                                 .compressNc = c.compress}));
        ASSERT_FALSE(history.warnings.empty());
        NcRunStatus status;
        const RunHistory read = readNcHistory(nc, &status);
        expectSameHistory(history, read);
        EXPECT_EQ(status.status, "completed");
        EXPECT_EQ(status.error, "");
        EXPECT_EQ(status.program, "condotto");
        // readHistory tells the two files apart by their first bytes.
        EXPECT_EQ(readHistory(nc).steps, history.steps);
        EXPECT_EQ(readHistory(dir.file("r.cnd")).steps, history.steps);
        EXPECT_FALSE(readHistory(dir.file("r.cnd")).has(Quantity::temperature));
        // Nothing else is left in the folder: no temporary file.
        int files = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path)) ++files;
        EXPECT_EQ(files, 2);
    }
}

// A default duct (166 meshes: chunks of 98 records) on the computing thread,
// whose blocks hold eight chunks: two full blocks and a part of one, the
// chunks in the file the writer thread's.
TEST(NcFile, BlocksOfSeveralChunksReadBack) {
    fixtures::TempDir dir;
    RunInputs in;
    in.resultFile = dir.file("r.cnd");
    in.model.steps = 1800;
    RunHistory history;
    HistoryRecorder recorder(history);
    RunObserver* const observers[] = {&recorder};
    ASSERT_TRUE(runSimulation(in, RunOptions{.observers = observers, .writerThread = false, .ncFile = dir.file("r.nc")}));
    ASSERT_EQ(history.nMesh, 166);
    expectSameHistory(history, readNcHistory(dir.file("r.nc")));
}

TEST(NcFile, CompressionShrinksTheFile) {
    fixtures::TempDir dir;
    RunInputs in;
    in.resultFile.clear();
    in.length = 1.0;
    in.x2 = 0.9;
    runSimulation(in, RunOptions{.ncFile = dir.file("plain.nc")});
    runSimulation(in, RunOptions{.ncFile = dir.file("packed.nc"), .compressNc = true});
    const auto plain = std::filesystem::file_size(dir.file("plain.nc"));
    const auto packed = std::filesystem::file_size(dir.file("packed.nc"));
    EXPECT_LT(packed * 3, plain * 2) << plain << " B plain, " << packed << " B compressed";
}

// 40 atm in the default duct ends in an invalid operation at step 85: the
// file holds the 84 complete records, the error as raised and its step.
TEST(NcFile, FailedRunKeepsItsRecordsErrorAndStep) {
    for (const bool writerThread : {false, true}) {
        SCOPED_TRACE(writerThread ? "writer thread" : "computing thread");
        fixtures::TempDir dir;
        const std::string nc = dir.file("f.nc");
        RunInputs in;
        in.pressure = 40.0;
        in.resultFile = dir.file("f.cnd");
        RunHistory history;
        HistoryRecorder recorder(history);
        RunObserver* const observers[] = {&recorder};
        std::string error;
        try {
            runSimulation(in, RunOptions{.observers = observers, .writerThread = writerThread, .ncFile = nc});
        } catch (const FloatError& e) {
            error = e.what();
        }
        ASSERT_NE(error, "");
        NcRunStatus status;
        const RunHistory read = readNcHistory(nc, &status);
        EXPECT_EQ(status.status, "failed");
        EXPECT_EQ(status.error, error);
        EXPECT_EQ(status.errorStep, 85);
        EXPECT_EQ(read.steps, 84);
        EXPECT_NE(status.summaryJson.find("\"records\": 84"), std::string::npos) << status.summaryJson;
        expectSameHistory(history, read);
        EXPECT_GT(read.warnings.size(), 200u);
    }
}

TEST(NcFile, StoppedRunSaysSo) {
    fixtures::TempDir dir;
    RunInputs in;
    in.resultFile.clear();
    std::atomic<bool> stop = true;  // stops after the first step
    EXPECT_FALSE(runSimulation(in, RunOptions{.stopRequest = &stop, .ncFile = dir.file("s.nc")}));
    NcRunStatus status;
    EXPECT_EQ(readNcHistory(dir.file("s.nc"), &status).steps, 1);
    EXPECT_EQ(status.status, "stopped");
}

// Reading on a thread of its own (the window's, a sweep's) prints nothing:
// neither for the attributes the library looks for and does not find, nor
// for a file it refuses.
TEST(NcFile, ReadingOnAnotherThreadPrintsNothing) {
    fixtures::TempDir dir;
    const std::string good = dir.file("good.nc"), bad = dir.file("bad.nc");
    runSimulation(shortRun(""), RunOptions{.ncFile = good});
    {
        std::ifstream in(good, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        std::ofstream(bad, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    }
    std::fflush(stderr);
    const int saved = dup(2);
    const std::string log = dir.file("stderr.txt");
    const int to = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(to, 0);
    dup2(to, 2);
    close(to);
    bool refused = false;
    std::thread([&] {
        readHistory(good);
        try {
            readHistory(bad);
        } catch (const IoError&) {
            refused = true;
        }
    }).join();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    EXPECT_TRUE(refused);
    EXPECT_EQ(std::filesystem::file_size(log), 0u);
}

// The full result file goes beside the text file, except beside a device or
// a stream of this process, where it goes in place when it is the one file.
TEST(NcFile, ItsNameBesideTheTextFile) {
    struct Case {
        const char* resultFile;
        ResultFormat format;
        const char* nc;
    };
    const Case cases[] = {
        {"dir/r.cnd", ResultFormat::both, "dir/r.nc"},  {"r", ResultFormat::nc, "r.nc"},
        {"r.cnd", ResultFormat::cnd, ""},               {"", ResultFormat::both, ""},
        {"/dev/null", ResultFormat::both, ""},          {"/dev/null", ResultFormat::nc, "/dev/null"},
        {"/dev/stdout", ResultFormat::both, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resultFile);
        EXPECT_EQ(ncFileFor(c.resultFile, c.format), c.nc);
    }
    // A device is written in place, from the file built in memory.
    RunInputs in = shortRun("");
    EXPECT_TRUE(runSimulation(in, RunOptions{.writerThread = true, .ncFile = "/dev/null"}));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

// A refused file: the message names it; the previous file of a run that
// completed no record stays.
TEST(NcFile, RefusesWhatIsNotAReadableResult) {
    fixtures::TempDir dir;
    RunInputs in = shortRun("");
    const std::string good = dir.file("good.nc");
    runSimulation(in, RunOptions{.ncFile = good});
    std::string bytes;
    {
        std::ifstream f(good, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(f), {});
    }
    const auto write = [&](const char* name, const std::string& content) {
        std::ofstream(dir.file(name), std::ios::binary) << content;
        return dir.file(name);
    };
    std::string flipped = bytes;
    for (std::size_t i = bytes.size() / 3; i < bytes.size() / 3 + 4096 && i < bytes.size(); ++i) flipped[i] = '\x5a';
    // A NetCDF file of another program.
    const std::string other = dir.file("other.nc");
    {
        const NcLibrary& nc = ncLibrary();
        int ncid, dim;
        ASSERT_EQ(nc.nc_create(other.c_str(), NC_NETCDF4, &ncid), NC_NOERR);
        nc.nc_def_dim(ncid, "time", 3, &dim);
        nc.nc_close(ncid);
    }
    struct Case {
        const char* what;
        std::string path;
        const char* says;
    };
    const Case cases[] = {
        {"cut in half", write("half.nc", bytes.substr(0, bytes.size() / 2)), "non è un file NetCDF leggibile"},
        {"only the signature", write("head.nc", bytes.substr(0, 8)), "non è un file NetCDF leggibile"},
        {"of another program", other, "non è stato scritto da condotto"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            readHistory(c.path);
            ADD_FAILURE() << "read";
        } catch (const IoError& e) {
            EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    // Overwritten bytes inside: refused, or read if they fell on unused
    // space; never a crash.
    try {
        readHistory(write("flipped.nc", flipped));
    } catch (const IoError&) {
    }

    // A run that fails in its first step leaves the previous file as it was.
    struct FailsAtOnce final : RunObserver {
        void onStep(const StepView&) override { throw CondottoError("prova"); }
    } fails;
    RunObserver* const observers[] = {&fails};
    EXPECT_THROW(runSimulation(in, RunOptions{.observers = observers, .ncFile = good}), CondottoError);
    EXPECT_EQ(std::filesystem::file_size(good), bytes.size());
}

} // namespace
