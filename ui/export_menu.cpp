#include "ui/export_menu.h"

#include "analysis/csv_export.h"
#include "numeric/errors.h"
#include "ui/SorrinMain.h"
#include "ui/chart_layer.h"
#include "ui/position_time_map.h"
#include "ui/probe_list.h"
#include "ui/view_pictures.h"

#include <QActionGroup>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>

#include <exception>
#include <vector>

namespace {
constexpr QSize closedMapSize(900, 600);  // [px] the map's picture while its dock is closed
constexpr const char* dialectKey = "esporta/dialetto_csv";  // "rfc" or "it"

QSettings settings() { return QSettings(QSettings::IniFormat, QSettings::UserScope, "condotto", "condotto"); }
} // namespace

ExportMenu::ExportMenu(TDulvaneMainW& window) : window_(window) {
    menu_ = new QMenu(tr("esporta"), &window);
    menu_->setObjectName("EsportaMenu");
    askPath = [this](const QString& title, const QString& filter, const QString& name) {
        return QFileDialog::getSaveFileName(&window_, title, name, filter);
    };
    addViewMenu(View::time, tr("grafico nel tempo"), "tempo");
    addViewMenu(View::duct, tr("grafico del condotto"), "condotto");
    addViewMenu(View::map, tr("mappa posizione-tempo"), "mappa");
    menu_->addSeparator();
    const QString csv = tr("tabelle CSV (*.csv)");
    auto table = [&](const QString& text, const char* object, const char* name, void (ExportMenu::*save)(const QString&)) {
        QAction* a = menu_->addAction(text);
        a->setObjectName(object);
        tables_.push_back(a);
        QObject::connect(a, &QAction::triggered, menu_, [this, text, csv, name, save] {
            ask(text, csv, QString::fromUtf8(name), [this, save](const QString& path) { (this->*save)(path); });
        });
    };
    table(tr("tracce nel tempo (CSV)..."), "EsportaTracce", "tracce.csv", &ExportMenu::saveTraces);
    table(tr("profilo del condotto al cursore (CSV)..."), "EsportaProfilo", "profilo.csv", &ExportMenu::saveProfile);
    table(tr("campo posizione-tempo (CSV)..."), "EsportaCampo", "campo.csv", &ExportMenu::saveField);
    QMenu* form = menu_->addMenu(tr("formato CSV"));
    form->setObjectName("FormatoCsv");
    auto* group = new QActionGroup(form);
    rfcItem_ = form->addAction(tr("RFC 4180: virgole, punto decimale (programmi, fogli in inglese)"));
    italianItem_ = form->addAction(tr("foglio di calcolo italiano: punti e virgola, virgola decimale"));
    rfcItem_->setObjectName("CsvRfc");
    italianItem_->setObjectName("CsvItaliano");
    for (QAction* a : {rfcItem_, italianItem_}) {
        a->setCheckable(true);
        group->addAction(a);
    }
    QObject::connect(rfcItem_, &QAction::triggered, menu_, [this] { setDialect(rfcCsv); });
    QObject::connect(italianItem_, &QAction::triggered, menu_, [this] { setDialect(italianCsv); });
    const std::optional<CsvDialect> remembered =
        csvDialectByName(settings().value(dialectKey, QStringLiteral("rfc")).toString().toStdString());
    dialect_ = remembered.value_or(rfcCsv);
    (dialect_.separator == italianCsv.separator ? italianItem_ : rfcItem_)->setChecked(true);
    setResultShown(false);
}

void ExportMenu::setDialect(CsvDialect dialect) {
    dialect_ = dialect;
    (dialect.separator == italianCsv.separator ? italianItem_ : rfcItem_)->setChecked(true);
    settings().setValue(dialectKey, QString::fromLatin1(csvDialectName(dialect)));
}

void ExportMenu::setResultShown(bool shown) {
    for (QAction* a : tables_) a->setEnabled(shown);
}

void ExportMenu::addViewMenu(View view, const QString& title, const QString& name) {
    QMenu* sub = menu_->addMenu(title);
    auto picture = [&](const QString& text, const QString& filter, const QString& suffix, double ratio) {
        QAction* a = sub->addAction(text);
        QObject::connect(a, &QAction::triggered, menu_, [this, view, text, filter, name, suffix, ratio] {
            // 0: the screen's pixel ratio, read when the item is chosen
            const double r = ratio > 0 ? ratio : window_.devicePixelRatioF();
            ask(text, filter, name + suffix, [this, view, r](const QString& path) { savePicture(view, path, r); });
        });
    };
    picture(tr("immagine PNG..."), tr("immagini PNG (*.png)"), ".png", 0);
    picture(tr("immagine PNG 2x..."), tr("immagini PNG (*.png)"), ".png", 2);
    picture(tr("disegno SVG..."), tr("disegni SVG (*.svg)"), ".svg", 1);
    picture(tr("documento PDF..."), tr("documenti PDF (*.pdf)"), ".pdf", 1);
    if (view != View::map) {
        QAction* a = sub->addAction(tr("copia negli appunti"));
        QObject::connect(a, &QAction::triggered, menu_, [this, view] { copyToClipboard(view); });
    }
}

void ExportMenu::ask(const QString& title, const QString& filter, const QString& name,
                     const std::function<void(const QString&)>& save) {
    const QString path = askPath(title, filter, name);
    if (path.isEmpty()) return;
    try {
        save(path);
    } catch (const std::exception& error) {
        window_.showError(QString::fromUtf8(error.what()));
    }
}

void ExportMenu::savePicture(View view, const QString& path, double ratio) {
    switch (view) {
    case View::time: saveViewPicture(*window_.Chart2, path, ratio); return;
    case View::duct: saveViewPicture(*window_.Chart1, path, ratio); return;
    case View::map:
        if (window_.Map1->isVisible() || !window_.history()) saveViewPicture(*window_.Map1, path, ratio);
        else saveMapPicture(*window_.history(), window_.quantity(), window_.cursor(), closedMapSize, path, ratio);
        return;
    }
}

void ExportMenu::copyToClipboard(View view) {
    copyViewToClipboard(view == View::time ? static_cast<QWidget&>(*window_.Chart2) : *window_.Chart1);
}

namespace {
const RunHistory& shown(const TDulvaneMainW& window) {
    if (!window.history()) throw InputError(ExportMenu::tr("Nessun risultato da esportare: calcolare o aprire un risultato.").toStdString());
    return *window.history();
}
} // namespace

void ExportMenu::saveTraces(const QString& path) {
    std::vector<double> probes;
    for (const ProbeList::Probe& p : window_.ProbeList1->probes()) probes.push_back(p.xMm);
    writeTracesCsv(shown(window_), path.toStdString(), probes, dialect_);
}

void ExportMenu::saveProfile(const QString& path) {
    writeProfileCsv(shown(window_), window_.cursor(), path.toStdString(), dialect_);
}

void ExportMenu::saveField(const QString& path) { writeFieldCsv(shown(window_), path.toStdString(), dialect_); }
