// Networks of ducts joined at junctions: a weak wave at an equal three-way
// junction, the conservation of a closed network, the junction's relation at
// every port, and a single duct stepped as a network of one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "duct/condotto.h"
#include "duct/end_condition.h"
#include "duct/gas.h"
#include "duct/junction.h"
#include "duct/network.h"
#include "duct/time_step.h"
#include "numeric/errors.h"
#include "numeric/power_batch.h"
#include "tests/support/fixtures.h"

namespace {

constexpr double dt = 1.0 / 36000.0;  // [s]

// A straight duct of length l [m] and diameter d [m] in meshes of 0.03 m,
// wall friction f, air at rest at the pressure ratio p and temperature t [K].
std::unique_ptr<Tcondotto> ductOf(double l, double d = 0.025, double f = 0.0, double p = 1.0, double t = 293.0) {
    GeometryTable diameters, positions;
    positions[1] = 0.0;
    positions[2] = l;
    diameters[1] = diameters[2] = d;
    return std::make_unique<Tcondotto>(diameters, positions, 2, f, 0.03, p, t);
}

// Fills every mesh of duct with gas of purity x at rest at the pressure ratio
// p and temperature t [K]: the gas by the mixture law, xMean = p^(1/g7), four
// equal waves ((xMean + 1)/2)^g7, the reference state from t and xMean.
void fillWith(Tcondotto& duct, double x, double p, double t) {
    for (int i = 1; i <= duct.nMesh; ++i) {
        Tmesh& m = duct.mesh[i];
        setGasOfPurity(m, x);
        m.purity = x;
        m.xMean = std::pow(p, 1.0 / m.g7);
        const double wave = std::pow((m.xMean + 1.0) / 2.0, m.g7);
        m.pIncLeft = m.pRefLeft = m.pIncRight = m.pRefRight = wave;
        m.pLeft = m.pRight = m.pressure = p;
        m.temperature = t;
        m.tRef = t / (m.xMean * m.xMean);
        m.aRef = std::sqrt(m.gamma * m.gasR * m.tRef);
        m.rhoRef = p0 / (m.gasR * m.tRef);
        m.density = m.rhoRef * std::pow(m.xMean, m.g5);
        m.mass = p0 * p * m.volume / (m.gasR * t);
    }
}

NetworkDuct networkDuct(std::unique_ptr<Tcondotto> duct, EndCondition left, EndCondition right) {
    NetworkDuct d;
    d.duct = std::move(duct);
    d.left = left;
    d.right = right;
    return d;
}

// n equal ducts of length l [m] meeting at one junction: the right end of
// duct 1, whose left end is source, and the left ends of the others, whose
// right ends are closed.
Network star(int n, double l, EndCondition source, JunctionModel model) {
    Network net;
    std::vector<DuctEnd> ports{{0, DuctSide::right}};
    net.ducts.push_back(networkDuct(ductOf(l), source, OpenEnd{}));
    for (int i = 1; i < n; ++i) {
        net.ducts.push_back(networkDuct(ductOf(l), OpenEnd{}, ClosedEnd{}));
        ports.push_back({i, DuctSide::left});
    }
    addJunction(net, model, ports);
    checkNetwork(net);
    return net;
}

const JunctionModel models[] = {JunctionModel::constantPressure, JunctionModel::pressureLoss};

} // namespace

