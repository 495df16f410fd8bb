// The ends of a duct as values: what timeStep hands back for each end, and an
// end standing at the side its solver is not written for.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "duct/condotto.h"
#include "duct/end_condition.h"
#include "duct/time_step.h"

namespace {

constexpr double dt = 1.0 / 36000.0;

// A duct from (position, diameter) points [m], with wall friction f.
std::unique_ptr<Tcondotto> ductOf(const std::vector<std::pair<double, double>>& points, double f) {
    GeometryTable diameters, positions;
    for (std::size_t k = 0; k < points.size(); ++k) {
        positions[static_cast<int>(k) + 1] = points[k].first;
        diameters[static_cast<int>(k) + 1] = points[k].second;
    }
    return std::make_unique<Tcondotto>(diameters, positions, static_cast<int>(points.size()), f, 0.03);
}

// The same duct seen from its other end.
std::vector<std::pair<double, double>> reversed(const std::vector<std::pair<double, double>>& points) {
    std::vector<std::pair<double, double>> r;
    const double l = points.back().first;
    for (auto it = points.rbegin(); it != points.rend(); ++it) r.push_back({l - it->first, it->second});
    return r;
}

// A valve to an air plenum at the pressure ratio p and 773 K that opens over
// 100 steps to half the area of the 25 mm duct.
ValveToPlenum valveOfStep(int k, double p = 2.5) {
    const double full = 0.5 * 3.14159265358979 * 0.025 * 0.025 / 4.0;
    return ValveToPlenum{p, 773.0, 1.0, full * (k < 100 ? k / 100.0 : 1.0)};
}

// Mass [kg] and energy cv m T + m k [J] of all the gas in the duct.
struct Contents {
    double mass = 0.0, energy = 0.0;
};

Contents contentsOf(const Tcondotto& duct) {
    Contents c;
    for (int i = 1; i <= duct.nMesh; ++i) {
        const Tmesh& m = duct.mesh[i];
        c.mass += m.mass;
        c.energy += m.cv * m.mass * m.temperature + m.mass * m.kinEnergy;
    }
    return c;
}

const std::vector<std::pair<double, double>> straight{{0.0, 0.025}, {1.0, 0.025}};
const std::vector<std::pair<double, double>> tapered{{0.0, 0.025}, {0.5, 0.04}, {1.2, 0.03}};

} // namespace

// Without friction and with air on both sides (cv constant), the duct gains
// in each step exactly the mass and the energy that the step hands back for
// its two ends, whichever side the valve stands at.
TEST(EndTransfers, WhatCrossesTheEndsIsWhatTheDuctGains) {
    struct Case {
        const char* what;
        bool valveLeft;
    };
    for (const Case c : {Case{"valve left", true}, Case{"valve right", false}}) {
        SCOPED_TRACE(c.what);
        auto duct = ductOf(tapered, 0.0);
        Contents before = contentsOf(*duct);
        double outflow = 0.0;  // mass out of the open end [kg]
        for (int k = 1; k <= 900; ++k) {
            const EndCondition valve = valveOfStep(k, 2.0);
            const EndTransfers t =
                c.valveLeft ? timeStep(*duct, valve, OpenEnd{}, dt) : timeStep(*duct, OpenEnd{}, valve, dt);
            const Contents after = contentsOf(*duct);
            ASSERT_NEAR(after.mass - before.mass, t.left.mass + t.right.mass, 1e-14 * after.mass) << "step " << k;
            ASSERT_NEAR(after.energy - before.energy, t.left.energy + t.right.energy, 1e-12 * after.energy)
                << "step " << k;
            const EndTransfer& open = c.valveLeft ? t.right : t.left;
            const Tboundary& openBound = c.valveLeft ? duct->bound[duct->nMesh] : duct->bound[0];
            ASSERT_EQ(open.mass, c.valveLeft ? -openBound.dMass : openBound.dMass);
            outflow -= open.mass;
            before = after;
        }
        EXPECT_GT(outflow, 1e-5);  // the pulse left through the open end
    }
}

