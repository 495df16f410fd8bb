// The one reader of the CSV tables a user gives (measured traces, case
// files): a header row, then rows of cells, in either dialect a spreadsheet
// or lab software writes:
//   - comma-separated, with points as decimal separator (RFC 4180), or
//   - semicolon-separated, which may write decimal commas ("1,5"), as a
//     spreadsheet in an Italian locale does.
// The header decides: a semicolon in it outside quotes makes a semicolon
// file. A cell in double quotes may hold the separator, line breaks and
// doubled quotes; text after the closing quote belongs to the same cell
// ("p2, valle" [bar]). A UTF-8 byte-order mark at the start is skipped,
// blank lines are skipped, line ends may be CR LF, and every cell is trimmed
// of blanks and tabs. The callers check the cells against their own columns,
// with their own messages.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CsvDialect {
    char separator = ',';
    bool decimalComma = false;  // only with semicolons
};

struct CsvRow {
    int line = 0;  // line of the text where the row begins, from 1
    std::vector<std::string> cells;
};

struct CsvTable {
    CsvDialect dialect;
    CsvRow header;              // no cells when the text holds no row
    std::vector<CsvRow> rows;   // the rows after the header
};

// The most columns a row may have: the time and the pressures of a
// measurement, or the seven inputs of a case, with room to spare.
constexpr std::size_t maxCsvColumns = 256;

// The table of text. what names the file in a message ("il file dei casi");
// InputError when a quote opened at some line is never closed, or for a row
// of more than maxCsvColumns cells.
CsvTable parseCsvTable(std::string_view text, std::string_view what);

// The number of a cell in the syntax of every number condotto reads
// (run/number_syntax), with a decimal comma in place of the point where the
// dialect writes them; nothing for a cell that is not a number or lies
// beyond the range of a double.
std::optional<double> csvNumber(std::string_view cell, const CsvDialect& dialect);

// A cell as a message shows it: printable ASCII and the characters of valid
// UTF-8 as they stand, every other byte (NUL, control bytes, stray bytes of
// a binary file) as \xNN, so that the message neither stops at a NUL nor
// shows broken characters.
std::string visibleCellText(std::string_view text);
