#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "duct/condotto.h"
#include "run/number_format.h"
#include "run/result_file.h"
#include "tests/support/fixtures.h"

namespace {

// The mesh lines that writeSnapshot writes for duct, without their CR LF.
std::vector<std::string> meshLines(const Tcondotto& duct) {
    fixtures::TempDir dir;
    const std::string path = dir.file("snapshot.cnd");
    {
        ResultFile out(path);
        writeSnapshot(duct, out);
        out.close();
    }
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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
