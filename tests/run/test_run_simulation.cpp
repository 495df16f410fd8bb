#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/errors.h"
#include "run/run_simulation.h"
#include "tests/support/fixtures.h"

namespace fs = std::filesystem;

namespace {

using fixtures::TempDir;

// What a test reads of one record: the numbers of the time line, of the
// header line, and of the mesh lines.
struct Record {
    std::vector<double> timeLine, header;
    int nMesh = 0;
    std::vector<std::vector<double>> meshes;
};

std::vector<double> numbers(const std::string& line) {
    // Fields 4 to 6 of the time line touch each other: each S field is 23
    // characters wide, so split the time line by position, the rest by blanks.
    std::vector<double> out;
    std::istringstream in(line);
    double v;
    while (in >> v) out.push_back(v);
    return out;
}

std::vector<double> timeLineNumbers(const std::string& line) {
    std::vector<double> out = numbers(line.substr(0, line.size() - 69));
    for (std::size_t at = line.size() - 69; at < line.size(); at += 23) out.push_back(std::stod(line.substr(at, 23)));
    return out;
}

std::vector<Record> readResult(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        EXPECT_FALSE(line.empty() || line.back() != '\r') << "line " << lines.size() + 1 << " without CR LF";
        if (!line.empty()) line.pop_back();
        lines.push_back(line);
    }
    std::vector<Record> records;
    std::size_t i = 0;
    while (i + 3 <= lines.size()) {
        Record r;
        r.timeLine = timeLineNumbers(lines[i++]);
        r.header = numbers(lines[i++]);
        r.nMesh = std::stoi(lines[i++]);
        for (int m = 0; m < r.nMesh && i < lines.size(); ++m) r.meshes.push_back(numbers(lines[i++]));
        EXPECT_EQ(lines.at(i++), "");
        records.push_back(std::move(r));
    }
    EXPECT_EQ(i, lines.size());
    return records;
}

// The window's initial inputs in SI units.
struct Inputs {
    int gas = 1;
    double V = 0.000912, D = 0.025, L = 5.0, p = 2.0, x1 = 0.1, x2 = 3.0;
};

std::vector<Record> run(const TempDir& dir, const Inputs& in) {
    const std::string path = dir.file("condotto.cnd");
    runSimulation(path, in.gas, in.V, in.D, in.L, in.p, in.x1, in.x2);
    return readResult(path);
}

// First time at which a series of (t, value) rises above level.
double firstAbove(const std::vector<Record>& records, int field, double level) {
    for (const Record& r : records)
        if (r.timeLine[field] > level) return r.timeLine[0];
    return -1.0;
}

constexpr double areaStep = 0.025 * 0.025 * M_PI / 4.0 * 0.7 / 150.0;  // [m2]

} // namespace

TEST(RunSimulation, DefaultRun) {
    TempDir dir;
    const std::vector<Record> records = run(dir, Inputs{});
    ASSERT_EQ(records.size(), 2500u);
    for (std::size_t k = 0; k < records.size(); ++k) {
        const Record& r = records[k];
        ASSERT_EQ(r.nMesh, 166);
        ASSERT_EQ(r.meshes.size(), 166u);
        EXPECT_EQ(r.timeLine[1], double(k + 1));
        // The sensors read pLeft of meshes 3 and 100 (written again, rounded, in the mesh lines).
        EXPECT_NEAR(r.timeLine[4], r.meshes[2][1], 0.0005 + 1e-12);
        EXPECT_NEAR(r.timeLine[5], r.meshes[99][1], 0.0005 + 1e-12);
    }
    EXPECT_DOUBLE_EQ(records[2499].timeLine[0], 2500.0 / 36000.0);
    EXPECT_NEAR(records[148].header[0], 0.0003413209518431419, 1e-18);  // 149 dA at step 149
    EXPECT_EQ(records[149].header[0], records[148].header[0]);           // held
    EXPECT_GT(records[348].header[0], -1e-18);
    for (std::size_t k = 349; k < records.size(); ++k) ASSERT_EQ(records[k].header[0], 0.0) << "step " << k + 1;

    // The last mesh line ends at the duct's length; positions accumulate by dx.
    EXPECT_DOUBLE_EQ(records[0].meshes[165][2], 5000.0);
    EXPECT_DOUBLE_EQ(records[0].meshes[1][0], 30.12);

    // The plenum mass m = P p0 V/(R T) falls by the mass that crossed the valve.
    for (std::size_t k = 1; k < records.size(); ++k) {
        const auto mass = [](const Record& r) { return r.timeLine[2] * 101325.0 * 0.000912 / (287.0 * r.timeLine[3]); };
        ASSERT_NEAR(mass(records[k - 1]) - mass(records[k]), records[k].header[2], 1e-16) << "step " << k + 1;
    }

    // The pulse reaches the second sensor later by about the distance over
    // the speed of sound (meshes 3 and 100: 97 dx apart).
    const double distance = 97.0 * 5.0 / 166.0;  // [m]
    const double delay = firstAbove(records, 5, 1.02) - firstAbove(records, 4, 1.02);
    EXPECT_GT(delay, 0.7 * distance / 343.1);
    EXPECT_LT(delay, 1.1 * distance / 343.1);
}

