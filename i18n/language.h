// The language of the texts a user sees: Italian (the texts as written) or
// English (from the table of translations built into the program, see
// i18n/english_texts.h). Every front end chooses it at start-up and installs
// it before its first run. This part needs no Qt: the command-line tools and
// the Python module use it alone; the window adds its own part
// (i18n/window_language.h).
#pragma once

#include <string_view>

enum class Language { italian, english };

// The language of a locale name as POSIX writes it ("en_US.UTF-8", "en",
// "it_IT", "C"): English for the "en" language, Italian for anything else,
// "C" and "POSIX" included.
Language languageOfLocale(std::string_view locale);

// The language of the environment: the first of LC_ALL, LC_MESSAGES and LANG
// that is set and not empty decides, as the C library orders them; Italian
// when none is.
Language languageFromEnvironment();

// Makes language the one of the core's messages and of the command-line
// tools' texts from now on (through the core's translation hook, installed
// on the first call). Safe while other threads form messages. Returns true:
// the English table is part of the program.
bool installLanguage(Language language);

// The language installed last (Italian before any installation).
Language installedLanguage();
