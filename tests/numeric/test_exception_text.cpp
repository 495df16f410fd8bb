#include <gtest/gtest.h>

#include <cerrno>
#include <ios>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>

#include "numeric/errors.h"
#include "numeric/exception_text.h"
#include "numeric/system_reason.h"

namespace {

// The library's exceptions become sentences of ours; our own errors keep
// their message; none shows the library's English text.
TEST(ExceptionText, EveryKindBecomesOurMessage) {
    struct Case {
        const char* what;
        std::exception_ptr e;
        std::string expected;
        bool refused;
    };
    const Case cases[] = {
        {"our input error", std::make_exception_ptr(InputError("Valore rifiutato.", "volume_l")), "Valore rifiutato.",
         true},
        {"our file error", std::make_exception_ptr(IoError("File illeggibile.")), "File illeggibile.", false},
        {"memory", std::make_exception_ptr(std::bad_alloc()), "Memoria insufficiente", false},
        {"a vector too long", std::make_exception_ptr(std::length_error("vector::reserve")), "Memoria insufficiente",
         false},
        {"a thread not created", std::make_exception_ptr(std::system_error(EAGAIN, std::generic_category(), "thread")),
         "Errore del sistema: " + systemReason(EAGAIN), false},
        {"an iostream failure", std::make_exception_ptr(std::ios_base::failure("basic_filebuf::underflow")),
         "Errore di lettura o scrittura di un file", false},
        {"anything else", std::make_exception_ptr(std::runtime_error("boom")), "Errore interno: boom.", false},
        {"not an exception class", std::make_exception_ptr(42), "Errore sconosciuto.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = exceptionText(c.e);
        EXPECT_NE(text.find(c.expected), std::string::npos) << text;
        EXPECT_EQ(text.find("basic_filebuf"), std::string::npos) << text;
        EXPECT_EQ(isRefusedInput(c.e), c.refused);
    }
}

} // namespace
