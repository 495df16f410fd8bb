// The values of the tools' options that read a result file: numbers in the
// syntax of condotto-run's inputs (blanks, a sign, an exponent; a point as
// decimal separator), positions along the duct of the file read, and the
// names of the files written.
#pragma once

#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "numeric/errors.h"
#include "numeric/translation.h"
#include "run/number_syntax.h"
#include "run/run_history.h"

// The value of an option's text; InputError naming the option and the text
// when it is not a finite number ("2,5", "nan", "inf", "1e400").
inline double optionNumber(const std::string& text, const std::string& option) {
    const std::optional<double> v = parseNumber(text);
    if (!v)
        throw InputError(fillText(coreText("cli", "%1: il valore \"%2\" non è un numero valido. Scrivere un numero con "
                                                  "il punto come separatore decimale, per esempio 1500 oppure 2.5."),
                                  {option, text}));
    return *v;
}

// The shortest text that reads back as v: 18029.99, 1500, -5.
inline std::string shortestText(double v) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}

// InputError unless x [mm] lies on the duct of history h, from the valve (0)
// to the open end: beyond the ends a trace would read the end's values under
// a position the duct does not have.
inline void checkDuctPosition(const RunHistory& h, double xMm, const std::string& option) {
    const double length = h.nMesh > 0 ? h.right.back() : 0.0;
    if (xMm >= 0.0 && xMm <= length) return;
    throw InputError(fillText(coreText("cli", "%1: la posizione %2 mm è fuori dal condotto del file \"%3\" (da 0 a %4 mm)."),
                              {option, shortestText(xMm), h.inputs.resultFile, shortestText(length)}));
}

// InputError when an output names the input file (the result file would be
// replaced by a table drawn from it) or when two outputs name the same file
// (only the last would remain). outputs: {option, path}, empty paths
// ignored. Paths compare after resolving "." and ".." and links; devices
// and pipes (/dev/stdout) take any number of outputs, one after the other.
inline void checkOutputNames(const std::string& input, const std::vector<std::pair<std::string, std::string>>& outputs) {
    namespace fs = std::filesystem;
    const auto resolved = [](const std::string& path) {
        std::error_code ec;
        const fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
        return ec ? fs::path(path).lexically_normal() : p;
    };
    // /dev/stdout and its kin are named as streams even when the shell sent
    // the stream to a file.
    const auto isStream = [](const std::string& path) {
        if (path.rfind("/dev/", 0) == 0 || path.rfind("/proc/self/fd/", 0) == 0) return true;
        std::error_code ec;
        const fs::file_status status = fs::status(path, ec);
        return !ec && fs::exists(status) && !fs::is_regular_file(status) && !fs::is_directory(status);
    };
    const fs::path in = resolved(input);
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const auto& [option, path] = outputs[i];
        if (path.empty() || isStream(path)) continue;
        const fs::path out = resolved(path);
        if (out == in)
            throw InputError(fillText(coreText("cli", "%1: \"%2\" è il file letto, che verrebbe sostituito: scegliere "
                                                      "un altro nome."),
                                      {option, path}));
        for (std::size_t j = 0; j < i; ++j)
            if (!outputs[j].second.empty() && resolved(outputs[j].second) == out)
                throw InputError(fillText(coreText("cli", "%1 e %2 scriverebbero lo stesso file \"%3\": scegliere nomi "
                                                          "diversi."),
                                          {outputs[j].first, option, path}));
    }
}

// The value of an integer option's text, from first to last; InputError
// naming the option, the text and what is accepted ("-j abc", "--passo
// nan", "--passo 1.5", "--passo 0"). accepted: what to write, in the
// message's words; empty: "un numero intero da first a last".
inline int optionInteger(const std::string& text, const std::string& option, long long first, long long last,
                         const std::string& accepted = {}) {
    const std::optional<double> v = parseNumber(text);
    if (v && *v == std::floor(*v) && *v >= static_cast<double>(first) && *v <= static_cast<double>(last))
        return static_cast<int>(*v);
    const std::string what =
        accepted.empty() ? fillText(coreText("cli", "un numero intero da %1 a %2"),
                                    {std::to_string(first), std::to_string(last)})
                         : accepted;
    throw InputError(fillText(coreText("cli", "%1: il valore \"%2\" non è ammesso: scrivere %3."), {option, text, what}));
}
