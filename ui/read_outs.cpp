#include "ui/read_outs.h"

#include <QCoreApplication>

#include "ui/history_views.h"

QString ductReadOut(const RunHistory* history, Quantity q, int k, double x) {
    if (!history || history->steps == 0) return QString("x = %1 mm").arg(x, 0, 'f', 1);
    QString text = QCoreApplication::translate("letture", "x = %1 mm\nt = %2 ms (passo %3)")
                       .arg(x, 0, 'f', 1)
                       .arg(recordTimeMs(*history, k), 0, 'f', 3)
                       .arg(k + 1);
    if (holdsQuantity(*history, q) && x >= 0 && x <= history->right.back())
        text += QString::fromUtf8("\n%1 = %2 %3")
                    .arg(quantityName(q))
                    .arg(history->valueAt(q, k, x), 0, 'g', 5)
                    .arg(quantityUnit(q));
    return text;
}

QString timeReadOut(const RunHistory* history, double tMs, const std::vector<double>& probesMm) {
    if (!history || history->steps == 0) return QString("t = %1 ms").arg(tMs, 0, 'f', 3);
    const int k = history->recordNearest(tMs / 1000.0);
    QString text = QCoreApplication::translate("letture", "t = %1 ms (passo %2)").arg(recordTimeMs(*history, k), 0, 'f', 3).arg(k + 1);
    auto line = [&](const char* name, const std::vector<double>& v, const char* unit) {
        if (k < static_cast<int>(v.size()))
            text += QString("\n%1 = %2 %3")
                        .arg(QCoreApplication::translate("letture", name))
                        .arg(v[k], 0, 'g', 5)
                        .arg(unit);
    };
    line(QT_TRANSLATE_NOOP("letture", "plenum"), history->plenumPressure, "atm");
    line(QT_TRANSLATE_NOOP("letture", "primo sensore"), history->sensor1, "atm");
    line(QT_TRANSLATE_NOOP("letture", "secondo sensore"), history->sensor2, "atm");
    line(QT_TRANSLATE_NOOP("letture", "temperatura plenum"), history->plenumTemperature, "K");
    if (holdsQuantity(*history, Quantity::pressure))
        for (std::size_t i = 0; i < probesMm.size(); ++i)
            text += "\n" + QCoreApplication::translate("letture", "sonda %1 = %2 atm")
                        .arg(i + 1)
                        .arg(history->valueAt(Quantity::pressure, k, probesMm[i]), 0, 'g', 5);
    return text;
}
