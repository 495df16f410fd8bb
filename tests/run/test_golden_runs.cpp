// Whole runs reproduce their stored result files byte for byte, with every
// power kernel the CPU has, with the result file written on the computing
// thread and on the writer thread: the default run, a few other inputs (exhaust gas,
// a short duct, the longest duct, a plenum below ambient that fills through a
// choked back-flow) and a run that ends in an invalid operation after some
// records; with the vector kernels the full result file (NetCDF) is written
// beside each, and holds the same records and the error. The files (17 MB for the default run) are stored as the SHA-256
// digests of their full contents in tests/data/golden_runs.sha256, in the
// format of sha256sum; any change of the computation or of the file format (a
// constant of the solver, the friction coefficient, a digit of the layout)
// changes a digest. The warnings each run gives, counted by kind, are stored
// beside them in tests/data/golden_warnings.txt: a change that moves no
// number of the file (a warning's threshold) changes a count.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "numeric/errors.h"
#include "numeric/power_batch.h"
#include "run/nc_reader.h"
#include "run/run_simulation.h"
#include "run/run_summary.h"
#include "tests/support/fixtures.h"

namespace {

// SHA-256 (FIPS 180-4) of a file, as 64 lowercase hex digits.
class Sha256 {
public:
    void add(const unsigned char* p, std::size_t n) {
        length_ += n;
        for (std::size_t i = 0; i < n; ++i) {
            block_[fill_++] = p[i];
            if (fill_ == 64) {
                compress();
                fill_ = 0;
            }
        }
    }
    std::string hex() {
        const std::uint64_t bits = length_ * 8;
        const unsigned char pad = 0x80;
        add(&pad, 1);
        const unsigned char zero = 0;
        while (fill_ != 56) add(&zero, 1);
        for (int i = 7; i >= 0; --i) {
            const unsigned char b = static_cast<unsigned char>(bits >> (8 * i));
            add(&b, 1);
        }
        std::string s;
        char buf[9];
        for (std::uint32_t v : h_) {
            std::snprintf(buf, sizeof buf, "%08x", v);
            s += buf;
        }
        return s;
    }

private:
    static std::uint32_t rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }
    void compress() {
        static constexpr std::uint32_t k[64] = {
            0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
            0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
            0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
            0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
            0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
            0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
            0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
            0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
        std::uint32_t w[64];
        for (int i = 0; i < 16; ++i)
            w[i] = std::uint32_t{block_[4 * i]} << 24 | std::uint32_t{block_[4 * i + 1]} << 16 |
                   std::uint32_t{block_[4 * i + 2]} << 8 | std::uint32_t{block_[4 * i + 3]};
        for (int i = 16; i < 64; ++i) {
            const std::uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const std::uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        std::uint32_t a = h_[0], b = h_[1], c = h_[2], d = h_[3], e = h_[4], f = h_[5], g = h_[6], h = h_[7];
        for (int i = 0; i < 64; ++i) {
            const std::uint32_t t1 = h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + k[i] + w[i];
            const std::uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        const std::uint32_t v[8] = {a, b, c, d, e, f, g, h};
        for (int i = 0; i < 8; ++i) h_[i] += v[i];
    }

    std::array<std::uint32_t, 8> h_ = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                       0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    unsigned char block_[64] = {};
    std::size_t fill_ = 0;
    std::uint64_t length_ = 0;
};

std::string sha256OfFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    Sha256 h;
    std::vector<char> buf(1 << 16);
    while (in) {
        in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
        h.add(reinterpret_cast<const unsigned char*>(buf.data()), static_cast<std::size_t>(in.gcount()));
    }
    return h.hex();
}

// name -> digest, from the stored list.
std::map<std::string, std::string> storedDigests() {
    std::ifstream in(CONDOTTO_TEST_DATA_DIR "/golden_runs.sha256");
    std::map<std::string, std::string> digests;
    std::string digest, name;
    while (in >> digest >> name) digests[name] = digest;
    return digests;
}

// The warning kinds by the names the stored counts give them.
constexpr std::pair<const char*, WarningKind> warningKeys[] = {
    {"stepTooLong", WarningKind::stepTooLong},
    {"sonicFlow", WarningKind::sonicFlow},
    {"valveInflow", WarningKind::valveInflow},
    {"valveOutflow", WarningKind::valveOutflow},
};
static_assert(std::size(warningKeys) == warningKindCount);

using WarningCounts = std::array<long long, warningKindCount>;

// name -> counts by kind, from lines "name kind=count ..." ('#' starts a
// comment line); a run whose line lacks a kind, or names an unknown one,
// fails the test.
std::map<std::string, WarningCounts> storedWarnings() {
    std::ifstream in(CONDOTTO_TEST_DATA_DIR "/golden_warnings.txt");
    std::map<std::string, WarningCounts> counts;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, field;
        fields >> name;
        WarningCounts c;
        c.fill(-1);
        while (fields >> field) {
            const std::size_t eq = field.find('=');
            bool known = false;
            for (const auto& [key, kind] : warningKeys)
                if (field.compare(0, eq, key) == 0 && eq == std::strlen(key)) {
                    c[static_cast<int>(kind)] = std::stoll(field.substr(eq + 1));
                    known = true;
                }
            EXPECT_TRUE(known) << name << ": " << field;
        }
        for (long long n : c) EXPECT_GE(n, 0) << name << ": a kind without its count";
        counts[name] = c;
    }
    return counts;
}

struct GoldenRun {
    const char* name;  // the file's name in the stored list
    int gasFlag;
    double V, D, L, p, x1, x2;  // [m3], [m], [m], [-], [m], [m]
    bool fails;                 // ends with an invalid operation after some records
};

constexpr GoldenRun goldenRuns[] = {
    {"default.cnd", 1, 0.000912, 0.025, 5.0, 2.0, 0.1, 3.0, false},
    {"exhaust-1m.cnd", 0, 0.002, 0.04, 1.0, 3.0, 0.05, 0.8, false},
    {"air-0.3m.cnd", 1, 0.0005, 0.02, 0.3, 1.5, 0.03, 0.27, false},
    {"air-18m.cnd", 1, 0.000912, 0.025, 18.0, 2.0, 0.1, 3.0, false},
    {"failing-40bar.cnd", 1, 0.000912, 0.025, 5.0, 40.0, 0.1, 3.0, true},
    {"below-ambient-0.3bar.cnd", 1, 0.000912, 0.025, 5.0, 0.3, 0.1, 3.0, false},
};

// The power kernel, and true for the writer thread.
using GoldenParam = std::tuple<PowerKernel, bool>;

class GoldenRuns : public ::testing::TestWithParam<GoldenParam> {
protected:
    void SetUp() override {
        const PowerKernel kernel = std::get<0>(GetParam());
        if (!powerKernelAvailable(kernel))
            GTEST_SKIP() << "kernel " << powerKernelName(kernel) << " not available on " << cpuName();
        previous_ = powerKernel();
        setPowerKernel(kernel);
    }
    void TearDown() override { setPowerKernel(previous_); }

private:
    PowerKernel previous_ = PowerKernel::scalar;
};

// Every golden run with the kernel in use, the writer thread on or off and
// the duct's step on stepThreads threads; withNc: the full result file
// written beside the text file, which changes none of its bytes.
void expectGoldenRuns(bool writerThread, int stepThreads, bool withNc) {
    const auto digests = storedDigests();
    ASSERT_EQ(digests.size(), std::size(goldenRuns)) << "tests/data/golden_runs.sha256";
    const auto warnings = storedWarnings();
    ASSERT_EQ(warnings.size(), std::size(goldenRuns)) << "tests/data/golden_warnings.txt";
    fixtures::TempDir dir;
    for (const GoldenRun& g : goldenRuns) {
        SCOPED_TRACE(g.name);
        const std::string file = dir.file(g.name);
        std::string error;
        const RunInputs inputs{.gasFlag = g.gasFlag,
                               .volume = g.V,
                               .diameter = g.D,
                               .length = g.L,
                               .pressure = g.p,
                               .x1 = g.x1,
                               .x2 = g.x2,
                               .resultFile = file};
        SummaryRecorder recorder;
        RunObserver* const observers[] = {&recorder};
        const std::string nc = withNc ? file + ".nc" : std::string();
        try {
            runSimulation(inputs, RunOptions{.observers = observers,
                                             .writerThread = writerThread,
                                             .ncFile = nc,
                                             .stepThreads = stepThreads});
        } catch (const FloatError& e) {
            error = e.what();
            EXPECT_EQ(e.fault(), FloatFault::invalidOperation);
        }
        if (withNc) {
            NcRunStatus status;
            EXPECT_EQ(readNcHistory(nc, &status).steps, recorder.summary.records);
            EXPECT_EQ(status.error, error);
            EXPECT_EQ(status.errorStep, g.fails ? 85 : 0);
        }
        if (g.fails)
            EXPECT_EQ(error, "Operazione in virgola mobile non valida (potenza di una base negativa con esponente "
                             "non intero) al passo 85 (t = 2.361 ms): probabilmente la pressione iniziale nel "
                             "plenum (40 atm) è troppo alta per il metodo di calcolo.");
        else
            EXPECT_EQ(error, "");
        EXPECT_EQ(sha256OfFile(file), digests.at(g.name));
        ASSERT_EQ(warnings.count(g.name), 1u) << "tests/data/golden_warnings.txt";
        for (const auto& [key, kind] : warningKeys)
            EXPECT_EQ(recorder.summary.warnings[static_cast<int>(kind)], warnings.at(g.name)[static_cast<int>(kind)])
                << key;
    }
}

// The full result file beside the text file with the vector kernels, not
// with the scalar one.
TEST_P(GoldenRuns, ReproduceTheStoredFilesByteForByte) {
    expectGoldenRuns(std::get<1>(GetParam()), 1, std::get<0>(GetParam()) != PowerKernel::scalar);
}

// The step's meshes shared among two and three threads, with the best kernel.
TEST(GoldenRunsOnStepThreads, ReproduceTheStoredFilesByteForByte) {
    for (int threads : {2, 3}) {
        SCOPED_TRACE(threads);
        expectGoldenRuns(true, threads, false);
    }
}

TEST(GoldenRunDigest, KnownVectors) {
    Sha256 empty;
    EXPECT_EQ(empty.hex(), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    Sha256 abc;
    abc.add(reinterpret_cast<const unsigned char*>("abc"), 3);
    EXPECT_EQ(abc.hex(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

INSTANTIATE_TEST_SUITE_P(Kernels, GoldenRuns,
                         ::testing::Combine(::testing::Values(PowerKernel::scalar, PowerKernel::avx2,
                                                              PowerKernel::avx512),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(powerKernelName(std::get<0>(info.param))) +
                                    (std::get<1>(info.param) ? "_writer_thread" : "_one_thread");
                         });

} // namespace