// A duct stepped with its ends exchanged is the mirror image of the duct
// stepped as usual: mesh i of the one matches mesh N + 1 - i of the other,
// left fields against right ones, and each end hands back what its mirror
// end does. Only rounding differs (the scheme's sums run in the other order).
TEST(EndCondition, EachEndWorksAtEitherSide) {
    for (const auto* points : {&straight, &tapered}) {
        auto usual = ductOf(*points, 0.006);
        auto mirrored = ductOf(reversed(*points), 0.006);
        ASSERT_EQ(usual->nMesh, mirrored->nMesh);
        const int n = usual->nMesh;
        double peak = 0.0;  // the largest pressure ratio at the valve
        double flow = 0.0;  // the largest mass through the valve in a step [kg]
        for (int k = 1; k <= 700; ++k) {
            const EndTransfers a = timeStep(*usual, valveOfStep(k), OpenEnd{}, dt);
            const EndTransfers b = timeStep(*mirrored, OpenEnd{}, valveOfStep(k), dt);
            // Relative to the flow through the valve: at the foot of a front
            // one duct may see a wave of exactly 1 where the other sees 1 + 1e-16.
            flow = std::max(flow, std::fabs(a.left.mass));
            ASSERT_NEAR(b.right.mass, a.left.mass, 1e-9 * flow) << "step " << k;
            ASSERT_NEAR(b.left.mass, a.right.mass, 1e-9 * flow) << "step " << k;
            ASSERT_NEAR(b.right.energy, a.left.energy, 1e-9 * std::fabs(a.left.energy)) << "step " << k;
            peak = std::max(peak, usual->mesh[1].pLeft);
        }
        EXPECT_GT(peak, 1.2);
        EXPECT_EQ(mirrored->valveArea, usual->valveArea);
        for (int i = 1; i <= n; ++i) {
            SCOPED_TRACE(i);
            const Tmesh& u = usual->mesh[i];
            const Tmesh& m = mirrored->mesh[n + 1 - i];
            EXPECT_NEAR(m.pressure, u.pressure, 1e-9);
            EXPECT_NEAR(m.temperature, u.temperature, 1e-7);
            EXPECT_NEAR(m.mass, u.mass, 1e-9 * u.mass);
            EXPECT_NEAR(m.pLeft, u.pRight, 1e-9);
            EXPECT_NEAR(m.pIncLeft, u.pIncRight, 1e-9);
            EXPECT_NEAR(m.pRefRight, u.pRefLeft, 1e-9);
        }
        // The valve solver's fields live in the record of the end it stands at.
        EXPECT_NEAR(mirrored->bound[n].throatVelocity, usual->bound[0].throatVelocity,
                    1e-7 * std::fabs(usual->bound[0].throatVelocity));
    }
}

// Two shut valves: the wave of a pressure step inside the duct runs to and
// fro and nothing crosses either end.
TEST(EndCondition, TwoShutValvesKeepTheGasIn) {
    auto duct = ductOf(straight, 0.006);
    for (int i = 1; i <= 5; ++i) {
        Tmesh& m = duct->mesh[i];
        m.pIncLeft = m.pIncRight = m.pRefLeft = m.pRefRight = 1.3;
    }
    const double mass = contentsOf(*duct).mass;
    const ValveToPlenum shut{2.0, 773.0, 1.0, 0.99e-10};
    for (int k = 1; k <= 300; ++k) {
        const EndTransfers t = timeStep(*duct, shut, shut, dt);
        ASSERT_EQ(t.left.mass, 0.0);
        ASSERT_EQ(t.right.mass, 0.0);
        ASSERT_EQ(t.right.energy, 0.0);
    }
    EXPECT_NEAR(contentsOf(*duct).mass, mass, 1e-14 * mass);
    EXPECT_GT(duct->mesh[duct->nMesh].pRight, 1.0);  // the wave reached the far end
}

// Every end at the side its solver is not written for works on the mesh seen
// from that end: stepped at the right of a mesh, it gives bit for bit the
// mirror image of the same end stepped at the left of the mirrored mesh (the
// left and right fields exchanged, the transfers of the opposite sign), for
// an arriving compression wave and an expansion wave (inflow and outflow).
TEST(EndCondition, EveryEndIsItsOwnMirrorImage) {
    const double full = 3.14159265358979 * 0.025 * 0.025 / 4.0;  // [m2]
    struct Case {
        const char* what;
        EndCondition end;
    };
    const Case cases[] = {
        {"valve", ValveToPlenum{1.5, 773.0, 0.0, 0.5 * full}},
        {"open end", OpenEnd{1.1, 320.0}},
        {"open end with a loss", OpenEnd{1.0, 293.0, 1.5}},
        {"closed end", ClosedEnd{}},
        {"reservoir", Reservoir{1.05, 400.0, 0.5}},
        {"anechoic end", Anechoic{1.0, 293.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const double pInc : {1.1, 0.9}) {
            SCOPED_TRACE(pInc);
            Tmesh left = ambientMesh(0.025, 0.03);
            left.pIncLeft = pInc;
            left.pIncRight = 1.03;
            left.pRefRight = 0.98;
            Tmesh right = left;
            std::swap(right.pIncLeft, right.pIncRight);
            std::swap(right.pRefLeft, right.pRefRight);
            std::swap(right.pLeft, right.pRight);
            Tboundary bl{};
            bl.endARef = 340.0;
            bl.endXRef = 1.0;
            bl.throatX = 1.0;
            Tboundary br = bl;
            endStep(c.end, DuctSide::left, left, bl, dt);
            endStep(c.end, DuctSide::right, right, br, dt);
            EXPECT_EQ(right.pRefRight, left.pRefLeft);
            EXPECT_EQ(right.pRight, left.pLeft);
            EXPECT_EQ(right.pIncRight, left.pIncLeft);
            EXPECT_EQ(right.pRefLeft, left.pRefRight);  // the other end's fields untouched
            EXPECT_EQ(br.dMass, -bl.dMass);
            EXPECT_EQ(br.dEnergy, -bl.dEnergy);
            EXPECT_EQ(br.dAirMass, -bl.dAirMass);
            EXPECT_EQ(br.kinEnergy, bl.kinEnergy);
            EXPECT_EQ(br.throatVelocity, bl.throatVelocity);
            if (!std::holds_alternative<ClosedEnd>(c.end)) EXPECT_NE(bl.dMass, 0.0);
        }
    }
}
