// The options with which condotto-compare and condotto-ottimizza read a
// file of measured traces (analysis/measured_trace.h): the one pressure
// column, the units when the header does not say them, gauge pressures and
// their reference. One set of options and texts for both tools.
#pragma once

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

#include "analysis/measured_trace.h"
#include "numeric/errors.h"
#include "numeric/translation.h"

struct MeasuredOptionTexts {
    std::string column, timeUnit, pressureUnit, reference;
    bool gauge = false;

    // Whether any of them was given.
    bool given() const { return !column.empty() || !timeUnit.empty() || !pressureUnit.empty() || gauge; }
};

inline void addMeasuredOptions(CLI::App& app, MeasuredOptionTexts& t) {
    app.add_option("--colonna", t.column,
                   coreText("condotto-compare", "misure: la sola colonna di pressione NOME (predefinito: tutte)"))
        ->type_name(coreText("condotto-run", "NOME"));
    app.add_option("--unita-tempo", t.timeUnit,
                   coreText("condotto-compare", "misure: unità del tempo, se l'intestazione non la dice"))
        ->type_name("s|ms");
    app.add_option("--unita-pressione", t.pressureUnit,
                   coreText("condotto-compare", "misure: unità di pressione, se l'intestazione non la dice"))
        ->type_name("atm|bar|kPa|Pa");
    app.add_flag("--relativa", t.gauge,
                 coreText("condotto-compare", "misure: pressioni relative, a cui si aggiunge la pressione di "
                                              "riferimento (--riferimento)"));
    app.add_option("--riferimento", t.reference,
                   coreText("condotto-compare", "misure: pressione assoluta a cui sono riferite le pressioni relative, "
                                                "con la sua unità: 100kPa, 1.013bar, 1atm, 98000Pa (predefinito "
                                                "101.325kPa)"))
        ->type_name(coreText("condotto-compare", "PRESSIONE"));
}

// The reading options of the texts; InputError for an unknown unit, a
// reference that is no pressure above zero, or a reference without gauge
// pressures.
inline MeasuredOptions measuredOptionsOf(const MeasuredOptionTexts& t) {
    MeasuredOptions read;
    read.column = t.column;
    read.gauge = t.gauge;
    if (!t.timeUnit.empty() && !(read.timeUnit = timeUnitByName(t.timeUnit)))
        throw InputError(fillText(coreText("condotto-compare", "unità del tempo \"%1\" sconosciuta: ammesse s e ms."),
                                  {t.timeUnit}));
    if (!t.pressureUnit.empty() && !(read.pressureUnit = pressureUnitByName(t.pressureUnit)))
        throw InputError(fillText(coreText("condotto-compare",
                                           "unità di pressione \"%1\" sconosciuta: ammesse atm, bar, kPa e Pa."),
                                  {t.pressureUnit}));
    if (!t.reference.empty()) {
        const std::optional<double> pa = pressureTextInPa(t.reference);
        if (!pa || !(*pa > 0))
            throw InputError(fillText(coreText("condotto-compare", "--riferimento: la pressione \"%1\" non è ammessa: "
                                                                   "scrivere un numero maggiore di zero e la sua unità "
                                                                   "(Pa, kPa, bar o atm), per esempio 100kPa."),
                                      {t.reference}));
        if (!t.gauge)
            throw InputError(coreText("condotto-compare", "--riferimento vale solo per pressioni relative (--relativa)."));
        read.referencePa = *pa;
    }
    return read;
}