// A step of 1.02 atm enters duct 1 through an open end whose ambient is at
// 1.02 atm and 293 1.02^(2/7) K (isentropic, so no entropy front follows
// it) and meets a junction of N equal frictionless ducts. Benson's linear
// result for N equal pipes: of the arriving excess, the share r = (2 - N)/N
// returns and t = 2/N goes on into each other pipe (a junction of two is
// transparent). For the constant-pressure junction it holds for the
// amplitude ratios X - 1 up to terms of second order in e = ln(1.02)/7 =
// 0.00283 (about 1e-5 of the shares, measured within 2e-5), held to 1e-4; the
// excess pressures X^7 - 1 then share r (1 + 3 r e)/(1 + 3 e) and
// t (1 + 3 t e)/(1 + 3 e) (1.1 % below 1/3 for the reflection at N = 3),
// also held to 1e-4. Both models are held to the linear shares to 1.5 % of
// the transmitted one, the size of the second-order terms (the 1.1 %), and,
// for the pressure-loss junction without losses, of its dynamic heads
// gamma M^2/2 against the excess (about 3 e). Sampled at 1.5 L/a, when the
// reflected and transmitted fronts are halfway along their ducts and the
// plateaus stand at the junction.
TEST(Network, WeakWaveAtAJunctionOfEqualDucts) {
    constexpr double l = 2.0;   // [m]
    constexpr double dp = 0.02;  // incident excess pressure [atm]
    const double x = std::pow(1.0 + dp, 1.0 / 7.0);
    const double e = x - 1.0;
    const OpenEnd source{1.0 + dp, 293.0 * x * x};
    const int steps = static_cast<int>(std::lround(1.5 * l / ambientARef / dt));
    auto pressureShare = [e](double share) { return share * (1.0 + 3.0 * share * e) / (1.0 + 3.0 * e); };
    for (JunctionModel model : models) {
        for (int n : {2, 3, 4}) {
            SCOPED_TRACE(std::string(junctionModelName(model)) + ", N = " + std::to_string(n));
            const double r = (2.0 - n) / n, t = 2.0 / n;
            Network net = star(n, l, source, model);
            for (int k = 1; k <= steps; ++k) networkStep(net, dt);

            const Tmesh& in = net.ducts[0].duct->mesh[net.ducts[0].duct->nMesh];
            const double g7 = in.g7;
            auto amplitude = [g7](double p) { return std::pow(p, 1.0 / g7) - 1.0; };  // X - 1
            const double incident = in.pIncRight - 1.0;
            EXPECT_NEAR(incident, dp, 1e-5 * dp);  // the plateau arrives unchanged
            const double reflected = (in.pRefRight - 1.0) / incident;
            EXPECT_NEAR(reflected, r, 0.015 * t);
            if (model == JunctionModel::constantPressure) {
                EXPECT_NEAR(amplitude(in.pRefRight) / amplitude(in.pIncRight), r, 1e-4);
                EXPECT_NEAR(reflected, pressureShare(r), 1e-4);
            }
            for (int d = 1; d < n; ++d) {
                const Tmesh& out = net.ducts[static_cast<std::size_t>(d)].duct->mesh[1];
                const double transmitted = (out.pRefLeft - 1.0) / incident;
                EXPECT_NEAR(transmitted, t, 0.015 * t);
                if (model == JunctionModel::constantPressure) {
                    EXPECT_NEAR(amplitude(out.pRefLeft) / amplitude(in.pIncRight), t, 1e-4);
                    EXPECT_NEAR(transmitted, pressureShare(t), 1e-4);
                }
                EXPECT_NEAR(out.pIncLeft, 1.0, 1e-5 * dp);  // nothing has come back along it yet
            }
        }
    }
}

