#include "run/discharge_coefficient.h"

double dischargeCoefficient(double constant, const std::vector<TablePoint>& table, double f) {
    if (table.empty()) return constant > 0.0 ? constant : 1.0;
    if (f <= table.front()[0]) return table.front()[1];
    for (std::size_t j = 1; j < table.size(); ++j) {
        const TablePoint& a = table[j - 1];
        const TablePoint& b = table[j];
        if (f <= b[0]) return a[1] + (b[1] - a[1]) * ((f - a[0]) / (b[0] - a[0]));
    }
    return table.back()[1];
}

DischargeCoefficients dischargeCoefficients(const RunModel& model, double openFraction) {
    return DischargeCoefficients{dischargeCoefficient(model.cdIn, model.cdInTable, openFraction),
                                 dischargeCoefficient(model.cdOut, model.cdOutTable, openFraction)};
}

bool givesDischargeCoefficients(const RunModel& model) {
    return model.cdIn > 0.0 || model.cdOut > 0.0 || !model.cdInTable.empty() || !model.cdOutTable.empty();
}
