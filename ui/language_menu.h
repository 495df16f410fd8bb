// The menu "lingua" of the window: one checkable item "English". The choice
// is remembered in the user's settings and takes effect at the next start of
// the program (the window builds its texts once); the status bar says so.
#pragma once

class QAction;
class QMainWindow;

// Adds the menu to window's menu bar; returns the item "English", checked
// when English is the language chosen for the next start.
QAction* addLanguageMenu(QMainWindow* window);
