// The outermost handler of each tool: whatever escapes the tool's own
// handling (a library's exception, memory exhausted, a thread that cannot be
// started) ends the tool with a message in the user's language and an exit
// status, never with an abort.
#pragma once

#include <cstdio>
#include <exception>

#include <CLI/CLI.hpp>

#include "numeric/exception_text.h"
#include "numeric/translation.h"

// body's status, or for an exception out of it: 2 for a refused input or
// command line, 1 for any other failure, after "program: message" on
// standard error.
template <class Body>
int guardedMain(const char* program, Body&& body) noexcept {
    try {
        return body();
    } catch (const CLI::Error&) {
        std::fprintf(stderr, "%s: %s\n", program,
                     coreText("cli", "la riga di comando non è valida. Usare --help per l'elenco delle opzioni.").c_str());
        return 2;
    } catch (...) {
        const std::exception_ptr e = std::current_exception();
        std::fflush(stdout);
        std::fprintf(stderr, "%s: %s\n", program, exceptionText(e).c_str());
        return isRefusedInput(e) ? 2 : 1;
    }
}
