#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "duct/condotto.h"
#include "numeric/errors.h"
#include "run/mesh_positions.h"
#include "run/number_format.h"
#include "run/result_file.h"
#include "tests/support/fixtures.h"

namespace {

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The mesh lines that writeSnapshot writes for duct as a run does (the
// positions from a MeshPositions), without their CR LF.
std::vector<std::string> meshLines(const Tcondotto& duct) {
    fixtures::TempDir dir;
    const std::string path = dir.file("snapshot.cnd");
    {
        ResultFile out(path);
        MeshPositions positions;
        writeSnapshot(duct, positions, out);
        out.close();
    }
    const std::string text = contents(path);
    std::vector<std::string> lines;
    for (std::size_t at = 0, next; (next = text.find("\r\n", at)) != std::string::npos; at = next + 2)
        lines.push_back(text.substr(at, next - at));
    // Header, mesh count, the mesh lines, the empty line.
    return {lines.begin() + 2, lines.end() - 1};
}

std::unique_ptr<Tcondotto> ductOf(double length, double targetDx) {
    GeometryTable diameters, positions;
    diameters[1] = diameters[2] = 0.025;
    positions[1] = 0.0;
    positions[2] = length;
    return std::make_unique<Tcondotto>(diameters, positions, 2, 0.006, targetDx);
}

} // namespace

// Positions are rounded to 2 decimals from their extended-precision value
// s 1000 and (s + dx) 1000, ties away from zero, not from the product
// rounded to double first.
TEST(Snapshot, PositionsRoundFromExtendedPrecision) {
    struct Case { const char* what; double length, targetDx; const char *left2, *right1; };
    const double belowTie = std::nextafter(0.078125, 0.0);  // 5/64 m less one unit in the last place
    const Case cases[] = {
        // dx = 0.0901450000000000029 m: 90.1450000000000000277 mm in extended
        // precision, 90.1449999999999960 as a double.
        {"just above a tie", 0.18029, 0.09, "     90.15", "     90.15"},
        // dx = 5/64 m: exactly 78.125 mm, a tie.
        {"a tie", 0.15625, 0.07, "     78.13", "     78.13"},
        {"just below a tie", 2 * belowTie, 0.07, "     78.12", "     78.12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto duct = ductOf(c.length, c.targetDx);
        ASSERT_EQ(duct->nMesh, 2);
        const std::vector<std::string> lines = meshLines(*duct);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].substr(0, 10), "      0.00");
        EXPECT_EQ(lines[0].substr(17, 10), c.right1);
        EXPECT_EQ(lines[1].substr(0, 10), c.left2);
    }
    // What the double product gives in the first case.
    EXPECT_EQ(fixedText(0.18029 / 2 * 1000.0, 10, 2), "     90.14");
}

namespace {

// The reference: v in extended precision written with 30 decimals (exact
// far beyond where a value differs from a tie), then cut after 2 decimals
// and rounded up when the third is 5 or more.
std::string reference(long double v) {
    char text[128];
    char* const end = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 30).ptr;
    std::string digits(text, end);
    const std::size_t point = digits.find('.');
    const bool up = digits[point + 3] >= '5';
    digits.resize(point + 3);
    if (up) {
        for (std::size_t i = digits.size(); i-- > 0;) {
            if (digits[i] == '.') continue;
            if (digits[i] < '9') {
                ++digits[i];
                break;
            }
            digits[i] = '0';
            if (i == 0) digits.insert(0, "1");
        }
    }
    return std::string(digits.size() < 10 ? 10 - digits.size() : 0, ' ') + digits;
}

} // namespace

// Ducts of many lengths: every position as the extended evaluation rounds it.
TEST(Snapshot, EveryPositionAsTheExtendedValueRounds) {
    int lines = 0;
    for (double length = 0.03; length <= 18.0; length += 0.1737) {
        const auto duct = ductOf(length, 0.03);
        const std::vector<std::string> text = meshLines(*duct);
        ASSERT_EQ(text.size(), static_cast<std::size_t>(duct->nMesh));
        double s = 0.0;
        for (const std::string& line : text) {
            ASSERT_EQ(line.substr(0, 10), reference(static_cast<long double>(s) * 1000.0L)) << length;
            ASSERT_EQ(line.substr(17, 10), reference((static_cast<long double>(s) + duct->dx) * 1000.0L)) << length;
            s += duct->dx;
            ++lines;
        }
    }
    EXPECT_GT(lines, 30000);
}

