// condotto: the program entry. With no argument it starts with no result, as
// always; `condotto FILE.cnd` opens that saved result file. The message loop
// runs until the window is closed. The fields start with the inputs of the
// last run.
#include "ui/SorrinMain.h"
#include "ui/result_files.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    TDulvaneMainW DulvaneMainW;
    DulvaneMainW.Files1->restoreLastInputs();  // the inputs of the last run
    DulvaneMainW.show();
    // Qt has taken its own options out; what is left is the file, if any.
    DulvaneMainW.openArguments(QApplication::arguments());
    return application.exec();
}
