// The menu "?" of the window: "guida", a short guide (what the tool answers,
// the commands, the views and the keys), and "informazioni" (the program,
// its version and licence, and the libraries the window is built with and
// their licences). Each opens a dialog of its own, not modal, once: a second
// choice brings the open one to the front.
#pragma once

#include <QString>

class QMainWindow;
class QMenu;

// Adds the menu to window's menu bar and returns it.
QMenu* addHelpMenu(QMainWindow* window);

// The two texts as the dialogs show them (rich text), in the installed
// language.
QString guideText();
QString aboutText();
