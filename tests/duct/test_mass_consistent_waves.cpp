// The waves held to the meshes' mass, against the exact solution of a shock
// tube whose two gases differ in entropy.
#include <gtest/gtest.h>

#include <cmath>

#include "duct/condotto.h"
#include "duct/end_condition.h"
#include "duct/time_step.h"

namespace {

// 10 m of 50 mm in meshes of 10 mm, closed at both ends, friction 0: air at
// 3 bar and 773 K left of the middle, at 1.01325 bar and 293.15 K right of
// it, stepped 5 ms at 10 us (the waves stay 2.7 m from the ends). The state
// of the mesh at x [m]: pressure [bar] and velocity [m/s].
struct Plateau {
    double p, u;
};

struct ShockTube {
    Tcondotto duct;

    explicit ShockTube(bool massConsistent) : duct(table(0.05, 0.05), table(0.0, 10.0), 2, 0.0, 0.01) {
        duct.massConsistentWaves = massConsistent;
        for (int i = 1; i <= duct.nMesh; ++i)
            duct.mesh[i] = i <= duct.nMesh / 2 ? ambientMesh(0.05, duct.dx, 3.0 / 1.01325, 773.0)
                                               : ambientMesh(0.05, duct.dx, 1.0, 293.15);
        for (int k = 0; k < 500; ++k) timeStep(duct, ClosedEnd{}, ClosedEnd{}, 1e-5);
    }

    static GeometryTable table(double first, double second) {
        GeometryTable t;
        t[1] = first;
        t[2] = second;
        return t;
    }

    Plateau at(double x) const {
        const Tmesh& m = duct.mesh[static_cast<int>(x / duct.dx) + 1];
        return {m.pressure * 1.01325, std::sqrt(2.0 * m.kinEnergy)};
    }
};

} // namespace

// The exact Riemann solution (E. F. Toro, Riemann Solvers and Numerical
// Methods for Fluid Dynamics, 3rd ed., 2009, ch. 4, for gamma 1.4, R 287)
// gives p* = 1.9411 bar and u* = 168.0 m/s on both sides of the contact,
// which lies at 5.84 m after 5 ms, the shock at 7.29 m. Held to their mass,
// the meshes give 1.954 bar and 165.8 m/s on both sides (0.7 %, 1.3 %).
// Today's scheme gives 1.781 bar on both sides and a velocity that jumps at
// the contact, 200 m/s in the expanded hot gas against 145 m/s behind the
// shock: its meshes' pressure follows the waves, which cross the contact as
// if the entropy were one.
TEST(MassConsistentWaves, ShockTubePlateauOnBothSidesOfTheContact) {
    const ShockTube tube(true);
    for (const double x : {5.2, 5.5, 6.2, 6.9}) {
        SCOPED_TRACE(x);
        const Plateau s = tube.at(x);
        EXPECT_NEAR(s.p, 1.9411, 0.015 * 1.9411);
        EXPECT_NEAR(s.u, 168.0, 0.015 * 168.0);
    }
    const ShockTube today(false);
    EXPECT_GT(today.at(5.2).u - today.at(6.5).u, 0.2 * 168.0);
}
