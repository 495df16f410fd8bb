// The places that a floating-point fault of the computation names ("massa
// al confine", "radice quadrata", ...). The computation passes them to its
// checks as plain literals on the hot path; the fault's message looks each
// up under the context "luogo" when it is formed, and this list gives them
// to the translation files.
#pragma once

#include <span>

std::span<const char* const> floatPlaces();