TEST(RunSimulation, ExhaustGasPlenum) {
    TempDir dir;
    Inputs in;
    in.gas = 0;
    const std::vector<Record> records = run(dir, in);
    ASSERT_EQ(records.size(), 2500u);
    // While gas only flows into the duct the plenum stays pure exhaust gas (R = 300).
    for (std::size_t k = 1; k < 100; ++k) {
        const auto mass = [](const Record& r) { return r.timeLine[2] * 101325.0 * 0.000912 / (300.0 * r.timeLine[3]); };
        ASSERT_GT(records[k].header[2], 0.0);
        ASSERT_NEAR(mass(records[k - 1]) - mass(records[k]), records[k].header[2], 1e-16) << "step " << k + 1;
    }
}

TEST(RunSimulation, WideDuctHoldsTheLargestValveArea) {
    TempDir dir;
    Inputs in;
    in.D = 0.05;
    const std::vector<Record> records = run(dir, in);
    const double largest = 0.025 * 0.025 * M_PI / 4.0;
    EXPECT_NEAR(records[148].header[0], largest, 1e-18);
    EXPECT_NEAR(records[200].header[0], largest - 4.0 * areaStep, 1e-17);
    EXPECT_GT(records[252].header[0], 0.0);  // step 253
    for (std::size_t k = 253; k < records.size(); ++k) ASSERT_EQ(records[k].header[0], 0.0) << "step " << k + 1;
}

// Inputs that cannot give a meaningful run are refused before the result
// file is touched: the previous file stays byte for byte.
TEST(RunSimulation, RefusedInputsLeaveThePreviousFile) {
    struct Case { const char* what; Inputs in; const char* field; };
    Inputs atValve, negative, tooShort, tooLong, beyond, beyondSlots;
    atValve.x1 = 0.0;   // mesh 0
    negative.x2 = -1.0;
    tooShort.L = 0.02;  // no mesh
    tooLong.L = 18.03;  // 601 meshes
    beyond.x2 = 5.1;    // mesh 169 of 166
    beyondSlots.x2 = 18.2;  // mesh 604 of a 600-mesh duct
    beyondSlots.L = 18.0;
    const Case cases[] = {{"sensor at the valve", atValve, "x1_mm"},
                          {"negative sensor", negative, "x2_mm"},
                          {"duct too short", tooShort, "length_mm"},
                          {"duct too long", tooLong, "length_mm"},
                          {"sensor beyond the last mesh", beyond, "x2_mm"},
                          {"sensor beyond slot 600", beyondSlots, "x2_mm"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.file("condotto.cnd");
        std::ofstream(path) << "an older result";
        try {
            runSimulation(path, 1, c.in.V, c.in.D, c.in.L, c.in.p, c.in.x1, c.in.x2);
            ADD_FAILURE() << "ran";
        } catch (const InputError& e) {
            EXPECT_EQ(e.key(), c.field) << e.what();
        }
        std::ifstream in(path);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "an older result");
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
    }
}

TEST(RunSimulation, FileErrors) {
    Inputs in;
    EXPECT_THROW(runSimulation("/dev/full", 1, in.V, in.D, in.L, in.p, in.x1, in.x2), IoError);
    TempDir dir;
    EXPECT_THROW(runSimulation(dir.file("missing/condotto.cnd"), 1, in.V, in.D, in.L, in.p, in.x1, in.x2), IoError);
}