// Positions whose product by 100 in extended precision rounds onto a half:
// only the sign of the exact rest tells the side of the tie.
TEST(Snapshot, WritePositionRoundsTheExactExtendedValue) {
    struct Case { const char* what; double s, add; const char* expected; };
    const Case cases[] = {
        {"0.78500000000000000002385 mm, above the tie", 0x1.9b90ea9e6eeb7p-11, 0x1.2e3b40a0e9b4fp-70, "      0.79"},
        {"0.20499999999999999999837 mm, below the tie", 0x1.adea897635e74p-13, 0x1.4cccccccccccdp-68, "      0.20"},
        {"78.125 mm, a tie", 0.078125, 0.0, "     78.13"},
        {"-78.125 mm, a tie", -0.078125, 0.0, "    -78.13"},
        {"a negative value that rounds to zero has no sign", -1e-9, 0.0, "      0.00"},
        {"10 km does not fit the field", 9999.99999, 0.00001, "10000000.00"},
    };
    char out[fixedMaxLength(10, 2)];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(std::string(out, writePosition(out, c.s, c.add)), c.expected);
        if (c.s > 0.0) {
            EXPECT_EQ(reference((static_cast<long double>(c.s) + c.add) * 1000.0L), c.expected);
        }
    }
    EXPECT_THROW(writePosition(out, 1.0, std::numeric_limits<double>::infinity()), FloatError);
}

namespace {

struct Record {
    SnapshotHead head;
    std::vector<SnapshotMesh> meshes;
};

// The bytes of the records written one after the other, with the positions
// from one MeshPositions or formed line by line; a FloatError ends the
// writing and is marked at the end of the bytes.
std::string recordBytes(const std::vector<Record>& records, bool cached) {
    fixtures::TempDir dir;
    const std::string path = dir.file("records.cnd");
    std::string error;
    {
        ResultFile out(path);
        MeshPositions positions;
        try {
            for (const Record& r : records) {
                if (cached) writeSnapshot(r.head, r.meshes.data(), positions, out);
                else writeSnapshot(r.head, r.meshes.data(), out);
            }
        } catch (const FloatError&) {
            error = "<FloatError>";
        }
        out.close();
    }
    return contents(path) + error;
}

Record record(int nMesh, double dx, std::uint64_t seed) {
    Record r{.head = {.valveArea = 3.4e-4, .pLeft1 = 1.2, .valveMass = 1e-6, .throatMach = 0.7, .nMesh = nMesh,
                      .dx = dx},
             .meshes = {}};
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> ratio(0.8, 2.0), travel(0.009, 0.014);
    for (int i = 0; i < nMesh; ++i) r.meshes.push_back({ratio(random), ratio(random), travel(random)});
    return r;
}

} // namespace

// The mesh lines with the positions copied from their templates and the
// short fields through the direct path are the bytes of the lines written
// whole: over records of one duct, ducts that change, values that do not
// fit the direct path and positions that do not fit their field.
TEST(Snapshot, CopiedPositionsWriteTheSameBytes) {
    const double inf = std::numeric_limits<double>::infinity();
    Record odd = record(40, 0.0125, 3);
    const SnapshotMesh unusual[] = {
        {-0.0, 0.0, 0.0},               // no sign on a zero
        {-0.5, 9.9996, -0.001},         // negative, a wider text, negative travel
        {12.3456, 0.0625, 0.99996},     // ratio of 10 or more, a tie, 1000.0 mm
        {1e300, 5e-324, 0.01225},       // a huge value, the smallest subnormal, a tie in mm
        {9.9994, 0.0004999, 0.00004},   // the last short texts below a carry
    };
    for (std::size_t k = 0; k < std::size(unusual); ++k) odd.meshes[3 * k + 1] = unusual[k];
    Record notANumber = record(166, 5.0 / 166.0, 9);
    notANumber.meshes[7].pRight = std::numeric_limits<double>::quiet_NaN();
    Record infiniteTravel = record(166, 5.0 / 166.0, 10);
    infiniteTravel.meshes[165].waveTravel = inf;

    struct Case { const char* what; std::vector<Record> records; };
    const Case cases[] = {
        {"records of the default duct", {record(166, 5.0 / 166.0, 1), record(166, 5.0 / 166.0, 2)}},
        {"the duct changes between records",
         {record(166, 5.0 / 166.0, 1), odd, record(40, 0.0126, 4), record(600, 0.0126, 5), record(600, 0.03, 5)}},
        {"positions of 10 km and more", {record(400, 30.0, 6), record(400, 30.0, 7), record(3, 0.03, 8)}},
        {"a NaN in a mesh line", {record(166, 5.0 / 166.0, 1), notANumber}},
        {"an infinite wave travel in the last line", {infiniteTravel}},
        {"no meshes", {record(0, 0.03, 1), record(2, 0.03, 1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string whole = recordBytes(c.records, false);
        EXPECT_EQ(recordBytes(c.records, true), whole);
        EXPECT_GT(whole.size(), 100u);
    }
}
