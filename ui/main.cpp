// condotto: the program entry. With no argument it starts with no result, as
// always; `condotto FILE.cnd` opens that saved result file; `--version` and
// `--help` answer on standard output without opening the window; an unknown
// option or a second file is refused with exit status 2. The message
// loop runs until the window is closed. The fields start with the inputs of
// the last run. Qt's own texts (file dialogs, message boxes) follow the
// window's language.
#include "i18n/window_language.h"
#include "numeric/exception_text.h"
#include "numeric/translation.h"
#include "ui/SorrinMain.h"
#include "ui/language_menu.h"
#include "ui/result_files.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>

#include <cstdio>
#include <cstring>
#include <exception>

namespace {

// An exception must not cross Qt's event loop: one that escapes an event's
// handling is caught here, written to standard error and shown in a message
// box once the event has returned; the window goes on.
class GuardedApplication final : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            report(std::current_exception());
            return false;
        }
    }

    static void report(std::exception_ptr e) {
        const QString text = QString::fromStdString(exceptionText(e));
        std::fprintf(stderr, "condotto: %s\n", text.toLocal8Bit().constData());
        if (QCoreApplication::instance() == nullptr) return;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [text] { QMessageBox::critical(nullptr, QStringLiteral("condotto"), text); }, Qt::QueuedConnection);
    }
};

int windowMain(int argc, char* argv[]);

} // namespace

int main(int argc, char* argv[]) {
    try {
        return windowMain(argc, argv);
    } catch (...) {
        // Out of the event loop or before it: the message on standard error.
        std::fprintf(stderr, "condotto: %s\n", exceptionText(std::current_exception()).c_str());
        return 1;
    }
}

namespace {

int windowMain(int argc, char* argv[]) {
    // The language chosen last in the window, else the environment's.
    installLanguage(chooseLanguage());
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("condotto %s\n", CONDOTTO_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("%s", coreText("condotto", "Uso: condotto [FILE.cnd]\n"
                                                   "Apre la finestra di simulazione; con FILE.cnd mostra quel file dei "
                                                   "risultati.\n"
                                                   "  -h,--help   mostra questo aiuto ed esce\n"
                                                   "  --version   mostra la versione ed esce\n")
                                  .c_str());
            return 0;
        }
    }
    GuardedApplication application(argc, argv);
    // Qt has taken its own options out (-platform, -style, ...): what is
    // left is at most one result file. An unknown option or a second file is
    // refused before the window opens, as the command-line tools refuse them.
    const QStringList arguments = QApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const std::string argument = arguments[i].toStdString();
        if (argument.size() > 1 && argument[0] == '-') {
            std::fprintf(stderr, "condotto: %s\n",
                         fillText(coreText("condotto", "l'opzione \"%1\" non esiste. Usare --help per l'elenco delle "
                                                       "opzioni."),
                                  {argument})
                             .c_str());
            return 2;
        }
        if (i > 1) {
            std::fprintf(stderr, "condotto: %s\n",
                         fillText(coreText("condotto", "l'argomento \"%1\" è di troppo: si apre un solo file dei "
                                                       "risultati."),
                                  {argument})
                             .c_str());
            return 2;
        }
    }
    installWindowLanguage(installedLanguage());  // now also for the window's tr()
    installQtTranslations(installedLanguage());  // the file dialogs' and message boxes' own texts
    TDulvaneMainW DulvaneMainW;
    DulvaneMainW.Files1->restoreLastInputs();  // the inputs of the last run
    DulvaneMainW.show();
    // Qt has taken its own options out; what is left is the file, if any.
    DulvaneMainW.openArguments(QApplication::arguments());
    return application.exec();
}

} // namespace
