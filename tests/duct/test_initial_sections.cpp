// The duct's initial state by sections: which mesh takes which state, the
// state of a mesh at rest, and the refusals of a list.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "duct/condotto.h"
#include "duct/gas.h"
#include "duct/initial_sections.h"
#include "numeric/errors.h"
#include "tests/support/fixtures.h"

using fixtures::straightDuct;

TEST(InitialSections, AnAmbientListLeavesTheDuctAsBuilt) {
    // One section of the ambient state over the whole duct gives the bytes
    // of the duct as built (air at purity 1 keeps the constants of the
    // ambient mesh, g7 = 7).
    const auto built = straightDuct(5.0), set = straightDuct(5.0);
    const std::vector<InitialSection> ambient{{0.0, 5.0, 1.0, 293.0, 1.0}};
    setInitialSections(*set, ambient);
    for (int i = 1; i <= built->nMesh; ++i)
        ASSERT_EQ(std::memcmp(&built->mesh[i], &set->mesh[i], sizeof(Tmesh)), 0) << "mesh " << i;
    EXPECT_EQ(built->bound[0].endXRef, set->bound[0].endXRef);
}

TEST(InitialSections, EachMeshTakesTheSectionOfItsCentre) {
    // 1 m in 33 meshes (dx = 1/33 m): a boundary at 0.5 m cuts mesh 17
    // (0.485..0.515 m), whose centre 0.5 m lies on it and goes to the
    // section that starts there; a boundary at 0.3 m cuts mesh 10
    // (0.273..0.303 m, centre 0.288 m), which stays in the first section.
    const auto duct = straightDuct(1.0);
    const std::vector<InitialSection> sections{
        {0.0, 0.3, 3.0, 773.0, 1.0}, {0.3, 0.5, 2.0, 500.0, 0.0}, {0.5, 1.0, 1.0, 293.0, 0.5}};
    checkInitialSections(sections, 1.0);
    setInitialSections(*duct, sections);
    struct Case { int mesh; std::size_t section; };
    const Case cases[] = {{1, 0}, {10, 0}, {11, 1}, {16, 1}, {17, 2}, {33, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mesh);
        const Tmesh& m = duct->mesh[c.mesh];
        const InitialSection& s = sections[c.section];
        EXPECT_NEAR(m.pressure, s.pressure, 1e-15 * s.pressure);
        EXPECT_EQ(m.temperature, s.temperature);
        EXPECT_EQ(m.purity, s.purity);
        EXPECT_EQ(m.kinEnergy, 0.0);
    }
    // The valve end starts from the gas of mesh 1: X_r = (3^(1/7) + 1)/2.
    EXPECT_DOUBLE_EQ(duct->bound[0].endXRef, (std::pow(3.0, 1.0 / 7.0) + 1.0) / 2.0);
}

TEST(InitialSections, AMeshAtRestHoldsItsStateInEveryField) {
    // Exhaust gas, a mixture and air, each at rest: the waves superpose to
    // the pressure, the mass is p V/(R T), the density from the waves is the
    // mass over the volume, and the mesh carries no flow.
    struct Case { const char* what; double p, t, x; };
    const Case cases[] = {
        {"exhaust gas at 2 atm and 773 K", 2.0, 773.0, 0.0},
        {"half air at 0.5 atm and 400 K", 0.5, 400.0, 0.5},
        {"air at 3 atm and 300 K", 3.0, 300.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Tmesh m = restMesh(0.05, 0.01, c.p, c.t, c.x);
        const GasProperties gas = mixtureLaw(c.x);
        EXPECT_NEAR(m.gasR, gas.gasR, 1e-12 * gas.gasR);
        EXPECT_NEAR(m.gamma, gas.gamma, 1e-12);
        const double xs = 2.0 * std::pow(m.pIncRight, 1.0 / m.g7) - 1.0;  // superposition of two equal waves
        EXPECT_NEAR(std::pow(xs, m.g7), c.p, 1e-12 * c.p);
        EXPECT_EQ(m.pIncLeft, m.pRefRight);
        EXPECT_EQ(m.pIncRight, m.pRefLeft);
        EXPECT_EQ(m.pIncLeft, m.pIncRight);
        EXPECT_NEAR(m.mass, p0 * c.p * m.volume / (gas.gasR * c.t), 1e-12 * m.mass);
        EXPECT_NEAR(m.density, m.mass / m.volume, 1e-12 * m.density);
        EXPECT_NEAR(m.aRef, std::sqrt(m.gamma * m.gasR * m.tRef), 1e-9);
    }
}

TEST(InitialSections, RefusesAListThatDoesNotDescribeTheDuct) {
    constexpr double l = 2.0;  // [m]
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<InitialSection> sections;
        const char* expected;  // part of the message
    };
    const Case cases[] = {
        {"first from beyond 0", {{0.1, 2.0, 1, 293, 1}}, "Sezione iniziale 1 del condotto: inizia a 100 mm"},
        {"overlap", {{0.0, 1.2, 1, 293, 1}, {1.0, 2.0, 1, 293, 1}},
         "Sezione iniziale 2 del condotto: inizia a 1000 mm, prima della fine della sezione 1 (1200 mm)"},
        {"gap", {{0.0, 0.8, 1, 293, 1}, {1.0, 2.0, 1, 293, 1}},
         "Sezione iniziale 2 del condotto: inizia a 1000 mm, dopo la fine della sezione 1 (800 mm)"},
        {"short of the end", {{0.0, 1.5, 1, 293, 1}}, "finisce a 1500 mm; l'ultima sezione finisce alla lunghezza"},
        {"beyond the end", {{0.0, 2.5, 1, 293, 1}, {2.5, 3.0, 1, 293, 1}}, "Sezione iniziale 1 del condotto: finisce a 2500 mm"},
        {"empty range", {{0.0, 0.0, 1, 293, 1}, {0.0, 2.0, 1, 293, 1}}, "va da 0 mm a 0 mm"},
        {"zero pressure", {{0.0, 2.0, 0, 293, 1}}, "pressione 0 atm"},
        {"NaN temperature", {{0.0, 2.0, 1, nan, 1}}, "temperatura NaN K"},
        {"negative temperature", {{0.0, 2.0, 1, -5, 1}}, "temperatura -5 K"},
        {"purity above 1", {{0.0, 1.0, 1, 293, 1}, {1.0, 2.0, 1, 293, 1.5}}, "Sezione iniziale 2 del condotto: purezza 1.5"},
        {"NaN purity", {{0.0, 2.0, 1, 293, nan}}, "purezza NaN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            checkInitialSections(c.sections, l);
            ADD_FAILURE() << "accepted";
        } catch (const InputError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
            EXPECT_EQ(e.key(), "sections");
        }
    }
    EXPECT_NO_THROW(checkInitialSections({}, l));
    EXPECT_NO_THROW(checkInitialSections(std::vector<InitialSection>{{0.0, 1.0, 3, 773, 0}, {1.0, 2.0, 1, 293, 1}}, l));
}
