#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <vector>

#include "numeric/errors.h"
#include "run/input_set.h"
#include "run/system_keys.h"
#include "sweep/case_grid.h"
#include "sweep/summary_csv.h"

namespace {

double decimal(const char* text) {
    double v = 0;
    std::from_chars(text, text + std::char_traits<char>::length(text), v);
    return v;
}

TEST(AxisValues, ValuesListsAndRangesRoundedToTheDecimalsWritten) {
    EXPECT_EQ(parseAxisValues("25", "--diametro"), std::vector<double>{25});
    EXPECT_EQ(parseAxisValues("1000, 2000,5000", "--lunghezza"), (std::vector<double>{1000, 2000, 5000}));
    EXPECT_EQ(parseAxisValues("1:5:0.5", "--pressione"),
              (std::vector<double>{1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5}));
    // Each value is the double of its decimal text, not 1 + k 0.1.
    const std::vector<double> tenths = parseAxisValues("1:2:0.1", "--pressione");
    const char* expected[] = {"1", "1.1", "1.2", "1.3", "1.4", "1.5", "1.6", "1.7", "1.8", "1.9", "2"};
    ASSERT_EQ(tenths.size(), 11u);
    for (int i = 0; i < 11; ++i) EXPECT_EQ(tenths[i], decimal(expected[i])) << expected[i];
    EXPECT_NE(tenths[7], 1.0 + 7 * 0.1);  // 1.7000000000000002
    // The end is kept only when the steps reach it; decimals from any of the three.
    EXPECT_EQ(parseAxisValues("0:1:0.3", "x"), (std::vector<double>{0, 0.3, 0.6, 0.9}));
    EXPECT_EQ(parseAxisValues("0.05:0.25:0.1", "x"), (std::vector<double>{0.05, 0.15, 0.25}));
    EXPECT_EQ(parseAxisValues("5e-3:1.5e-2:5e-3", "x"), (std::vector<double>{0.005, 0.01, 0.015}));
    // Lists may hold ranges.
    EXPECT_EQ(parseAxisValues("1:2:1,10", "x"), (std::vector<double>{1, 2, 10}));
    // Signs and exponents as every number condotto reads; a huge exponent of
    // a zero adds no decimals beyond counting.
    EXPECT_EQ(parseAxisValues("+5,-5, 1e1", "x"), (std::vector<double>{5, -5, 10}));
    EXPECT_EQ(parseAxisValues("0e+2147483648:2:1", "x"), (std::vector<double>{0, 1, 2}));
}

TEST(AxisValues, RefusesWhatIsNotAValueListOrRange) {
    for (const char* text : {"", "abc", "1,,2", "1:2", "1:2:3:4", "1:2:0", "1:2:-1", "2:1:1", "1:x:1", "nan", "1e400",
                             "0:1e9:1e-9", "+-5", "1,+-5", "-+5:1:1", "1:5:+-1", "0e-2147483648:1:1",
                             "0:1:1e-2147483648", "0e-9223372036854775808:1:1", "1e2147483648"}) {
        try {
            parseAxisValues(text, "--lunghezza");
            ADD_FAILURE() << text;
        } catch (const InputError& e) {
            EXPECT_NE(std::string(e.what()).find("--lunghezza"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(parseGasValues("aria, scarico", "--gas"), (std::vector<int>{1, 0}));
    EXPECT_THROW(parseGasValues("aria,elio", "--gas"), InputError);
}

TEST(Grid, TheProductInAFixedOrderTheLastAxisFastest) {
    RunInputs base;
    std::vector<GridAxis> axes = {{findInputKey("length_mm"), {1000, 2000}},
                                  {findInputKey("pressure_atm"), {1.5, 2, 3}}};
    const std::vector<RunInputs> cases = gridCases(base, axes, {});
    ASSERT_EQ(cases.size(), 6u);
    const double expected[6][2] = {{1, 1.5}, {1, 2}, {1, 3}, {2, 1.5}, {2, 2}, {2, 3}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(cases[i].length, expected[i][0]) << i;
        EXPECT_EQ(cases[i].pressure, expected[i][1]) << i;
        EXPECT_EQ(cases[i].diameter, base.diameter);
        EXPECT_EQ(cases[i].gasFlag, base.gasFlag);
    }
    // The gases vary fastest of all.
    const std::vector<RunInputs> withGas = gridCases(base, {axes[0]}, {1, 0});
    ASSERT_EQ(withGas.size(), 4u);
    EXPECT_EQ(withGas[0].gasFlag, 1);
    EXPECT_EQ(withGas[1].gasFlag, 0);
    EXPECT_EQ(withGas[1].length, 1.0);
    EXPECT_EQ(withGas[2].length, 2.0);
    // No axes: the base alone.
    EXPECT_EQ(gridCases(base, {}, {}), std::vector<RunInputs>{base});
}

// A case made from its index is the case of the list at that place, also
// in a grid of ten million that is never listed; beyond the limit the
// message gives the grid's size.
TEST(Grid, ACaseFromItsIndexWithoutTheList) {
    RunInputs base;
    const std::vector<GridAxis> small = {{findInputKey("length_mm"), {1000, 2000, 3000}},
                                         {findInputKey("pressure_atm"), {1.5, 2}}};
    const std::vector<int> gases = {1, 0};
    const std::vector<RunInputs> listed = gridCases(base, small, gases);
    ASSERT_EQ(gridCaseCount(small, gases), listed.size());
    for (std::size_t i = 0; i < listed.size(); ++i) EXPECT_EQ(gridCase(base, small, gases, i), listed[i]) << i;

    std::vector<double> thousand(1000), tenThousand(10000);
    for (std::size_t i = 0; i < thousand.size(); ++i) thousand[i] = 1000.0 + static_cast<double>(i);
    for (std::size_t i = 0; i < tenThousand.size(); ++i) tenThousand[i] = 1.0 + 0.001 * static_cast<double>(i);
    const std::vector<GridAxis> big = {{findInputKey("length_mm"), thousand}, {findInputKey("pressure_atm"), tenThousand}};
    ASSERT_EQ(gridCaseCount(big, {}), 10000000u);
    const RunInputs last = gridCase(base, big, {}, 9999999);
    EXPECT_EQ(last.length, 1.999);
    EXPECT_EQ(last.pressure, tenThousand.back());
    try {
        gridCaseCount(big, gases);
        ADD_FAILURE();
    } catch (const InputError& e) {
        EXPECT_NE(std::string(e.what()).find("20000000 casi"), std::string::npos) << e.what();
    }
}

TEST(CaseCsv, OneCaseARowTheKeysAsColumns) {
    RunInputs base;
    const std::string text =
        "\xEF\xBB\xBFlength_mm,pressure_atm,\"gas\"\r\n"
        "1000,1.5,aria\r\n"
        "\r\n"
        "2000 , 3,scarico\r\n";
    const std::vector<RunInputs> cases = parseCaseCsv(text, base);
    ASSERT_EQ(cases.size(), 2u);
    EXPECT_EQ(cases[0].length, 1.0);
    EXPECT_EQ(cases[0].pressure, 1.5);
    EXPECT_EQ(cases[0].gasFlag, 1);
    EXPECT_EQ(cases[1].length, 2.0);
    EXPECT_EQ(cases[1].gasFlag, 0);
    EXPECT_EQ(cases[1].volume, base.volume);  // no column: the base value
    // Without a gas column every case takes the base's gas.
    EXPECT_EQ(parseCaseCsv("x1_mm\n50\n", base)[0].gasFlag, base.gasFlag);
    // An empty cell keeps the base value too.
    const std::vector<RunInputs> ragged = parseCaseCsv("length_mm,gas,volume_l\n,scarico,2\n1000, ,\n", base);
    ASSERT_EQ(ragged.size(), 2u);
    EXPECT_EQ(ragged[0].length, base.length);
    EXPECT_DOUBLE_EQ(ragged[0].volume, 2e-3);
    EXPECT_EQ(ragged[1].gasFlag, base.gasFlag);
    EXPECT_EQ(ragged[1].volume, base.volume);

    struct Bad {
        const char* text;
        const char* mentions;
    } bad[] = {
        {"lunghezza\n5000\n", "lunghezza"},
        {"x1_mm,x1_mm\n1,2\n", "ripetuta"},
        {"x1_mm,x2_mm\n1\n", "La riga 2 del file dei casi ha 1 campo invece di 2."},
        {"x1_mm\n1,2,3\n", "ha 3 campi invece di 1."},
        {"x1_mm\n\nabc\n", "riga 3"},
        {"gas\nelio\n", "elio"},
        {"x1_mm\n+-5\n", "\"+-5\""},
        {"x1_mm\n1e400\n", "\"1e400\""},
        {"x1_mm\ninf\n", "\"inf\""},
        {"x1_mm,x2_mm\n\"1,5\",2\n", "\"1,5\""},  // a decimal comma needs semicolons
        {"x1_mm;x2_mm\n1;\"2\n", "virgolette aperte alla riga 2"},
        // Bytes of a binary file are shown, and the message goes on past a NUL.
        {"x1_mm\n\x01\xff\n", "\"\\x01\\xff\" della colonna x1_mm nella riga 2"},
    };
    for (const Bad& b : bad) {
        try {
            parseCaseCsv(b.text, base);
            ADD_FAILURE() << b.text;
        } catch (const InputError& e) {
            EXPECT_NE(std::string(e.what()).find(b.mentions), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(parseCaseCsv(std::string(1000000, ',') + "\n", base), InputError);  // a million empty fields
    EXPECT_THROW(readCaseCsv("no-such-file.csv", base), IoError);
    EXPECT_THROW(readCaseCsv("/dev/zero", base), IoError);
    try {
        parseCaseCsv(std::string("volume_l,x\0y\n1,2\n", 18), base);
        ADD_FAILURE() << "accepted";
    } catch (const InputError& e) {
        EXPECT_NE(std::string(e.what()).find("\"x\\x00y\" nella riga 1 del file dei casi"), std::string::npos) << e.what();
    }
}

TEST(CaseCsv, ASpreadsheetsSemicolonsAndDecimalCommas) {
    RunInputs base;
    // As a spreadsheet in an Italian locale saves it.
    const std::vector<RunInputs> cases =
        parseCaseCsv("length_mm;pressure_atm;gas\r\n3000;\"1,5\";aria\r\n2500;2,25;\"scarico\"\r\n4000;3.5;\r\n", base);
    ASSERT_EQ(cases.size(), 3u);
    EXPECT_EQ(cases[0].length, 3.0);
    EXPECT_EQ(cases[0].pressure, 1.5);
    EXPECT_EQ(cases[0].gasFlag, 1);
    EXPECT_EQ(cases[1].pressure, 2.25);
    EXPECT_EQ(cases[1].gasFlag, 0);
    EXPECT_EQ(cases[2].pressure, 3.5);  // a point reads too
    EXPECT_EQ(cases[2].gasFlag, base.gasFlag);
    // One column: the header has no separator, so commas stay separators.
    EXPECT_EQ(parseCaseCsv("pressure_atm\n2.5\n", base)[0].pressure, 2.5);
}

// A grid and a case file over a system's scalars by their dotted keys.
TEST(SystemGrid, VariesASystemsScalarsByTheirDottedKeys) {
    const RunInputs base = parseInputSet(R"({"ducts": [{"name": "d1", "length_mm": 1000, "diameter_mm": 25},
                                                      {"name": "d2", "length_mm": 500, "diameter_mm": 25}],
                                           "ends": {"d1.left": {"type": "closed"}, "d2.right": {"type": "open"}},
                                           "junctions": [{"name": "J1", "ports": ["d1.right", "d2.left"]}]})");
    const std::vector<GridAxis> axes = {parseSystemAxis("ducts.d2.length_mm=500:1500:500", "--varia", base),
                                        parseSystemAxis("ends.d2.right.pressure_atm=1,1.1", "--varia", base)};
    const std::vector<RunInputs> cases = gridCases(base, axes, {});
    ASSERT_EQ(cases.size(), 6u);
    EXPECT_EQ(cases[0].system.ducts[1].length, 0.5);
    EXPECT_EQ(cases[5].system.ducts[1].length, 1.5);
    EXPECT_EQ(cases[5].system.ends[1].pressure, 1.1);
    EXPECT_EQ(cases[5].system.ducts[0], base.system.ducts[0]);

    const std::vector<RunInputs> rows = parseCaseCsv("ducts.d1.length_mm,gas\n2000,scarico\n,aria\n", base);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].system.ducts[0].length, 2.0);
    EXPECT_EQ(rows[1].system.ducts[0].length, 1.0);

    // The summary shows the varied keys; the single duct's six inputs stay
    // empty (a case file reads them as the base's).
    SummaryColumns columns;
    columns.noteGrid(base, axes);
    SweepRow row;
    row.summary.inputs = cases[5];
    EXPECT_NE(summaryCsvHeader(rfcCsv, columns).find(",x2_mm,ducts.d2.length_mm,ends.d2.right.pressure_atm,"),
              std::string::npos);
    EXPECT_EQ(summaryCsvRow(row, rfcCsv, columns).rfind("1,aria,,,,,,,1500,1.1,", 0), 0u)
        << summaryCsvRow(row, rfcCsv, columns);

    // Refused: no KEY=VALUES, a key of no scalar, a base without a system.
    for (const auto& [text, system] : {std::pair{"ducts.d2.length_mm", true}, std::pair{"ducts.d7.length_mm=1", true},
                                       std::pair{"ducts.d2.length_mm=1", false}}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(parseSystemAxis(text, "--varia", system ? base : RunInputs{}), InputError);
    }
}

} // namespace
