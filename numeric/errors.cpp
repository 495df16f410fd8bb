#include "numeric/errors.h"

namespace {

std::string faultText(FloatFault fault) {
    switch (fault) {
    case FloatFault::invalidOperation: return "operazione in virgola mobile non valida";
    case FloatFault::divisionByZero: return "divisione per zero in virgola mobile";
    case FloatFault::overflow: return "overflow in virgola mobile";
    }
    return "errore in virgola mobile";
}

std::string capitalised(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

} // namespace

RangeError::RangeError(long long index, long long first, long long last)
    : CondottoError("Indice " + std::to_string(index) + " fuori dall'intervallo ammesso " +
                    std::to_string(first) + ".." + std::to_string(last) + ".") {}

FloatError::FloatError(FloatFault fault, const std::string& where)
    : CondottoError(capitalised(faultText(fault)) + (where.empty() ? "" : " (" + where + ")") + "."),
      fault_(fault) {}

FloatError FloatError::withMessage(FloatFault fault, const std::string& message) {
    return FloatError(Message{}, fault, message);
}

void raiseRange(long long index, long long first, long long last) { throw RangeError(index, first, last); }

void raiseFloat(FloatFault fault, const char* where) { throw FloatError(fault, where ? where : ""); }
