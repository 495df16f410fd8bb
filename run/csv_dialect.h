// The two forms of the CSV tables the program writes:
//   rfc  RFC 4180: comma between fields, point as decimal separator; what
//        programs (Python, R, MATLAB, gnuplot) and spreadsheets in an
//        English locale read;
//   it   what a spreadsheet in an Italian (or other decimal-comma) locale
//        reads as numbers: semicolon between fields, comma as decimal
//        separator (0,912).
// Both end lines with CR LF and quote a field holding the separator, a
// quote or a line end, doubling its quotes; the one CSV reader
// (run/csv_table.h) reads both back.
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "run/csv_table.h"  // CsvDialect, the form the reader found

inline constexpr CsvDialect rfcCsv{',', false};
inline constexpr CsvDialect italianCsv{';', true};

// "rfc" or "it"; nullopt for any other name.
inline std::optional<CsvDialect> csvDialectByName(std::string_view name) {
    if (name == "rfc") return rfcCsv;
    if (name == "it") return italianCsv;
    return std::nullopt;
}

inline const char* csvDialectName(CsvDialect d) { return d.separator == ';' ? "it" : "rfc"; }

// The number text [begin, end) (written by std::to_chars, with a point) in
// the dialect's decimal separator.
inline void toCsvDecimal(char* begin, char* end, CsvDialect d) {
    if (d.decimalComma) std::replace(begin, end, '.', ',');
}

// The dialect's separator and then v, the shortest text that reads back as
// v, in the dialect's decimal separator; an empty field for NaN.
inline void appendCsvNumber(std::string& out, double v, CsvDialect d) {
    out += d.separator;
    if (std::isnan(v)) return;
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    toCsvDecimal(buffer, r.ptr, d);
    out.append(buffer, r.ptr);
}

// A text field, quoted where the dialect needs it.
inline std::string csvQuoted(std::string_view text, CsvDialect d) {
    const char special[] = {d.separator, '"', '\r', '\n', '\0'};
    if (text.find_first_of(special) == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}
