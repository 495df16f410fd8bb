#include "ui/result_files.h"

#include "numeric/errors.h"
#include "numeric/system_reason.h"
#include "run/atomic_file.h"
#include "run/input_set.h"
#include "run/result_file_name.h"
#include "ui/SorrinMain.h"
#include "ui/model_panel.h"
#include "ui/radio_group.h"
#include "ui/system_panel.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <filesystem>
#include <string_view>

namespace {

constexpr const char* lastInputsKey = "ingressi/ultimi";
constexpr qint64 copyChunk = 1 << 20;  // [bytes]

QSettings settings() { return QSettings(QSettings::IniFormat, QSettings::UserScope, "condotto", "condotto"); }

// The window's field of an input key.
QLineEdit* fieldOf(TDulvaneMainW& w, std::string_view key) {
    if (key == "volume_l") return w.Edit2;
    if (key == "length_mm") return w.Edit3;
    if (key == "diameter_mm") return w.Edit1;
    if (key == "pressure_atm") return w.Edit4;
    if (key == "x1_mm") return w.Edit5;
    if (key == "x2_mm") return w.Edit6;
    return nullptr;
}

QString shortest(double v) {
    char text[32];
    const auto r = std::to_chars(text, text + sizeof text, v);
    return QString::fromLatin1(text, static_cast<int>(r.ptr - text));
}

std::string copyFailure(const char*, const std::string& path, int error) {
    return ResultFiles::tr("Impossibile scrivere \"%1\": %2")
        .arg(QString::fromStdString(path), QString::fromStdString(systemReason(error)))
        .toStdString();
}

// Copies from to to through the atomic-file unit: nothing under to's name
// until the copy is complete.
void copyFile(const QString& from, const QString& to) {
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        throw IoError(ResultFiles::tr("Impossibile leggere \"%1\": %2").arg(from, in.errorString()).toStdString());
    AtomicFile out(to.toStdString(), copyFailure);
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(copyChunk);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            throw IoError(ResultFiles::tr("Impossibile leggere \"%1\": %2").arg(from, in.errorString()).toStdString());
        out.write(chunk.constData(), static_cast<std::size_t>(chunk.size()));
    }
    out.commit();
}

// True when the sensor traces of h follow pLeft at the meshes that the
// sensor positions of in give (0 for a mesh beyond the duct), within the
// file's four to six significant digits; true when h cannot tell (no pLeft).
bool sensorsFollow(const RunHistory& h, const RunInputs& in) {
    if (!h.has(Quantity::pLeft) || h.nMesh <= 0 || !(h.dx > 0)) return true;
    const float* pLeft = h.field[static_cast<int>(Quantity::pLeft)].data();
    for (int s = 0; s < 2; ++s) {
        const std::vector<double>& trace = s == 0 ? h.sensor1 : h.sensor2;
        const int mesh = sensorMesh(s == 0 ? in.x1 : in.x2, h.dx);
        if (mesh < 1) return false;
        for (int k = 0; k < h.steps && k < static_cast<int>(trace.size()); ++k) {
            const double expected =
                mesh <= h.nMesh ? pLeft[static_cast<std::size_t>(k) * h.nMesh + (mesh - 1)] : 0.0;
            if (!(std::abs(trace[k] - expected) <= 1e-3 * std::max(1.0, std::abs(expected)))) return false;
        }
    }
    return true;
}

// A run's inputs are all known; those of a file read back are not.
bool completeInputs(const RunInputs& in) { return in.gasFlag >= 0 && std::isfinite(in.volume); }

} // namespace

ResultFiles::ResultFiles(TDulvaneMainW& window) : window_(window) {
    menu_ = new QMenu(tr("file"), &window);
    menu_->setObjectName("FileMenu");
    askSave = [this](const QString& title, const QString& filter, const QString& name) {
        return QFileDialog::getSaveFileName(&window_, title, name, filter);
    };
    askOpen = [this](const QString& title, const QString& filter, const QString&) {
        return QFileDialog::getOpenFileName(&window_, title, QString(), filter);
    };
    const QString results = tr("risultati (*.cnd *.nc);;tutti i file (*)");
    const QString sets = tr("insiemi di ingressi (*.json);;tutti i file (*)");
    saveResults_ = add(tr("salva risultati con nome..."), "SalvaRisultati", [this, results] {
        const QString path = askSave(tr("salva risultati con nome"), results, QString());
        if (!path.isEmpty()) saveResultsAs(path);
    });
    add(tr("file dei risultati del calcolo..."), "FileRisultati", [this, results] {
        const QString path = askSave(tr("file dei risultati del calcolo"), results, resultFile_);
        if (path.isEmpty()) return;
        resultFile_ = path;
        window_.StatusLabel->setText(tr("i prossimi calcoli scrivono in %1").arg(path));
    });
    menu_->addSeparator();
    add(tr("salva ingressi..."), "SalvaIngressi", [this, sets] {
        const QString path = askSave(tr("salva ingressi"), sets, QStringLiteral("ingressi.json"));
        if (!path.isEmpty()) saveInputs(path);
    });
    add(tr("carica ingressi..."), "CaricaIngressi", [this, sets] {
        const QString path = askOpen(tr("carica ingressi"), sets, QString());
        if (!path.isEmpty()) loadInputs(path);
    });
    setResultShown(false);
}

