// The menu "esporta": pictures of the time chart, the duct chart and the
// position-time map (PNG at the screen's pixel ratio and at 2x, SVG, PDF),
// a chart copied to the clipboard, and the CSV tables of the run shown: the
// time traces with every probe, the duct profile at the cursor's record and
// the whole position-time field, in RFC 4180 or the spreadsheet dialect
// (semicolons, decimal commas) chosen under "formato CSV" and remembered in
// the user's settings. The file is asked of the user (askPath;
// tests replace it); an error is shown by the window and leaves nothing
// under the chosen name.
#pragma once

#include "run/csv_dialect.h"

#include <QCoreApplication>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QMenu;
class TDulvaneMainW;

class ExportMenu {
    Q_DECLARE_TR_FUNCTIONS(ExportMenu)

public:
    enum class View { time, duct, map };
    // title of the dialog, the file filter, the suggested name; empty: cancelled
    using PathAsker = std::function<QString(const QString& title, const QString& filter, const QString& name)>;

    explicit ExportMenu(TDulvaneMainW& window);

    QMenu* menu() const { return menu_; }
    PathAsker askPath;

    // What the menu's items do, once the path is known; they throw
    // (IoError, InputError) where the items show the error.
    void savePicture(View view, const QString& path, double ratio);
    void copyToClipboard(View view);
    void saveTraces(const QString& path);
    void saveProfile(const QString& path);
    void saveField(const QString& path);

    // The CSV tables need a result shown: their items are enabled with one.
    void setResultShown(bool shown);

    // The form of the CSV tables; setDialect checks its item and remembers it.
    CsvDialect dialect() const { return dialect_; }
    void setDialect(CsvDialect dialect);

private:
    void addViewMenu(View view, const QString& title, const QString& name);
    void ask(const QString& title, const QString& filter, const QString& name, const std::function<void(const QString&)>& save);

    TDulvaneMainW& window_;
    QMenu* menu_;
    std::vector<QAction*> tables_;
    QAction* rfcItem_ = nullptr;
    QAction* italianItem_ = nullptr;
    CsvDialect dialect_ = rfcCsv;
};
