// A sweep's table read back for exploring: the summary condotto-sweep
// writes, in either dialect, and a saved data frame with columns of its own.
#include "sweep/sweep_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "numeric/errors.h"
#include "sweep/summary_csv.h"
#include "tests/support/fixtures.h"

TEST(SweepTable, TheSummaryOfASweepReadsBackWithItsCases) {
    // Two rows as condotto-sweep writes them: one ran, one failed.
    const std::string text =
        "case,gas,volume_l,length_mm,diameter_mm,pressure_atm,x1_mm,x2_mm,friction,records,sensor1_peak_atm,error\r\n"
        "1,aria,0.912,2000,25,1.5,100,1500,0.0075,2500,1.31,\r\n"
        "2,scarico,0.912,3000,25,1.5,100,1500,0.0075,0,,\"Posizione, fuori\"\r\n";
    const SweepTable t = parseSweepTable(text);
    ASSERT_EQ(t.values.size(), 2u);
    EXPECT_TRUE(t.columns[t.column("length_mm")].input);
    EXPECT_TRUE(t.columns[t.column("length_mm")].varies);
    EXPECT_FALSE(t.columns[t.column("volume_l")].varies);
    EXPECT_TRUE(t.columns[t.column("gas")].varies);
    EXPECT_FALSE(t.columns[t.column("sensor1_peak_atm")].input);
    EXPECT_EQ(t.column("nothing"), -1);
    EXPECT_EQ(t.caseNumbers, (std::vector<int>{1, 2}));
    EXPECT_EQ(t.errors[0], "");
    EXPECT_EQ(t.errors[1], "Posizione, fuori");
    EXPECT_DOUBLE_EQ(t.values[0][t.column("sensor1_peak_atm")], 1.31);
    EXPECT_TRUE(std::isnan(t.values[1][t.column("sensor1_peak_atm")]));
    ASSERT_EQ(t.cases.size(), 2u);
    EXPECT_DOUBLE_EQ(t.cases[1].length, 3.0);
    EXPECT_EQ(t.cases[1].gasFlag, 0);
    EXPECT_DOUBLE_EQ(t.cases[0].model.friction, 0.0075);
    EXPECT_DOUBLE_EQ(t.cases[0].x2, 1.5);

    // The spreadsheet dialect, and a data frame's index column of its own.
    const SweepTable it = parseSweepTable(";case;length_mm;dt_us;sensor1_peak_atm\n0;1;2000;27,77777777777778;1,31\n");
    EXPECT_DOUBLE_EQ(it.cases[0].length, 2.0);
    EXPECT_DOUBLE_EQ(it.cases[0].model.dt, 27.77777777777778e-6);
    EXPECT_DOUBLE_EQ(it.values[0][it.column("sensor1_peak_atm")], 1.31);
    EXPECT_FALSE(it.columns[0].input);
}

TEST(SweepTable, RefusesWhatIsNoTableOfCases) {
    EXPECT_THROW(parseSweepTable("t [ms],p [atm]\n1,2\n"), InputError);
    EXPECT_THROW(parseSweepTable("length_mm,sensor1_peak_atm\n2000\n"), InputError);
    EXPECT_THROW(parseSweepTable("length_mm\nlungo\n"), InputError);
}

TEST(SweepTable, FindsTheSavedResultOfACase) {
    fixtures::TempDir dir;
    std::ofstream(dir.file("caso_00012.cnd")) << "x";
    EXPECT_EQ(savedCaseResult(dir.path.string(), 12), dir.file("caso_00012.cnd"));
    EXPECT_EQ(savedCaseResult(dir.path.string(), 13), "");
}
