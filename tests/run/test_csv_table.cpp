// The reader of the CSV tables users give: both dialects, quotes, line ends
// and the cells as messages show them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "numeric/errors.h"
#include "run/csv_table.h"

namespace {

using Cells = std::vector<std::string>;

TEST(CsvTable, BothDialectsQuotesAndLineEnds) {
    struct Case {
        const char* what;
        std::string text;
        char separator;
        Cells header;
        std::vector<Cells> rows;
        std::vector<int> lines;  // of the rows
    };
    const Case cases[] = {
        {"comma, points", "a,b\n1,2.5\n", ',', {"a", "b"}, {{"1", "2.5"}}, {2}},
        {"semicolons, decimal commas, quotes", "a;b\r\n3000;\"1,5\"\r\n", ';', {"a", "b"}, {{"3000", "1,5"}}, {2}},
        {"a quoted separator and doubled quotes", "\"x, y\",\"he said \"\"hi\"\"\"\n1,2\n", ',',
         {"x, y", "he said \"hi\""}, {{"1", "2"}}, {2}},
        {"a semicolon inside quotes decides nothing", "\"a;b\",c\n1,2\n", ',', {"a;b", "c"}, {{"1", "2"}}, {2}},
        {"text after the closing quote", "t,\"p2, valle\" [bar]\n", ',', {"t", "p2, valle [bar]"}, {}, {}},
        {"a line break inside quotes", "a,b\n\"one\ntwo\",3\n4,5\n", ',', {"a", "b"}, {{"one\ntwo", "3"}, {"4", "5"}},
         {2, 4}},
        {"mark, blank lines and blanks", "\xEF\xBB\xBF\n  \n a ; b \n\n 1 ;2\t\n", ';', {"a", "b"}, {{"1", "2"}}, {5}},
        {"no line end at the end", "a\n1", ',', {"a"}, {{"1"}}, {2}},
        {"empty cells stay", "a,b,c\n,,\n", ',', {"a", "b", "c"}, {{"", "", ""}}, {2}},
        {"nothing", "", ',', {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CsvTable t = parseCsvTable(c.text, "file");
        EXPECT_EQ(t.dialect.separator, c.separator);
        EXPECT_EQ(t.dialect.decimalComma, c.separator == ';');
        EXPECT_EQ(t.header.cells, c.header);
        ASSERT_EQ(t.rows.size(), c.rows.size());
        for (std::size_t r = 0; r < c.rows.size(); ++r) {
            EXPECT_EQ(t.rows[r].cells, c.rows[r]);
            EXPECT_EQ(t.rows[r].line, c.lines[r]);
        }
    }
    try {
        parseCsvTable("a,b\n1,2\n3,\"4\n5,6\n", "file dei casi");
        ADD_FAILURE() << "accepted";
    } catch (const InputError& e) {
        EXPECT_STREQ(e.what(), "Nel file dei casi le virgolette aperte alla riga 3 non si chiudono.");
    }
}

TEST(CsvTable, NumbersOfCells) {
    const CsvDialect comma{',', false}, semicolon{';', true};
    struct Case {
        const char* cell;
        const CsvDialect& dialect;
        double value;
        bool number;
    };
    const Case cases[] = {
        {"1.5", comma, 1.5, true},        {"1,5", semicolon, 1.5, true},   {"1.5", semicolon, 1.5, true},
        {"-2,5e-3", semicolon, -2.5e-3, true}, {"+7", comma, 7, true},    {"1,5", comma, 0, false},
        {"+-5", comma, 0, false},         {"+-5", semicolon, 0, false},    {"1,000.5", semicolon, 0, false},
        {"1e400", comma, 0, false},       {"inf", comma, 0, false},        {"", comma, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        const std::optional<double> v = csvNumber(c.cell, c.dialect);
        EXPECT_EQ(v.has_value(), c.number);
        if (v) {
            EXPECT_EQ(*v, c.value);
        }
    }
}

TEST(CsvTable, CellsAsMessagesShowThem) {
    EXPECT_EQ(visibleCellText(std::string("a\0b", 3)), "a\\x00b");
    EXPECT_EQ(visibleCellText("\x01\x7f\xff\xc3"), "\\x01\\x7f\\xff\\xc3");
    EXPECT_EQ(visibleCellText("unità [°C] p2"), "unità [°C] p2");  // valid UTF-8 stays
}

} // namespace
