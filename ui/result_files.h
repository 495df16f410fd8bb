// Where results and inputs go: the menu "file" with
//   "salva risultati con nome..."   copies the result file shown and its
//                                   inputs (<name>.json beside it) elsewhere;
//   "file dei risultati..."         the file the next runs write, instead of
//                                   "condotto.cnd" in the working directory;
//   "salva ingressi..." / "carica ingressi..."  the six inputs and the gas as
//                                   an input set (run/input_set.h).
// After each run the inputs are written beside its result file, under its
// name with the extension .json, as condotto-run does; opening a result
// reads them back into the fields. The last inputs run
// are remembered (QSettings) and restored when the program starts. Every
// copy is written beside its final name and renamed when complete.
#pragma once

#include "run/run_history.h"

#include <QCoreApplication>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class TDulvaneMainW;

class ResultFiles {
    Q_DECLARE_TR_FUNCTIONS(ResultFiles)

public:
    // title of the dialog, the file filter, the suggested name; empty: cancelled
    using PathAsker = std::function<QString(const QString& title, const QString& filter, const QString& name)>;

    explicit ResultFiles(TDulvaneMainW& window);

    QMenu* menu() const { return menu_; }
    PathAsker askSave;
    PathAsker askOpen;

    // The result file of the next run ("condotto.cnd" unless chosen).
    QString resultFile() const { return resultFile_; }
    void setResultFile(const QString& path) { resultFile_ = path; }

    // What the items do once the path is known; they throw (IoError,
    // InputError) where the items show the error.
    void saveResultsAs(const QString& path);
    void saveInputs(const QString& path);
    void loadInputs(const QString& path);

    // The inputs in the window's fields and gas choice.
    void showInputs(const RunInputs& inputs);

    // A result opened from a file: the inputs of its input set (the .json
    // beside it) in the fields and in history.inputs, when it has one that
    // reads and fits the file (the same mesh count, the sensor traces at the
    // meshes of its sensor positions). Returns the note for the
    // status bar: where the inputs came from, or that the fields are not this
    // result's inputs and why.
    QString showInputsOf(RunHistory& history);

    // After a run whose result file holds its records: its inputs beside it.
    void runEnded(const RunHistory& history);
    // "salva risultati con nome..." needs a result file shown: enabled with one.
    void setResultShown(bool shown);

    // The last inputs run, kept in the user's settings.
    static void rememberInputs(const RunInputs& inputs);
    // Puts the remembered inputs in the fields; false when there are none.
    bool restoreLastInputs();

    // "dir/name.cnd" -> "dir/name.json".
    static QString inputsPathOf(const QString& resultFile);

private:
    QAction* add(const QString& text, const char* name, const std::function<void()>& action);
    void guarded(const std::function<void()>& action);

    TDulvaneMainW& window_;
    QMenu* menu_;
    QAction* saveResults_ = nullptr;
    QString resultFile_ = QStringLiteral("condotto.cnd");
};