QAction* ResultFiles::add(const QString& text, const char* name, const std::function<void()>& action) {
    QAction* a = menu_->addAction(text);
    a->setObjectName(name);
    QObject::connect(a, &QAction::triggered, menu_, [this, action] { guarded(action); });
    return a;
}

void ResultFiles::setResultShown(bool shown) { saveResults_->setEnabled(shown); }

void ResultFiles::guarded(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        window_.showError(QString::fromUtf8(error.what()));
    }
}

QString ResultFiles::inputsPathOf(const QString& resultFile) {
    return QString::fromStdString(std::filesystem::path(resultFile.toStdString()).replace_extension(".json").string());
}

void ResultFiles::saveResultsAs(const QString& path) {
    const RunHistory* h = window_.history();
    // A run that completed no record left the previous file, not its own.
    if (!h || h->inputs.resultFile.empty() || h->steps == 0)
        throw InputError(tr("Nessun file dei risultati da salvare: calcolare o aprire un risultato.").toStdString());
    const QString from = QString::fromStdString(h->inputs.resultFile);
    if (QFileInfo(from).canonicalFilePath() == QFileInfo(path).canonicalFilePath())
        throw InputError(tr("Il risultato è già in \"%1\".").arg(path).toStdString());
    copyFile(from, path);
    // The full result file beside the text file goes along, under the new name.
    const QString fullFrom = QString::fromStdString(ncFileFor(from.toStdString(), ResultFormat::both));
    const QString fullTo = QString::fromStdString(ncFileFor(path.toStdString(), ResultFormat::both));
    if (fullFrom != from && fullTo != path && !fullTo.isEmpty() && QFileInfo(fullFrom).isFile()) copyFile(fullFrom, fullTo);
    const QString inputs = inputsPathOf(from);
    if (QFile::exists(inputs)) copyFile(inputs, inputsPathOf(path));
    else if (completeInputs(h->inputs)) writeInputSet(h->inputs, inputsPathOf(path).toStdString());
    window_.StatusLabel->setText(tr("risultato salvato in %1").arg(path));
}

void ResultFiles::saveInputs(const QString& path) { writeInputSet(window_.readInputs(), path.toStdString()); }

void ResultFiles::loadInputs(const QString& path) { showInputs(readInputSet(path.toStdString())); }

void ResultFiles::showInputs(const RunInputs& inputs) {
    for (const InputKey& key : inputKeys)
        if (QLineEdit* field = fieldOf(window_, key.key)) field->setText(shortest(keyValue(inputs, key)));
    window_.RadioGroup1->setItemIndex(inputs.gasFlag == 0 ? 1 : 0);
    window_.Model1->show(inputs);
    window_.System1->showSystem(inputs);  // a set with ducts: its system in the dock "sistema"
}

QString ResultFiles::showInputsOf(RunHistory& history) {
    // A full result file (.nc) holds its inputs itself.
    if (completeInputs(history.inputs)) {
        showInputs(history.inputs);
        return tr("ingressi dal file %1").arg(QString::fromStdString(history.inputs.resultFile));
    }
    const QString path = inputsPathOf(QString::fromStdString(history.inputs.resultFile));
    if (!QFileInfo(path).isFile())
        return tr("manca l'insieme di ingressi %1: i campi non sono gli ingressi di questo risultato").arg(path);
    RunInputs inputs;
    try {
        inputs = readInputSet(path.toStdString());
    } catch (const std::exception& error) {
        return tr("insieme di ingressi illeggibile (%1): i campi non sono gli ingressi di questo risultato")
            .arg(QString::fromUtf8(error.what()));
    }
    // A set that builds another duct belongs to another run: its meshes as
    // the duct's construction counts them with the set's own mesh length.
    int meshes = -1;
    try {
        meshes = meshCountOf(inputs.length, inputs.model.meshLength);
    } catch (const std::exception&) {
        // A length or mesh length that builds no duct: no fit.
    }
    if (meshes != history.nMesh)
        return tr("l'insieme di ingressi %1 dà %2 mesh, il risultato ne ha %3: i campi non sono gli ingressi di "
                  "questo risultato")
            .arg(path)
            .arg(meshes)
            .arg(history.nMesh);
    if (!sensorsFollow(history, inputs))
        return tr("i sensori del risultato non leggono alle posizioni dell'insieme di ingressi %1: i campi non sono "
                  "gli ingressi di questo risultato")
            .arg(path);
    inputs.resultFile = history.inputs.resultFile;
    history.inputs = inputs;
    showInputs(inputs);
    return tr("ingressi da %1").arg(path);
}

void ResultFiles::runEnded(const RunHistory& history) {
    const QString result = QString::fromStdString(history.inputs.resultFile);
    if (result.isEmpty() || !QFileInfo(result).isFile()) return;
    guarded([&] { writeInputSet(history.inputs, inputsPathOf(result).toStdString()); });
}

void ResultFiles::rememberInputs(const RunInputs& inputs) {
    settings().setValue(lastInputsKey, QString::fromStdString(inputSetJson(inputs)));
}

bool ResultFiles::restoreLastInputs() {
    const QString json = settings().value(lastInputsKey).toString();
    if (json.isEmpty()) return false;
    try {
        showInputs(parseInputSet(json.toStdString()));
    } catch (const std::exception&) {
        return false;  // a damaged entry: the fields keep their defaults
    }
    return true;
}
