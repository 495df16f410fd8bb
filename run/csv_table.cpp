#include "run/csv_table.h"

#include "numeric/errors.h"
#include "numeric/translation.h"
#include "run/number_syntax.h"

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Whether the first record of text (its first line that is not blank, up
// to an unquoted line end) holds an unquoted semicolon.
bool headerHasSemicolon(std::string_view text) {
    bool quoted = false, started = false;
    for (const char c : text) {
        if (c == '"') quoted = !quoted;
        else if (!quoted && c == ';') return true;
        else if (!quoted && c == '\n' && started) return false;
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') started = true;
    }
    return false;
}

// Length of the UTF-8 character that starts at s[i] when it is a valid one
// of two to four bytes; 0 otherwise.
std::size_t utf8Length(std::string_view s, std::size_t i) {
    const auto u = static_cast<unsigned char>(s[i]);
    const std::size_t n = u >= 0xC2 && u <= 0xDF ? 2 : u >= 0xE0 && u <= 0xEF ? 3 : u >= 0xF0 && u <= 0xF4 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    return n;
}

} // namespace

CsvTable parseCsvTable(std::string_view text, std::string_view what) {
    CsvTable table;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // UTF-8 mark
    if (headerHasSemicolon(text)) table.dialect = {';', true};
    const char separator = table.dialect.separator;

    // One pass over the characters: a record ends at an unquoted line end.
    int line = 1, recordLine = 1, quoteLine = 0;
    bool quoted = false, blank = true;
    CsvRow row;
    std::string cell;
    const auto endCell = [&] {
        // Bounded as the cells come: a line of 60 000 columns would be as
        // many traces, and a million separators a million cells.
        if (row.cells.size() == maxCsvColumns)
            throw InputError(fillText(coreText("csv", "Nel %1 la riga %2 ha più di %3 colonne."),
                                      {what, std::to_string(recordLine), std::to_string(maxCsvColumns)}));
        row.cells.emplace_back(trim(cell));
        cell.clear();
    };
    const auto endRecord = [&] {
        endCell();
        if (!blank) {
            row.line = recordLine;
            if (table.header.cells.empty()) table.header = std::move(row);
            else table.rows.push_back(std::move(row));
        }
        row = CsvRow();
        blank = true;
        recordLine = line;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') ++line;
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == '"') {
            quoted = true;
            quoteLine = line;
            blank = false;
        } else if (c == separator) {
            endCell();
            blank = false;
        } else if (c == '\n') {
            if (!cell.empty() && cell.back() == '\r') cell.pop_back();
            endRecord();
        } else {
            cell += c;
            if (c != ' ' && c != '\t' && c != '\r') blank = false;
        }
    }
    if (quoted)
        throw InputError(fillText(coreText("csv", "Nel %1 le virgolette aperte alla riga %2 non si chiudono."),
                                  {what, std::to_string(quoteLine)}));
    if (!cell.empty() && cell.back() == '\r') cell.pop_back();
    endRecord();
    return table;
}

std::optional<double> csvNumber(std::string_view cell, const CsvDialect& dialect) {
    if (!dialect.decimalComma || cell.find(',') == std::string_view::npos) return parseNumber(cell);
    std::string pointed(cell);
    for (char& c : pointed)
        if (c == ',') c = '.';
    return parseNumber(pointed);
}

std::string visibleCellText(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto u = static_cast<unsigned char>(text[i]);
        if (u >= 0x20 && u < 0x7f) {
            out += text[i];
        } else if (const std::size_t n = u >= 0x80 ? utf8Length(text, i) : 0; n > 0) {
            out.append(text.substr(i, n));
            i += n - 1;
        } else {
            out += "\\x";
            out += hex[u >> 4];
            out += hex[u & 15];
        }
    }
    return out;
}
