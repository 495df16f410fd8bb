// A weak wave meets each end at the far side of a frictionless duct: the wave
// that comes back, measured as the jump of the amplitude ratio that it brings
// to the plateau behind the incident wave, against the incident jump.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "duct/condotto.h"
#include "duct/end_condition.h"
#include "duct/gas.h"
#include "duct/time_step.h"

namespace {

constexpr double dt = 1.0 / 36000.0;  // [s]
constexpr double length = 3.0;        // [m]

// A frictionless 25 mm duct of 3 m in meshes of 0.03 m, air at rest at 1 atm and 293 K.
std::unique_ptr<Tcondotto> straightDuct() {
    GeometryTable diameters, positions;
    positions[1] = 0.0;
    positions[2] = length;
    diameters[1] = diameters[2] = 0.025;
    return std::make_unique<Tcondotto>(diameters, positions, 2, 0.0, 0.03);
}

// The mean amplitude ratio P^(1/7) of the mesh halfway along the duct at two
// times: when the incident wave's plateau holds there (L/a) and when the wave
// sent back by the far end has passed (2 L/a; the source end's answer to it
// reaches mid-duct only at 2.5 L/a).
struct MidDuct {
    double incident, returned;  // [-]
};

// The source: an open end at 1.02 atm and 293 1.02^(2/7) K, the isentropic
// temperature, so that a step of 1.02 atm enters with no entropy front behind
// it. farAtRight: the end under test at the right, the source at the left.
MidDuct stepWaveAgainst(const EndCondition& far, bool farAtRight) {
    const double x = std::pow(1.02, 1.0 / 7.0);
    const OpenEnd source{1.02, 293.0 * x * x};
    auto duct = straightDuct();
    const int mid = (duct->nMesh + 1) / 2;
    const int arrival = static_cast<int>(std::lround(length / ambientARef / dt));
    MidDuct result{};
    for (int k = 1; k <= 2 * arrival; ++k) {
        if (farAtRight)
            timeStep(*duct, source, far, dt);
        else
            timeStep(*duct, far, source, dt);
        const double xMid = std::pow(duct->mesh[mid].pressure, 1.0 / 7.0);
        if (k == arrival) result.incident = xMid;
        if (k == 2 * arrival) result.returned = xMid;
    }
    return result;
}

} // namespace

// The returned jump against the incident one, Xs' - Xs = r (Xs - 1): the wave
// relations give r = +1 at a wall (u = 0), -1 at an open end (p = p_a) and 0 at
// an anechoic end. The plateaus come out within 3e-5 of those ratios (1e-8 at
// the anechoic end, where 2 % would already count as non-reflecting): held to
// 1e-4. The duct the other way round gives the same numbers; only the
// rounding of the scheme's sums differs, which the fronts passing mid-duct
// amplify to some 2e-8 of the amplitude ratio.
TEST(WeakWaveEnds, WhatComesBack) {
    struct Case {
        const char* what;
        EndCondition end;
        double ratio, tol;  // r [-]
    };
    const Case cases[] = {
        {"closed end", ClosedEnd{}, 1.0, 1e-4},
        {"open end", OpenEnd{}, -1.0, 1e-4},
        {"anechoic end", Anechoic{}, 0.0, 1e-4},
    };
    const double x = std::pow(1.02, 1.0 / 7.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MidDuct right = stepWaveAgainst(c.end, true);
        const MidDuct left = stepWaveAgainst(c.end, false);
        EXPECT_NEAR(right.incident, x, 1e-6);  // the plateau of the incident step
        const double ratio = (right.returned - right.incident) / (right.incident - 1.0);
        EXPECT_NEAR(ratio, c.ratio, c.tol);
        EXPECT_NEAR(left.incident, right.incident, 1e-7);
        EXPECT_NEAR(left.returned, right.returned, 1e-7);
    }
}
