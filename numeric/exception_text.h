// The message of any exception as a user reads it. The front ends catch
// everything at their outermost level and show this text: condotto's own
// errors as they are, and the exceptions of the standard library (memory
// exhausted, a thread that could not be started, an iostream failure) as a
// sentence of ours in the user's language instead of the library's English.
#pragma once

#include <exception>
#include <string>

// The text of e (the current exception when called in a handler with
// std::current_exception()); never throws.
std::string exceptionText(std::exception_ptr e) noexcept;

// Whether e is an input that the program refuses (an InputError) rather
// than a failure while working: the tools leave with status 2 for it, 1
// otherwise.
bool isRefusedInput(std::exception_ptr e) noexcept;
