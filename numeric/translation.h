// The core's one door to the translation of its texts. The core writes its
// messages in Italian; a front end that shows them in another language
// installs a translator once at start-up, before any run starts. Without one
// (the library used alone, the tests of the core) every text stays Italian.
//
// A message with values is a template with numbered places %1 ... %9, looked
// up whole and then filled, so that a translation may put the values in its
// own order:
//   fillText(coreText("errori", "Indice %1 fuori dall'intervallo ammesso %2..%3."), {i, first, last})
// The extraction of the texts into the translation files reads
// coreText("context", "text") as Qt's translate(); CORE_TEXT_NOOP marks a text
// of a table that is looked up later with coreText(context, entry).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// Marks a literal for extraction; it stays the literal.
#define CORE_TEXT_NOOP(context, text) text

// Returns the translation of source; source itself when there is none. Both
// are UTF-8. Must be safe to call from several threads at once.
using CoreTranslator = std::string (*)(const char* context, const char* source);

// Installs translator (nullptr: the Italian texts) for the whole process.
// The installation is atomic; the front ends do it once before any run.
void setCoreTranslator(CoreTranslator translator);

// The text of source in the language that the front end chose.
std::string coreText(const char* context, const char* source);

// pattern with %1 ... %9 replaced by the values in order, in one pass (a
// value holding "%2" stays as it is); "%%" is one "%", and a place without a
// value stays as written.
std::string fillText(std::string_view pattern, std::initializer_list<std::string_view> values);

// A value of a message as the user reads it: up to 15 significant digits,
// point decimal, the shortest form ("0.0075", "1.5e-07"); "NaN" for NaN.
std::string numberText(double v);
