// condotto: the program entry. It takes no arguments: the application, the
// main window and the message loop until the window is closed.
#include "ui/SorrinMain.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    TDulvaneMainW DulvaneMainW;
    DulvaneMainW.show();
    return application.exec();
}
