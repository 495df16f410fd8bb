// Heat through the wall: the gas of a closed duct at rest warms or cools
// towards the wall's temperature with the time constant of its heat
// capacity, the energy balance holds with the wall's heat counted, and the
// coefficient of the Reynolds analogy is Colburn's.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "duct/condotto.h"
#include "duct/end_condition.h"
#include "duct/gas.h"
#include "duct/initial_sections.h"
#include "duct/time_step.h"
#include "duct/wall_exchange.h"
#include "numeric/errors.h"

namespace {

// A duct of length l [m] and diameter d [m] in meshes of 0.03 m, with the
// friction coefficient f, started from the given sections.
std::unique_ptr<Tcondotto> duct(double l, double d, double f, const std::vector<InitialSection>& sections) {
    GeometryTable diameters, positions;
    positions[1] = 0.0;
    positions[2] = l;
    diameters[1] = diameters[2] = d;
    auto c = std::make_unique<Tcondotto>(diameters, positions, 2, f, 0.03);
    checkInitialSections(sections, l);
    setInitialSections(*c, sections);
    return c;
}

// The energies the scheme balances, sum of m (cv T + k) over the meshes [J].
double ductEnergy(const Tcondotto& c) {
    double e = 0.0;
    for (int i = 1; i <= c.nMesh; ++i) {
        const Tmesh& m = c.mesh[i];
        e += m.mass * (m.cv * m.temperature + m.kinEnergy);
    }
    return e;
}

double ductMass(const Tcondotto& c) {
    double mass = 0.0;
    for (int i = 1; i <= c.nMesh; ++i) mass += c.mesh[i].mass;
    return mass;
}

} // namespace

TEST(WallExchange, ColburnsCoefficient) {
    // St = (Cf/2) Pr^(-2/3) = 0.0025 0.71^(-2/3) = 0.0031413 for the Fanning
    // coefficient 0.005; h = St rho |u| cp.
    struct Case { const char* what; double cf, pr, rho, u, cp, h, tol; };
    const Case cases[] = {
        {"air at 100 m/s", 0.005, 0.71, 1.2, 100.0, 1004.5, 378.65, 0.01},  // 0.0031413 1.2 100 1004.5
        {"the same flowing left", 0.005, 0.71, 1.2, -100.0, 1004.5, 378.65, 0.01},
        {"Pr = 1: St = Cf/2", 0.006, 1.0, 1.0, 50.0, 1000.0, 150.0, 1e-9},  // 0.003 1 50 1000
        {"gas at rest", 0.005, 0.71, 1.2, 0.0, 1004.5, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(colburnCoefficient(c.cf, c.pr, c.rho, c.u, c.cp), c.h, c.tol);
    }
}

TEST(WallExchange, TheGasAtRestApproachesTheWallWithItsTimeConstant) {
    // A closed duct, its gas at rest: m cv dT/dt = h pi D dx (T_w - T) with
    // m = rho pi D^2 dx/4, so T_w - T = (T_w - T_0) exp(-t/tau),
    // tau = rho cv D/(4 h) at constant volume, and p/T stays p_0/T_0.
    struct Case {
        const char* what;
        InitialSection gas;
        double wall, h;  // [K], [W/(m2 K)]
    };
    const Case cases[] = {
        {"air warmed by a hotter wall", {0, 0, 1.0, 293.0, 1.0}, 393.0, 100.0},
        {"exhaust gas cooled by a colder wall", {0, 0, 2.0, 773.0, 0.0}, 400.0, 300.0},
    };
    constexpr double l = 1.5, d = 0.025, dt = 1.0 / 36000.0;  // [m], [m], [s]
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InitialSection s = c.gas;
        s.to = l;
        const auto tube = duct(l, d, 0.0, {s});
        const WallExchange wall{WallModel::given, c.h};
        checkWallExchange(wall, c.wall);
        setWallExchange(*tube, wall, c.wall);
        const Tmesh start = tube->mesh[tube->nMesh / 2];
        const double tau = start.mass / start.volume * start.cv * d / (4.0 * c.h);  // [s]
        const double e0 = ductEnergy(*tube), m0 = ductMass(*tube);
        double heat = 0.0;  // [J]
        const int steps = static_cast<int>(tau / dt);  // about one time constant
        for (int k = 0; k < steps; ++k) heat += timeStep(*tube, ClosedEnd{}, ClosedEnd{}, dt).wallHeat;

        const double t = steps * dt;
        for (int i : {1, tube->nMesh / 2, tube->nMesh}) {
            SCOPED_TRACE(i);
            const Tmesh& m = tube->mesh[i];
            const double measuredTau = -t / std::log((c.wall - m.temperature) / (c.wall - start.temperature));
            EXPECT_NEAR(measuredTau / tau, 1.0, 0.01);
            EXPECT_NEAR((m.pressure / m.temperature) / (start.pressure / start.temperature), 1.0, 1e-6);
            EXPECT_LT(m.kinEnergy, 1e-12);  // still at rest [J/kg]
        }
        EXPECT_NEAR((ductEnergy(*tube) - e0 - heat) / e0, 0.0, 1e-12);
        EXPECT_NEAR(ductMass(*tube) / m0, 1.0, 1e-14);
    }
}

