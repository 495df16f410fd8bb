/*
 * Offers the choice of language in the menu bar and swaps the translator that holds Qt's own
 * texts. The two functions work apart: the menu item passes the choice to rememberLanguage and
 * reports it, but reloads nothing in the running window. installQtTranslations needs the
 * application object to exist.
 */
#include "ui/language_menu.h"

#include <QAction>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTranslator>

#include "i18n/window_language.h"

QAction* addLanguageMenu(QMainWindow* window) {
    QMenu* menu = window->menuBar()->addMenu(QCoreApplication::translate("TDulvaneMainW", "lingua"));
    menu->setObjectName("lingua1");
    // The language's own name, the same in both languages.
    QAction* english = menu->addAction(QStringLiteral("English"));
    english->setObjectName("English1");
    english->setCheckable(true);
    // Set before the connection below, since setChecked emits toggled and would otherwise store a
    // choice the user has not made.
    english->setChecked(chooseLanguage() == Language::english);
    QObject::connect(english, &QAction::toggled, window, [window](bool checked) {
        const Language language = checked ? Language::english : Language::italian;
        rememberLanguage(language);
        // Compared with the language now running: in an Italian session, ticking announces English
        // for the next start, and unticking again reports no change.
        const QString notice =
            language == installedLanguage()
                ? QCoreApplication::translate("TDulvaneMainW", "lingua: nessun cambiamento")
                : checked ? QCoreApplication::translate("TDulvaneMainW",
                                                        "lingua: inglese dal prossimo avvio di condotto")
                          : QCoreApplication::translate("TDulvaneMainW",
                                                        "lingua: italiano dal prossimo avvio di condotto");
        window->statusBar()->showMessage(notice, 15000);
    });
    return english;
}

bool installQtTranslations(Language language) {
    // One translator for the whole process, reloaded when the language changes.
    static QTranslator* qtTexts = nullptr;
    if (qtTexts == nullptr) qtTexts = new QTranslator;
    // Taken out before anything else, so English, or a failed load, leaves no earlier translation
    // in place.
    QCoreApplication::removeTranslator(qtTexts);
    if (language == Language::english) return true;  // Qt's texts are written in English
    if (!qtTexts->load(QStringLiteral("qtbase_it"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return false;
    return QCoreApplication::installTranslator(qtTexts);
}
