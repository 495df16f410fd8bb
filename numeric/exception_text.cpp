#include "numeric/exception_text.h"

#include <ios>
#include <new>
#include <stdexcept>
#include <system_error>

#include "numeric/errors.h"
#include "numeric/system_reason.h"
#include "numeric/translation.h"

namespace {

// The reason of a system error in our words when it carries an errno value;
// empty for another category (iostream's own codes say nothing more).
std::string reasonOf(const std::system_error& e) {
    const std::error_category& c = e.code().category();
    if (c == std::generic_category() || c == std::system_category()) return systemReason(e.code().value());
    return {};
}

std::string textOf(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const CondottoError& x) {
        return x.what();
    } catch (const std::bad_alloc&) {
        return coreText("errori", "Memoria insufficiente: l'operazione richiede più memoria di quella disponibile.");
    } catch (const std::length_error&) {
        return coreText("errori", "Memoria insufficiente: l'operazione richiede più memoria di quella disponibile.");
    } catch (const std::ios_base::failure& x) {
        const std::string reason = reasonOf(x);
        return reason.empty() ? coreText("errori", "Errore di lettura o scrittura di un file.")
                              : fillText(coreText("errori", "Errore di lettura o scrittura di un file: %1."), {reason});
    } catch (const std::system_error& x) {
        const std::string reason = reasonOf(x);
        return fillText(coreText("errori", "Errore del sistema: %1."),
                        {reason.empty() ? systemReason(0) : reason});
    } catch (const std::exception& x) {
        return fillText(coreText("errori", "Errore interno: %1."), {x.what()});
    } catch (...) {
        return coreText("errori", "Errore sconosciuto.");
    }
}

} // namespace

std::string exceptionText(std::exception_ptr e) noexcept {
    try {
        return textOf(e);
    } catch (...) {
        // Out of memory while writing the message itself.
        return "?";
    }
}

bool isRefusedInput(std::exception_ptr e) noexcept {
    try {
        std::rethrow_exception(e);
    } catch (const InputError&) {
        return true;
    } catch (...) {
        return false;
    }
}
