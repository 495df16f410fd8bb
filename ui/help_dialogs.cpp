#include "ui/help_dialogs.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QtGlobal>

#ifndef CONDOTTO_VERSION
#define CONDOTTO_VERSION "0"
#endif

namespace {

QString text(const char* source) { return QCoreApplication::translate("Aiuto", source); }

// One dialog a kind, a child of window, found again by its name.
void showDialog(QMainWindow* window, const char* name, const QString& title, const QString& html, QSize size) {
    auto* dialog = window->findChild<QDialog*>(name);
    if (!dialog) {
        dialog = new QDialog(window);
        dialog->setObjectName(name);
        dialog->setWindowTitle(title);
        auto* browser = new QTextBrowser(dialog);
        browser->setObjectName(QString(name) + "Text");
        browser->setOpenExternalLinks(false);
        browser->setHtml(html);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
        QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
        auto* layout = new QVBoxLayout(dialog);
        layout->addWidget(browser);
        layout->addWidget(buttons);
        dialog->resize(size);
    }
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

QString item(const char* head, const char* body) { return QString("<li><b>%1</b> %2</li>").arg(text(head), text(body)); }

} // namespace

QString guideText() {
    QString html = "<h3>" + text(QT_TRANSLATE_NOOP("Aiuto", "Che cosa calcola condotto")) + "</h3><p>" +
                   text(QT_TRANSLATE_NOOP(
                       "Aiuto",
                       "Un plenum di volume dato, pieno d'aria o di gas di scarico a una pressione scelta, si scarica "
                       "attraverso una valvola in un condotto diritto di diametro costante, aperto all'atmosfera "
                       "all'altra estremità. condotto calcola il moto non stazionario del gas nel condotto per 2500 "
                       "passi di 1/36000 s e risponde a domande come queste: che pressione leggono i due sensori e "
                       "quando arriva il fronte d'onda; come l'onda si riflette all'estremità aperta e torna alla "
                       "valvola; come cambiano le onde con la lunghezza e il diametro del condotto, il volume e la "
                       "pressione del plenum, il gas.")) +
                   "</p><h3>" + text(QT_TRANSLATE_NOOP("Aiuto", "Comandi e viste")) + "</h3><ul>";
    html += item(QT_TRANSLATE_NOOP("Aiuto", "calcola:"),
                 QT_TRANSLATE_NOOP("Aiuto", "controlla i sei ingressi e il gas e calcola; il risultato va nel file dei "
                                            "risultati (condotto.cnd, o quello scelto nel menu «file») con i suoi "
                                            "ingressi accanto (.json), poi la finestra lo riproduce. «interrompi "
                                            "calcolo» ferma il calcolo (i passi fatti restano) o la riproduzione. "
                                            "«apri risultato...» mostra un risultato salvato e, se ne trova l'insieme "
                                            "di ingressi, ne rimette gli ingressi nei campi."));
    html += item(QT_TRANSLATE_NOOP("Aiuto", "riproduzione:"),
                 QT_TRANSLATE_NOOP("Aiuto", "la barra degli strumenti avvia e ferma la riproduzione, va al primo o "
                                            "all'ultimo passo o di un passo avanti o indietro; il cursore scorre i "
                                            "passi; si scelgono la velocità e la grandezza mostrata lungo il "
                                            "condotto."));
    html += item(QT_TRANSLATE_NOOP("Aiuto", "sensori e sonde:"),
                 QT_TRANSLATE_NOOP("Aiuto", "ogni sensore legge l'estremità sinistra della mesh in cui cade la sua "
                                            "posizione: la legenda e i segni dicono dove, per esempio S1 (60.24 mm). "
                                            "Un clic sul grafico del condotto o sulla mappa pone una sonda in quel "
                                            "punto; nel riquadro «sonde» se ne scrive la posizione in mm. La pressione "
                                            "di ogni sonda appare nel grafico nel tempo; un clic destro sulla sonda, "
                                            "nel grafico del condotto o nell'elenco, la rimuove."));
    html += item(QT_TRANSLATE_NOOP("Aiuto", "mappa posizione-tempo:"),
                 QT_TRANSLATE_NOOP("Aiuto", "la grandezza scelta su posizione e tempo: i fronti e le loro riflessioni "
                                            "sono i bordi inclinati dei campi di colore. Un clic sposta il cursore a "
                                            "quell'istante e pone una sonda."));
    html += item(QT_TRANSLATE_NOOP("Aiuto", "confronto:"),
                 QT_TRANSLATE_NOOP("Aiuto", "il calcolo precedente resta in grigio; «sovrapponi risultato...» e "
                                            "«sovrapponi misure...» aggiungono un altro risultato o tracce misurate "
                                            "(CSV); il riquadro «confronto» dà la differenza RMS e massima fra due "
                                            "tracce."));
    html += item(QT_TRANSLATE_NOOP("Aiuto", "esporta:"),
                 QT_TRANSLATE_NOOP("Aiuto", "i grafici e la mappa come immagine PNG, disegno SVG, documento PDF o "
                                            "negli appunti; le tracce nel tempo, il profilo al cursore e il campo "
                                            "posizione-tempo come tabelle CSV."));
    html += item(QT_TRANSLATE_NOOP("Aiuto", "avvisi e verifiche:"),
                 QT_TRANSLATE_NOOP("Aiuto", "«avvisi» elenca gli avvisi del calcolo per tipo e mesh, con il primo e "
                                            "l'ultimo passo; un clic porta il cursore al primo. «verifiche» controlla "
                                            "i bilanci di massa e di energia, la portata critica alla valvola e la "
                                            "velocità del fronte."));
    html += item(QT_TRANSLATE_NOOP("Aiuto", "spettro:"),
                 QT_TRANSLATE_NOOP("Aiuto", "lo spettro d'ampiezza della traccia di un sensore o di una sonda su "
                                            "tutto il calcolo, con le risonanze del condotto segnate (valvola chiusa "
                                            "ed estremo aperto, o aperto ai due estremi) e i picchi letti sotto; si "
                                            "esporta come tabella CSV o immagine."));
    html += item(QT_TRANSLATE_NOOP("Aiuto", "ottimizza:"),
                 QT_TRANSLATE_NOOP("Aiuto", "«ottimizza...» varia fino a sei ingressi entro i loro limiti per rendere "
                                            "minimo o massimo un obiettivo del calcolo (il picco di un sensore, il "
                                            "valore a un tempo, l'arrivo del fronte, ...) o per portarlo a un "
                                            "bersaglio; ogni valutazione appare mentre arriva e alla fine il calcolo "
                                            "migliore va nei campi e viene calcolato."));
    html += item(QT_TRANSLATE_NOOP("Aiuto", "esplora variazione:"),
                 QT_TRANSLATE_NOOP("Aiuto", "apre il riepilogo di condotto-sweep (--riepilogo) e mostra ogni caso "
                                            "come un punto, una colonna contro un'altra, colorato da una terza; "
                                            "passando su un punto se ne leggono gli ingressi, un clic apre il suo "
                                            "risultato salvato (--salva) o ne calcola il caso."));
    html += "</ul><h3>" + text(QT_TRANSLATE_NOOP("Aiuto", "Mouse e tasti")) + "</h3><ul>";
    html += item(QT_TRANSLATE_NOOP("Aiuto", "sui grafici e sulla mappa:"),
                 QT_TRANSLATE_NOOP("Aiuto", "la rotella ingrandisce attorno al puntatore; trascinando con il tasto "
                                            "sinistro si ingrandisce il rettangolo, con il destro o il centrale si "
                                            "sposta la vista; un doppio clic torna alla vista intera."));
    html += item(QT_TRANSLATE_NOOP("Aiuto", "tasti, fuori dai campi di ingresso:"),
                 QT_TRANSLATE_NOOP("Aiuto", "spazio avvia o ferma la riproduzione; freccia a sinistra e a destra un "
                                            "passo indietro e avanti; Home e Fine il primo e l'ultimo passo."));
    html += "</ul>";
    return html;
}

QString aboutText() {
    QString html = QString("<h3>condotto %1</h3><p>").arg(QString::fromLatin1(CONDOTTO_VERSION)) +
                   text(QT_TRANSLATE_NOOP("Aiuto", "Simulazione della propagazione di onde di pressione lungo un "
                                                   "condotto collegato a un plenum attraverso una valvola.")) +
                   "</p><p>" +
                   text(QT_TRANSLATE_NOOP("Aiuto", "Licenza di condotto: i sorgenti non ne indicano ancora una; per "
                                                   "ridistribuirlo chiedere agli autori.")) +
                   "</p><p>" + text(QT_TRANSLATE_NOOP("Aiuto", "La finestra usa queste librerie:")) + "</p><ul>";
    html += QString("<li>%1</li>")
                .arg(text(QT_TRANSLATE_NOOP("Aiuto", "Qt %1 (Core, Gui, Widgets, OpenGL, Svg): GNU LGPL versione 3"))
                         .arg(QString::fromLatin1(qVersion())));
    html += QString("<li>%1</li>").arg(text(QT_TRANSLATE_NOOP("Aiuto", "Qt Charts %1: GNU GPL versione 3"))
                                           .arg(QString::fromLatin1(qVersion())));
    html += QString("<li>%1</li>").arg(text(QT_TRANSLATE_NOOP("Aiuto", "JSON for Modern C++ (nlohmann-json), per "
                                                                       "gli insiemi di ingressi: licenza MIT")));
    html += QString("<li>%1</li>").arg(text(QT_TRANSLATE_NOOP("Aiuto", "Highway, per i calcoli vettoriali: licenza "
                                                                       "Apache 2.0")));
    html += QString("<li>%1</li>").arg(text(QT_TRANSLATE_NOOP("Aiuto", "NLopt, per l'ottimizzazione (BOBYQA, COBYLA, "
                                                                       "DIRECT): licenza MIT (alcuni suoi metodi, non "
                                                                       "usati, GNU LGPL 2.1)")));
    html += QString("<li>%1</li>").arg(text(QT_TRANSLATE_NOOP("Aiuto", "KISS FFT, per gli spettri: licenza BSD a 3 "
                                                                       "clausole")));
    html += "</ul><p>" +
            text(QT_TRANSLATE_NOOP("Aiuto", "I comandi condotto-run, condotto-sweep, condotto-ottimizza, "
                                            "condotto-compare e condotto-export usano anche CLI11 (licenza BSD a 3 "
                                            "clausole); il modulo Python usa pybind11 (licenza BSD a 3 clausole).")) +
            "</p>";
    return html;
}

QMenu* addHelpMenu(QMainWindow* window) {
    QMenu* menu = window->menuBar()->addMenu(QStringLiteral("?"));
    menu->setObjectName("Aiuto1");
    QAction* guide = menu->addAction(text(QT_TRANSLATE_NOOP("Aiuto", "guida")));
    guide->setObjectName("guida1");
    QAction* about = menu->addAction(text(QT_TRANSLATE_NOOP("Aiuto", "informazioni")));
    about->setObjectName("informazioni1");
    QObject::connect(guide, &QAction::triggered, window, [window] {
        showDialog(window, "GuidaDialog", text(QT_TRANSLATE_NOOP("Aiuto", "guida di condotto")), guideText(), {620, 560});
    });
    QObject::connect(about, &QAction::triggered, window, [window] {
        showDialog(window, "InformazioniDialog", text(QT_TRANSLATE_NOOP("Aiuto", "informazioni su condotto")),
                   aboutText(), {520, 380});
    });
    return menu;
}
