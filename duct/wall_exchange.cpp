#include "duct/wall_exchange.h"

#include <cmath>
#include <numbers>
#include <string>

#include "duct/gas.h"
#include "numeric/errors.h"
#include "numeric/translation.h"

double colburnCoefficient(double friction, double prandtl, double rho, double speed, double cp) {
    // St = (Cf/2) Pr^(-2/3),  h = St rho |u| cp  [W/(m2 K)]
    const double stanton = friction / 2.0 * std::pow(prandtl, -2.0 / 3.0);
    return checked(stanton * rho * std::fabs(speed) * cp, "coefficiente di scambio termico");
}

double wallExchange(Tmesh& m, double dx, double wallTemperature, const WallExchange& wall, double friction,
                    double dt) {
    // The amplitude ratios of the four wave fields, and the mean velocity of
    // the two ends, g5 aRef ((X_Rin - X_Lout) + (X_Rout - X_Lin))/2  [m/s].
    const double inv = quot(1.0, m.g7);
    const double xRin = power(m.pRefLeft, inv), xRout = power(m.pIncRight, inv);
    const double xLout = power(m.pIncLeft, inv), xLin = power(m.pRefRight, inv);
    const double u = m.g5 * m.aRef * ((xRin - xLout) + (xRout - xLin)) / 2.0;

    const double h = wall.model == WallModel::colburn ? colburnCoefficient(friction, wall.prandtl, m.density, u, m.cp)
                                                      : wall.h;  // [W/(m2 K)]
    // q = h (pi D dx) (T_wall - T) dt, at most m cv (T_wall - T)  [J]
    const double dT = wallTemperature - m.temperature;  // [K]
    double q = checked(h * std::numbers::pi * m.diameter * dx * dT * dt, "calore attraverso la parete");
    const double toWall = m.mass * m.cv * dT;  // [J]
    if (std::fabs(q) > std::fabs(toWall)) q = toWall;

    // dp = (gamma - 1) q/V at constant volume onto the mean pressure p0 xMean^g7;
    // each of the four amplitude ratios moves by d = (X' - xMean)/2.
    const double pc = checked(p0 * m.pressure + (m.gamma - 1.0) * quot(q, m.volume), "pressione con scambio termico");
    const double d = (amplitudeRatio(pc / p0, m.g7) - m.xMean) / 2.0;
    const double pRefLeft = pressureRatio(xRin + d, m.g7), pIncRight = pressureRatio(xRout + d, m.g7);
    const double pIncLeft = pressureRatio(xLout + d, m.g7), pRefRight = pressureRatio(xLin + d, m.g7);
    m.pRefLeft = pRefLeft;
    m.pIncRight = pIncRight;
    m.pIncLeft = pIncLeft;
    m.pRefRight = pRefRight;
    m.wallHeat = q;
    return q;
}

double wallExchangeStage(Tcondotto& duct, double dt) {
    if (duct.wall.model == WallModel::off) return 0.0;
    double total = 0.0;  // [J]
    for (int i = 1; i <= duct.nMesh; ++i)
        total += wallExchange(duct.mesh[i], duct.dx, duct.wallTemperature[i], duct.wall, duct.friction, dt);
    return total;
}

void setWallExchange(Tcondotto& duct, const WallExchange& wall, double wallTemperature,
                     std::span<const InitialSection> sections) {
    duct.wall = wall;
    if (wall.model == WallModel::off) {
        duct.wallTemperature = RangeVector<double, 1>();
        for (int i = 1; i <= duct.nMesh; ++i) duct.mesh[i].wallHeat = 0.0;
        return;
    }
    duct.wallTemperature = RangeVector<double, 1>(duct.nMesh);
    for (int i = 1; i <= duct.nMesh; ++i) {
        double t = wallTemperature;  // [K]
        if (!sections.empty()) {
            const double xc = (i - 0.5) * duct.dx;  // mesh centre [m]
            const double own = sections[sectionAt(sections, xc)].wallTemperature;
            if (own > 0.0) t = own;
        }
        duct.wallTemperature[i] = t;
    }
}

void checkWallExchange(const WallExchange& wall, double wallTemperature, std::span<const InitialSection> sections) {
    if (wall.model == WallModel::off) return;
    if (wall.model == WallModel::given && !(std::isfinite(wall.h) && wall.h > 0.0))
        throw InputError(fillText(coreText("parete", "Coefficiente di scambio termico alla parete: valore letto %1 "
                                                     "W/(m2 K); ammessi i valori finiti maggiori di 0 W/(m2 K)."),
                                  {numberText(wall.h)}),
                         "wall_h_w_m2k");
    if (wall.model == WallModel::colburn && !(std::isfinite(wall.prandtl) && wall.prandtl > 0.0))
        throw InputError(fillText(coreText("parete", "Numero di Prandtl del gas: valore letto %1; ammessi i valori "
                                                     "finiti maggiori di 0."),
                                  {numberText(wall.prandtl)}),
                         "wall_prandtl");
    bool everySectionOwn = !sections.empty();
    for (const InitialSection& s : sections) everySectionOwn = everySectionOwn && s.wallTemperature > 0.0;
    if (everySectionOwn) return;
    if (!(std::isfinite(wallTemperature) && wallTemperature > 0.0))
        throw InputError(fillText(coreText("parete", "Temperatura della parete del condotto: valore letto %1 K; "
                                                     "ammessi i valori finiti maggiori di 0 K."),
                                  {numberText(wallTemperature)}),
                         "wall_temperature_k");
}
