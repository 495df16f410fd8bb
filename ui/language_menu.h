// The menu "lingua" of the window: one checkable item "English". The choice
// is remembered in the user's settings and takes effect at the next start of
// the program (the window builds its texts once); the status bar says so.
// Qt's own texts (the buttons and captions of the file dialogs and message
// boxes) come from Qt's translations, loaded for the same language.
#pragma once

#include "i18n/language.h"

class QAction;
class QMainWindow;

// Installs Qt's own translation for language in the application: qtbase_it
// from Qt's translations folder (QLibraryInfo::TranslationsPath) for
// Italian; none for English, the language Qt's texts are written in. Replaces
// the one installed before. False when the file is missing or unreadable:
// Qt's texts then stay English.
bool installQtTranslations(Language language);

// Adds the menu to window's menu bar; returns the item "English", checked
// when English is the language chosen for the next start.
QAction* addLanguageMenu(QMainWindow* window);
