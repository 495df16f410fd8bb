// The values of the tools' options that read a result file: numbers in the
// syntax of condotto-run's inputs (blanks, a sign, an exponent; a point as
// decimal separator), and positions along the duct of the file read.
#pragma once

#include <charconv>
#include <optional>
#include <string>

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
