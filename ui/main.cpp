// condotto: the program entry. With no argument it starts with no result, as
// always; `condotto FILE.cnd` opens that saved result file; `--version` and
// `--help` answer on standard output without opening the window. The message
// loop runs until the window is closed. The fields start with the inputs of
// the last run. Qt's own texts (file dialogs, message boxes) follow the
// window's language.
#include "i18n/language.h"
#include "numeric/translation.h"
#include "ui/SorrinMain.h"
#include "ui/language_menu.h"
#include "ui/result_files.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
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
    QApplication application(argc, argv);
    installLanguage(installedLanguage());  // now also for the window's tr()
    installQtTranslations(installedLanguage());  // the file dialogs' and message boxes' own texts
    TDulvaneMainW DulvaneMainW;
    DulvaneMainW.Files1->restoreLastInputs();  // the inputs of the last run
    DulvaneMainW.show();
    // Qt has taken its own options out; what is left is the file, if any.
    DulvaneMainW.openArguments(QApplication::arguments());
    return application.exec();
}
