// The language of the texts a user sees: Italian (the texts as written) or
// English (from the translation embedded in the program). Every front end
// chooses it at start-up and installs it before its first run; the window
// may switch it later from its menu.
#pragma once

#include <QString>

enum class Language { italian, english };

// The language of a locale name as POSIX writes it ("en_US.UTF-8", "en",
// "it_IT", "C"): English for the "en" language, Italian for anything else,
// "C" and "POSIX" included.
Language languageOfLocale(const QString& locale);

// The language of the environment: the first of LC_ALL, LC_MESSAGES and LANG
// that is set and not empty decides, as the C library orders them; Italian
// when none is.
Language languageFromEnvironment();

// The window's choice: the language remembered under "lingua" in the
// application's settings ("it" or "en"), the environment's when none is.
Language chooseLanguage();

// Remembers language in the application's settings for the next start.
void rememberLanguage(Language language);

// Makes language the one of every text from now on: the core's messages
// (through its translation hook, installed on the first call), the texts of
// the command-line tools and, when an application object exists, its tr().
// Returns false when the English translation cannot be loaded (the texts
// then stay Italian).
bool installLanguage(Language language);

// The language installed last (Italian before any installation).
Language installedLanguage();

// A text of a front end translated in the installed language, as UTF-8:
// the same lookup as the core's coreText, for code that holds a QString.
QString translatedText(const char* context, const char* source);
