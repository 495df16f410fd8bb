#include "numeric/errors.h"

#include "numeric/translation.h"

namespace {

std::string faultText(FloatFault fault) {
    switch (fault) {
    case FloatFault::invalidOperation: return coreText("errori", "operazione in virgola mobile non valida");
    case FloatFault::divisionByZero: return coreText("errori", "divisione per zero in virgola mobile");
    case FloatFault::overflow: return coreText("errori", "overflow in virgola mobile");
    }
    return coreText("errori", "errore in virgola mobile");
}

std::string capitalised(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

} // namespace

RangeError::RangeError(long long index, long long first, long long last)
    : CondottoError(fillText(coreText("errori", "Indice %1 fuori dall'intervallo ammesso %2..%3."),
                             {std::to_string(index), std::to_string(first), std::to_string(last)})) {}

FloatError::FloatError(FloatFault fault, const std::string& where)
    : CondottoError(capitalised(faultText(fault)) +
                    (where.empty() ? "" : " (" + coreText("luogo", where.c_str()) + ")") + "."),
      fault_(fault) {}

FloatError FloatError::withMessage(FloatFault fault, const std::string& message) {
    return FloatError(Message{}, fault, message);
}

void raiseRange(long long index, long long first, long long last) { throw RangeError(index, first, last); }

void raiseFloat(FloatFault fault, const char* where) { throw FloatError(fault, where ? where : ""); }
