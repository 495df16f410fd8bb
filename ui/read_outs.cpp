#include "ui/read_outs.h"

#include <QCoreApplication>

#include "ui/history_views.h"

double sensorStationMm(const RunHistory& history, int s, int mesh) {
    const double x = s == 0 ? history.inputs.x1 : history.inputs.x2;  // [m]
    if (std::isfinite(x) && x > 0 && history.dx > 0) return sensorStation(x, history.dx) * 1000.0;
    if (mesh >= 1 && mesh <= static_cast<int>(history.left.size())) return history.left[static_cast<std::size_t>(mesh - 1)];
    return std::nan("");
}

QString sensorLabel(int s, double stationMm) {
    const QString name = QString("S%1").arg(s + 1);
    if (!std::isfinite(stationMm)) return name;
    return QString("%1 (%2 mm)").arg(name).arg(stationMm, 0, 'f', 2);
}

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

QString timeReadOut(const RunHistory* history, double tMs, const ReadOutPlaces& places) {
    if (!history || history->steps == 0) return QString("t = %1 ms").arg(tMs, 0, 'f', 3);
    const int k = history->recordNearest(tMs / 1000.0);
    QString text = QCoreApplication::translate("letture", "t = %1 ms (passo %2)").arg(recordTimeMs(*history, k), 0, 'f', 3).arg(k + 1);
    auto line = [&](const QString& name, const std::vector<double>& v, const char* unit) {
        if (k < static_cast<int>(v.size())) text += QString("\n%1 = %2 %3").arg(name).arg(v[k], 0, 'g', 5).arg(unit);
    };
    auto named = [](const char* name) { return QCoreApplication::translate("letture", name); };
    line(named(QT_TRANSLATE_NOOP("letture", "plenum")), history->plenumPressure, "atm");
    line(named(QT_TRANSLATE_NOOP("letture", "primo sensore")) + " " + sensorLabel(0, places.sensorsMm[0]), history->sensor1,
         "atm");
    line(named(QT_TRANSLATE_NOOP("letture", "secondo sensore")) + " " + sensorLabel(1, places.sensorsMm[1]),
         history->sensor2, "atm");
    line(named(QT_TRANSLATE_NOOP("letture", "temperatura plenum")), history->plenumTemperature, "K");
    if (holdsQuantity(*history, Quantity::pressure))
        for (const auto& [number, xMm] : places.probes)
            text += "\n" + QCoreApplication::translate("letture", "sonda %1 = %2 atm")
                        .arg(number)
                        .arg(history->valueAt(Quantity::pressure, k, xMm), 0, 'g', 5);
    return text;
}
