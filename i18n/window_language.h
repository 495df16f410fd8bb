// The window's part of the language, with Qt: the choice remembered in the
// application's settings, and the English .qm (embedded as the resource
// :/i18n/condotto_en.qm) installed for the widgets' tr(). The core's
// messages come from the same table as in the command-line tools
// (i18n/language.h), so that the window and the tools cannot differ.
#pragma once

#include <QString>

#include "i18n/language.h"

// The window's choice: the language remembered under "lingua" in the
// application's settings ("it" or "en"), the environment's when none is.
Language chooseLanguage();

// Remembers language in the application's settings for the next start.
void rememberLanguage(Language language);

// Makes language the one of every text from now on: the core's messages
// (installLanguage) and, when an application object exists, its tr(); the
// widgets get a LanguageChange event. Returns false when the English
// translation for tr() cannot be loaded (every text then stays Italian).
bool installWindowLanguage(Language language);

// A text of a front end translated in the installed language, as UTF-8:
// the same lookup as the core's coreText, for code that holds a QString.
QString translatedText(const char* context, const char* source);