// A network closed at every outer end, its ducts of different lengths,
// diameters and mesh counts starting at different states, so that strong
// waves and an entropy front cross the junctions in both directions (duct 4
// hangs off a second junction at the far end of duct 2): mass, air mass and
// energy stay those of the start to 1e-12 relative over 2000 steps, for both
// models, as nothing leaves and friction is off. With exhaust gas in one duct
// the energy cv m T + m k is not a balance of the mesh update (it takes the
// old cv for the new mass), so that case checks mass and air mass.
TEST(Network, AClosedNetworkKeepsItsMassAndEnergy) {
    struct Case {
        const char* what;
        JunctionModel model;
        std::vector<double> losses;  // of the first junction
        double purity;               // of duct 1 [-]
    };
    const Case cases[] = {
        {"constant pressure, air", JunctionModel::constantPressure, {}, 1.0},
        {"pressure loss, air", JunctionModel::pressureLoss, {0.2, 0.5, 1.0}, 1.0},
        {"constant pressure, exhaust gas in duct 1", JunctionModel::constantPressure, {}, 0.0},
        {"pressure loss, exhaust gas in duct 1", JunctionModel::pressureLoss, {0.2, 0.5, 1.0}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Network net;
        auto hot = ductOf(0.9, 0.03);
        fillWith(*hot, c.purity, 1.8, 600.0);
        net.ducts.push_back(networkDuct(std::move(hot), ClosedEnd{}, OpenEnd{}));
        net.ducts.push_back(networkDuct(ductOf(0.6, 0.025), OpenEnd{}, OpenEnd{}));
        net.ducts.push_back(networkDuct(ductOf(1.2, 0.02, 0.0, 0.8, 293.0), OpenEnd{}, ClosedEnd{}));
        net.ducts.push_back(networkDuct(ductOf(0.45, 0.035), OpenEnd{}, ClosedEnd{}));
        addJunction(net, c.model, {{0, DuctSide::right}, {1, DuctSide::left}, {2, DuctSide::left}}, c.losses);
        addJunction(net, c.model, {{1, DuctSide::right}, {3, DuctSide::left}});
        checkNetwork(net);

        const double mass = networkMass(net), air = networkAirMass(net), energy = networkEnergy(net);
        for (int k = 1; k <= 2000; ++k) networkStep(net, dt);
        EXPECT_NEAR(networkMass(net), mass, 1e-12 * mass);
        EXPECT_NEAR(networkAirMass(net), air, 1e-12 * mass);
        if (c.purity == 1.0) {
            EXPECT_NEAR(networkEnergy(net), energy, 1e-12 * energy);
        }
        // The gas has moved: the check is not of a network at rest.
        EXPECT_GT(std::fabs(net.ducts[3].duct->mesh[1].mass / net.ducts[3].duct->mesh[2].mass - 1.0), 0.0);
        EXPECT_NE(net.junctions[0].pressure, 1.0);
    }
}

// The solve of one junction from ports of different areas and gases, one
// wave stronger than the rest: the transfers balance exactly (mass, air mass,
// energy), and every port satisfies its model's relation to the junction
// pressure, recomputed from the answer's own waves: the static pressure Xs^g7
// (constant pressure), or the stagnation pressure minus / plus the loss
// K gamma p M^2/2 (pressure loss), with M = g5 (Xi - Xr)/Xs. A wave of 6 atm
// from a 50 mm duct into a 25 mm one chokes the narrow port (M = -1): it
// warns once, and the balance still holds.
TEST(Junction, EveryPortMeetsTheJunctionPressure) {
    const Tmesh air = fixtures::airMesh(0.03);
    const Tmesh exhaust = fixtures::exhaustMesh(773.0, 0.02);
    const Tmesh wide = fixtures::airMesh(0.05);
    const Tmesh narrow = fixtures::airMesh(0.025);
    struct Port {
        const Tmesh* mesh;
        double incident;  // [-]
        double loss;      // [-]
    };
    struct Case {
        const char* what;
        std::vector<Port> ports;
        int choked;  // the port held at M = -1, or -1
        double purity;  // of the mixture [-]
    };
    const Case cases[] = {
        {"exhaust gas into two ducts of air", {{&exhaust, 1.3, 0.4}, {&air, 1.0, 0.8}, {&wide, 0.97, 0.0}}, -1, 0.0},
        {"a strong wave into a narrow duct", {{&wide, 6.0, 0.5}, {&narrow, 1.0, 0.5}}, 1, 1.0},
    };
    for (const Case& c : cases) {
        for (JunctionModel model : models) {
            SCOPED_TRACE(std::string(c.what) + ", " + junctionModelName(model));
            const std::size_t n = c.ports.size();
            Junction j;
            j.model = model;
            j.gas.resize(n);
            j.flow.resize(n);
            j.answers.resize(n);
            for (std::size_t i = 0; i < n; ++i) {
                const Tmesh& m = *c.ports[i].mesh;
                const double loss = model == JunctionModel::pressureLoss ? c.ports[i].loss : 0.0;
                j.gas[i] = JunctionPortGas{&m,      c.ports[i].incident, 0.0,  m.area, m.g4,
                                           m.g5,    m.g7,                m.gamma, m.aRef, m.rhoRef,
                                           m.cp,    m.temperature,       m.purity, loss};
            }
            fixtures::BeepCounter beeps;
            solveJunction(j, dt);
            EXPECT_EQ(beeps.count(), c.choked < 0 ? 0 : 1);

            double mass = 0.0, air = 0.0, energy = 0.0, flow = 0.0, energyIn = 0.0;
            for (std::size_t i = 0; i < n; ++i) {
                SCOPED_TRACE(i);
                const JunctionPortGas& g = j.gas[i];
                const JunctionAnswer& r = j.answers[i];
                mass += r.dMass;
                air += r.dAirMass;
                energy += r.dEnergy;
                flow += std::fabs(r.dMass);
                energyIn += std::fmax(r.dEnergy, 0.0);
                const double xi = std::pow(g.incident, 1.0 / g.g7);
                const double xr = std::pow(r.reflected, 1.0 / g.g7);
                const double xs = xi + xr - 1.0;
                EXPECT_NEAR(std::pow(xs, g.g7), r.superposition, 1e-12 * r.superposition);
                const double mach = g.g5 * (xi - xr) / xs;
                EXPECT_EQ(r.dMass > 0.0, mach > 0.0);  // the flow runs the way the waves say
                if (static_cast<int>(i) == c.choked) {
                    EXPECT_NEAR(mach, -1.0, 1e-9);
                    continue;
                }
                EXPECT_LT(std::fabs(mach), 1.0);
                const double p = r.superposition;
                double pJ = p;
                if (model == JunctionModel::pressureLoss) {
                    const double stagnation = p * std::pow(1.0 + (g.gamma - 1.0) / 2.0 * mach * mach, g.g7 / 2.0);
                    const double q = g.gamma * p * mach * mach / 2.0;  // rho u^2/2 / p0
                    pJ = mach > 0.0 ? stagnation - g.loss * q : stagnation + g.loss * q;
                }
                EXPECT_NEAR(pJ, j.pressure, 1e-12 * j.pressure);
            }
            EXPECT_GT(j.answers[0].dMass, 0.0);  // the strong wave drives gas in
            EXPECT_NEAR(mass, 0.0, 1e-15 * flow);
            EXPECT_NEAR(air, 0.0, 1e-15 * flow);
            EXPECT_NEAR(energy, 0.0, 1e-15 * energyIn);
            EXPECT_EQ(j.purity, c.purity);  // the outflow carries the mixture of the inflow
        }
    }
}

// A single duct with a valve and an open end, stepped as a network of one,
// gives the bits of timeStep with every kernel of this machine.
TEST(Network, OneDuctIsTheDuctsOwnStep) {
    const PowerKernel kept = powerKernel();
    for (PowerKernel kernel : {PowerKernel::scalar, PowerKernel::avx2, PowerKernel::avx512}) {
        if (!powerKernelAvailable(kernel)) continue;
        SCOPED_TRACE(powerKernelName(kernel));
        setPowerKernel(kernel);
        auto alone = fixtures::straightDuct(1.5);
        Network net;
        net.ducts.push_back(networkDuct(fixtures::straightDuct(1.5), OpenEnd{}, OpenEnd{}));
        checkNetwork(net);
        const double full = 3.14159265358979 * 0.025 * 0.025 / 4.0;
        for (int k = 1; k <= 600; ++k) {
            const ValveToPlenum valve{2.0, 773.0, 0.5, full * (k < 300 ? k / 600.0 : 0.0)};
            net.ducts[0].left = valve;
            const EndTransfers a = timeStep(*alone, valve, OpenEnd{}, dt);
            const EndTransfers b = networkStep(net, dt)[0];
            ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "step " << k;
        }
        const Tcondotto& d = *net.ducts[0].duct;
        for (int i = 1; i <= d.nMesh; ++i) ASSERT_EQ(std::memcmp(&alone->mesh[i], &d.mesh[i], sizeof(Tmesh)), 0) << i;
        for (int i = 0; i <= d.nMesh; ++i)
            ASSERT_EQ(std::memcmp(&alone->bound[i], &d.bound[i], sizeof(Tboundary)), 0) << i;
    }
    setPowerKernel(kept);
}

// What a network refuses before its first step, naming the junction or duct.
TEST(Network, RefusesWhatCannotBeStepped) {
    auto twoDucts = [] {
        Network net;
        net.ducts.push_back(networkDuct(ductOf(0.6), ClosedEnd{}, OpenEnd{}));
        net.ducts.push_back(networkDuct(ductOf(0.6), OpenEnd{}, ClosedEnd{}));
        return net;
    };
    struct Case {
        const char* what;
        void (*build)(Network&);
        const char* message;
    };
    const Case cases[] = {
        {"a junction of one end",
         [](Network& n) { addJunction(n, JunctionModel::constantPressure, {{0, DuctSide::right}}); },
         "La giunzione 1 unisce 1 estremi di condotto: ne servono almeno due."},
        {"a duct the network lacks",
         [](Network& n) {
             addJunction(n, JunctionModel::constantPressure, {{0, DuctSide::right}, {2, DuctSide::left}});
         },
         "La giunzione 1 nomina il condotto 3, che la rete non ha (condotti da 1 a 2)."},
        {"an end named twice",
         [](Network& n) {
             addJunction(n, JunctionModel::constantPressure,
                         {{0, DuctSide::right}, {1, DuctSide::left}, {0, DuctSide::right}});
         },
         "L'estremo destro del condotto 1 è già su una giunzione: la giunzione 1 non può usarlo."},
        {"an end in two junctions",
         [](Network& n) {
             addJunction(n, JunctionModel::constantPressure, {{0, DuctSide::right}, {1, DuctSide::left}});
             addJunction(n, JunctionModel::constantPressure, {{1, DuctSide::left}, {1, DuctSide::right}});
         },
         "L'estremo sinistro del condotto 2 è già su una giunzione: la giunzione 2 non può usarlo."},
        {"a negative loss coefficient",
         [](Network& n) {
             addJunction(n, JunctionModel::pressureLoss, {{0, DuctSide::right}, {1, DuctSide::left}}, {0.1, -0.2});
         },
         "La giunzione 1 ha un coefficiente di perdita non valido all'estremo 2: serve un numero finito maggiore o "
         "uguale a 0."},
        {"a duct joined to nothing", [](Network& n) { checkNetwork(n); },
         "La rete non è connessa: il condotto 2 non è unito al condotto 1 da alcuna giunzione."},
        {"a port whose end was changed",
         [](Network& n) {
             addJunction(n, JunctionModel::constantPressure, {{0, DuctSide::right}, {1, DuctSide::left}});
             n.ducts[1].left = OpenEnd{};
             checkNetwork(n);
         },
         "La giunzione 1 e l'estremo 2 che essa unisce non si corrispondono."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Network net = twoDucts();
        try {
            c.build(net);
            ADD_FAILURE() << "not refused";
        } catch (const InputError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        // A refused junction leaves the ends as they were.
        if (net.junctions.empty()) {
            EXPECT_FALSE(std::holds_alternative<JunctionPort>(net.ducts[0].right));
            EXPECT_FALSE(std::holds_alternative<JunctionPort>(net.ducts[1].left));
        }
    }
    // A junction port stepped alone, outside its network.
    auto duct = ductOf(0.6);
    EXPECT_THROW(timeStep(*duct, ClosedEnd{}, JunctionPort{}, dt), RangeError);
}
