#include "i18n/float_places.h"

#include <QtGlobal>

namespace {
constexpr const char* places[] = {
    QT_TRANSLATE_NOOP("luogo", "ampiezza dopo l'urto"),
    QT_TRANSLATE_NOOP("luogo", "bilancio di massa della giunzione"),
    QT_TRANSLATE_NOOP("luogo", "calore attraverso la parete"),
    QT_TRANSLATE_NOOP("luogo", "calore d'attrito"),
    QT_TRANSLATE_NOOP("luogo", "coefficiente di scambio termico"),
    QT_TRANSLATE_NOOP("luogo", "confine di contatto"),
    QT_TRANSLATE_NOOP("luogo", "confine di contatto: iterazione senza convergenza"),
    QT_TRANSLATE_NOOP("luogo", "confine di contatto: nessuna pressione positiva"),
    QT_TRANSLATE_NOOP("luogo", "costanti d'onda con gamma = 1"),
    QT_TRANSLATE_NOOP("luogo", "divisione"),
    QT_TRANSLATE_NOOP("luogo", "energia al confine"),
    QT_TRANSLATE_NOOP("luogo", "energia all'uscita"),
    QT_TRANSLATE_NOOP("luogo", "energia alla giunzione"),
    QT_TRANSLATE_NOOP("luogo", "energia cinetica al confine"),
    QT_TRANSLATE_NOOP("luogo", "energia cinetica all'uscita"),
    QT_TRANSLATE_NOOP("luogo", "energia cinetica alla giunzione"),
    QT_TRANSLATE_NOOP("luogo", "g4"),
    QT_TRANSLATE_NOOP("luogo", "g5"),
    QT_TRANSLATE_NOOP("luogo", "g6"),
    QT_TRANSLATE_NOOP("luogo", "g7"),
    QT_TRANSLATE_NOOP("luogo", "gamma"),
    QT_TRANSLATE_NOOP("luogo", "giunzione con perdite"),
    QT_TRANSLATE_NOOP("luogo", "massa al confine"),
    QT_TRANSLATE_NOOP("luogo", "massa all'uscita"),
    QT_TRANSLATE_NOOP("luogo", "massa alla giunzione"),
    QT_TRANSLATE_NOOP("luogo", "massa d'aria al confine"),
    QT_TRANSLATE_NOOP("luogo", "massa d'aria all'uscita"),
    QT_TRANSLATE_NOOP("luogo", "massa d'aria alla giunzione"),
    QT_TRANSLATE_NOOP("luogo", "numero di Mach"),
    QT_TRANSLATE_NOOP("luogo", "onda alla giunzione"),
    QT_TRANSLATE_NOOP("luogo", "onda trasportata A"),
    QT_TRANSLATE_NOOP("luogo", "onda trasportata B"),
    QT_TRANSLATE_NOOP("luogo", "percorso d'onda"),
    QT_TRANSLATE_NOOP("luogo", "portata alla giunzione"),
    QT_TRANSLATE_NOOP("luogo", "potenza"),
    QT_TRANSLATE_NOOP("luogo", "potenza di una base negativa con esponente non intero"),
    QT_TRANSLATE_NOOP("luogo", "potenza di zero con esponente negativo"),
    QT_TRANSLATE_NOOP("luogo", "pressione con attrito"),
    QT_TRANSLATE_NOOP("luogo", "pressione con scambio termico"),
    QT_TRANSLATE_NOOP("luogo", "purezza"),
    QT_TRANSLATE_NOOP("luogo", "radice quadrata"),
    QT_TRANSLATE_NOOP("luogo", "radice quadrata di un numero negativo"),
    QT_TRANSLATE_NOOP("luogo", "velocita' alla giunzione"),
    QT_TRANSLATE_NOOP("luogo", "velocita' con attrito"),
};
} // namespace

std::span<const char* const> floatPlaces() { return places; }
