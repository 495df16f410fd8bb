#include "run/lift_file.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>

#include "numeric/errors.h"
#include "numeric/translation.h"
#include "run/number_syntax.h"

namespace {

constexpr std::size_t largestLiftFile = 16u << 20;  // a lift curve of a million rows fits [B]

// A cell without its quotes and blanks; a decimal comma becomes a point in a
// semicolon file.
std::optional<double> cellNumber(std::string_view cell, bool semicolons) {
    while (!cell.empty() && (cell.front() == ' ' || cell.front() == '\t')) cell.remove_prefix(1);
    while (!cell.empty() && (cell.back() == ' ' || cell.back() == '\t' || cell.back() == '\r')) cell.remove_suffix(1);
    if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"') cell = cell.substr(1, cell.size() - 2);
    std::string text(cell);
    if (semicolons)
        for (char& c : text)
            if (c == ',') c = '.';
    return parseNumber(text);
}

} // namespace

std::vector<TablePoint> readLiftFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw IoError(fillText(coreText("ingressi", "Impossibile aprire la curva di alzata \"%1\"."), {path}));
    std::string text;
    char block[65536];
    while (in.read(block, sizeof block) || in.gcount() > 0) {
        text.append(block, static_cast<std::size_t>(in.gcount()));
        if (text.size() > largestLiftFile)
            throw IoError(fillText(coreText("ingressi", "La curva di alzata \"%1\" supera %2 MB."),
                                   {path, std::to_string(largestLiftFile >> 20)}));
    }
    if (in.bad())
        throw IoError(fillText(coreText("ingressi", "Impossibile leggere la curva di alzata \"%1\"."), {path}));

    std::vector<TablePoint> points;
    std::size_t start = 0;
    int row = 0;
    bool semicolons = false;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + start, end - start);
        start = end + 1;
        ++row;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        if (row == 1) {  // the header: its separator is the file's
            semicolons = line.find(';') != std::string_view::npos;
            continue;
        }
        const std::size_t sep = line.find(semicolons ? ';' : ',');
        const std::optional<double> t =
            sep == std::string_view::npos ? std::nullopt : cellNumber(line.substr(0, sep), semicolons);
        const std::optional<double> f =
            sep == std::string_view::npos ? std::nullopt : cellNumber(line.substr(sep + 1), semicolons);
        if (!t || !f)
            throw InputError(fillText(coreText("ingressi", "Curva di alzata \"%1\", riga %2: servono due numeri, il "
                                                           "tempo in ms e l'apertura da 0 a 1."),
                                      {path, std::to_string(row)}),
                             "valve.lift_file");
        points.push_back({*t / 1000.0, *f});
    }
    if (points.empty())
        throw InputError(fillText(coreText("ingressi", "La curva di alzata \"%1\" non ha righe di valori."), {path}),
                         "valve.lift_file");
    return points;
}