TEST(WallExchange, TheEnergyBalanceCountsTheWallsHeat) {
    // Gas moving (a duct in two states, closed at both ends) against a wall
    // of two temperatures, h from Colburn with friction: every step changes
    // the energies the scheme balances, m (cv T + k) with each mesh's cv
    // before the step, by the wall's heat and the friction heat alone.
    constexpr double l = 3.0, dt = 1.0 / 36000.0;
    InitialSection left{0.0, 1.5, 2.0, 600.0, 0.5, 350.0}, right{1.5, l, 1.0, 293.0, 1.0};  // the right: the duct's wall
    const auto tube = duct(l, 0.025, 0.005, {left, right});
    const WallExchange wall{WallModel::colburn};
    checkWallExchange(wall, 500.0, std::vector<InitialSection>{left, right});
    setWallExchange(*tube, wall, 500.0, std::vector<InitialSection>{left, right});
    EXPECT_EQ(tube->wallTemperature[1], 350.0);
    EXPECT_EQ(tube->wallTemperature[tube->nMesh], 500.0);

    const double e0 = ductEnergy(*tube), m0 = ductMass(*tube);
    double residual = 0.0, wallHeat = 0.0;  // [J]
    std::vector<Tmesh> before(tube->nMesh);
    for (int k = 0; k < 1500; ++k) {
        for (int i = 1; i <= tube->nMesh; ++i) before[i - 1] = tube->mesh[i];
        const EndTransfers t = timeStep(*tube, ClosedEnd{}, ClosedEnd{}, dt);
        double change = 0.0, friction = 0.0, walls = 0.0;
        for (int i = 1; i <= tube->nMesh; ++i) {
            const Tmesh& m = tube->mesh[i];
            const Tmesh& o = before[i - 1];
            change += o.cv * (m.mass * m.temperature - o.mass * o.temperature) +
                      (m.mass * m.kinEnergy - o.mass * o.kinEnergy);
            friction += m.frictionHeat;
            walls += m.wallHeat;
        }
        EXPECT_NEAR(t.wallHeat, walls, 1e-12 * e0);
        residual += change - friction - t.wallHeat - t.left.energy - t.right.energy;
        wallHeat += t.wallHeat;
    }
    EXPECT_GT(std::fabs(wallHeat), 1e-3 * e0);  // the balance does see it
    EXPECT_NEAR(residual / e0, 0.0, 1e-12);
    EXPECT_NEAR(ductMass(*tube) / m0, 1.0, 1e-13);
}

TEST(WallExchange, AStepTooLongForTheExchangeStopsAtTheWallTemperature) {
    // h so large that h pi D dx (T_w - T) dt is 100 times m cv (T_w - T):
    // the gas reaches the wall's temperature and goes no further.
    const auto tube = duct(0.3, 0.025, 0.0, {{0.0, 0.3, 1.0, 293.0, 1.0}});
    setWallExchange(*tube, {WallModel::given, 1e8}, 400.0);
    for (int k = 0; k < 3; ++k) timeStep(*tube, ClosedEnd{}, ClosedEnd{}, 1.0 / 36000.0);
    for (int i = 1; i <= tube->nMesh; ++i) EXPECT_NEAR(tube->mesh[i].temperature, 400.0, 1e-9);
}

TEST(WallExchange, OffTouchesNothingAndRefusals) {
    // Off: no wall temperatures, no heat, the step reports none.
    const auto tube = duct(0.3, 0.025, 0.006, {{0.0, 0.3, 2.0, 293.0, 1.0}});
    setWallExchange(*tube, {WallModel::given, 100.0}, 400.0);
    setWallExchange(*tube, {}, 0.0);
    EXPECT_EQ(timeStep(*tube, ClosedEnd{}, OpenEnd{}, 1.0 / 36000.0).wallHeat, 0.0);
    for (int i = 1; i <= tube->nMesh; ++i) EXPECT_EQ(tube->mesh[i].wallHeat, 0.0);
    EXPECT_NO_THROW(checkWallExchange({}, -1.0));

    struct Case {
        const char* what;
        WallExchange wall;
        double temperature;
        std::vector<InitialSection> sections;
        const char* key;
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {"h 0", {WallModel::given, 0.0}, 400.0, {}, "wall_h_w_m2k"},
        {"h NaN", {WallModel::given, nan}, 400.0, {}, "wall_h_w_m2k"},
        {"wall at 0 K", {WallModel::given, 10.0}, 0.0, {}, "wall_temperature_k"},
        {"Colburn, wall at NaN", {WallModel::colburn}, nan, {}, "wall_temperature_k"},
        {"Prandtl 0", {WallModel::colburn, 0.0, 0.0}, 400.0, {}, "wall_prandtl"},
        {"a section without its own", {WallModel::colburn}, 0.0,
         {{0.0, 1.0, 1, 293, 1, 350.0}, {1.0, 2.0, 1, 293, 1, 0.0}}, "wall_temperature_k"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            checkWallExchange(c.wall, c.temperature, c.sections);
            ADD_FAILURE() << "accepted";
        } catch (const InputError& e) {
            EXPECT_EQ(e.key(), c.key) << e.what();
        }
    }
    // Every section with its own wall temperature needs none for the duct.
    EXPECT_NO_THROW(checkWallExchange({WallModel::colburn}, 0.0,
                                      std::vector<InitialSection>{{0.0, 1.0, 1, 293, 1, 350.0}, {1.0, 2.0, 1, 293, 1, 450.0}}));
}
