#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "duct/gas.h"
#include "duct/warning.h"
#include "duct/wave_transport.h"
#include "numeric/errors.h"
#include "tests/support/fixtures.h"

namespace {

constexpr double dt = 1.0 / 36000.0;  // [s]
constexpr double dx = 1.0 / 33.0;     // 1 m in 33 meshes [m]

// A mesh of air at the reference state (293 K, P = 1), diameter 0.05 m, with
// the given four wave fields.
Tmesh airMesh(double pRefLeft = 1, double pIncRight = 1, double pIncLeft = 1, double pRefRight = 1) {
    Tmesh m = fixtures::airMesh(0.05);
    m.pRefLeft = pRefLeft;
    m.pIncRight = pIncRight;
    m.pIncLeft = pIncLeft;
    m.pRefRight = pRefRight;
    return m;
}

int beeps = 0;
void countBeep() { ++beeps; }
void throwingBeep() { throw std::runtime_error("beep"); }

using WarningHook = void (*)();

// Installs a warning sink that calls hook for the life of the object and
// restores the previous one.
class HookGuard final : public WarningSink {
public:
    explicit HookGuard(WarningHook hook) : hook_(hook), previous_(setWarningSink(this)) { beeps = 0; }
    ~HookGuard() { setWarningSink(previous_); }
    HookGuard(const HookGuard&) = delete;
    HookGuard& operator=(const HookGuard&) = delete;
    void warn(WarningKind, const Tmesh*) override { hook_(); }

private:
    WarningHook hook_;
    WarningSink* previous_;
};

} // namespace

TEST(WaveTransport, FourCasesByExactEquality) {
    struct Case {
        const char* what;
        double pRefLeft, pIncRight, pIncLeft, pRefRight;
        double a, b;
    };
    const double nan = std::nan("");
    const Case cases[] = {
        // Case 1, both waves unchanged across the mesh: A = XRout, B = XLin.
        {"at rest", 1, 1, 1, 1, 1.0, 1.0},
        {"case 1, non-unit", 1.05, 1.05, 0.97, 0.97, std::pow(1.05, 1.0 / 7.0), std::pow(0.97, 1.0 / 7.0)},
        // Case 2, only the leftward wave changes: A = XRin.
        {"case 2", 1, 1, 1, 1.05, 1.0, 1.00222930452},
        // Case 3, only the rightward wave changes: B = XLin.
        {"case 3", 1.1, 1, 1, 1, 1.00442623724, 1.0},
        // Case 4, both change.
        {"case 4", 1.1, 1, 1, 1.05, 1.00438746020, 1.00219018058},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tmesh m = airMesh(c.pRefLeft, c.pIncRight, c.pIncLeft, c.pRefRight);
        double a = nan, b = nan;
        waveTransport(m, dx, dt, a, b);
        EXPECT_NEAR(a, c.a, 1e-11);
        EXPECT_NEAR(b, c.b, 1e-11);

        // The pair solves A = XRout - gR (g6 A - g4 B - 1) and B = XLout - gL (g6 B - g4 A - 1).
        const double x = 1.0 / 7.0;
        const double xRin = std::pow(c.pRefLeft, x), xRout = std::pow(c.pIncRight, x);
        const double xLin = std::pow(c.pRefRight, x), xLout = std::pow(c.pIncLeft, x);
        const double k = ambientARef * dt / dx;
        const double gR = k * (xRout - xRin), gL = k * (xLout - xLin);
        EXPECT_NEAR(a, xRout - gR * (6 * a - 4 * b - 1), 1e-14);
        EXPECT_NEAR(b, xLout - gL * (6 * b - 4 * a - 1), 1e-14);
    }
}

TEST(WaveTransport, WaveTravelOfTheFasterCharacteristic) {
    struct Case { const char* what; double pRefLeft, pRefRight, travel; };
    const Case cases[] = {
        {"at rest: aRef dt", 1, 1, 0.009530951852248365},
        {"rightward flow: (a + u) dt", 1.1, 1.05, 0.0100482505},
        {"leftward flow: (a - u) dt", 1.05, 1.1, 0.0100482505},  // mirrored entering waves
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tmesh m = airMesh(c.pRefLeft, 1, 1, c.pRefRight);
        double a = 1, b = 1;
        waveTransport(m, dx, dt, a, b);
        EXPECT_NEAR(m.waveTravel, c.travel, 1e-10);  // [m]
    }
}

TEST(WaveTransport, BeepsForLongStepAndSonicFlow) {
    // Entering waves 1.3^7 and 1: Mach estimate 5 * 0.3/1.3 = 1.15, travel 0.0267 m.
    const double sonic = std::pow(1.3, 7.0);
    Tmesh rest = airMesh();
    double a = 1, b = 1;
    waveTransport(rest, dx, dt, a, b);
    const double restTravel = rest.waveTravel;

    struct Case { const char* what; double pRefLeft, dx; int beeps; };
    const Case cases[] = {
        {"at rest, dx = 1/33 m", 1, dx, 0},
        {"at rest, dx = 0.009 m: step too long", 1, 0.009, 1},
        {"dx equal to the wave travel", 1, restTravel, 1},
        {"sonic entering waves", sonic, dx, 1},
        {"sonic and step too long: two beeps", sonic, 0.009, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HookGuard guard(countBeep);
        Tmesh m = airMesh(c.pRefLeft, 1, 1, 1);
        double ra = 1, rb = 1;
        waveTransport(m, c.dx, dt, ra, rb);
        EXPECT_EQ(beeps, c.beeps);
    }
}

TEST(WaveTransport, FailedMeshKeepsStoredValuesAndCarriesWorkingPair) {
    const double earlierTravel = 0.123;  // [m], left by a previous step
    struct Case {
        const char* what;
        Tmesh mesh;
        double dx;
        WarningHook hook;
        bool travelStored;
    };
    const Case cases[] = {
        // (-0.5)^(1/7) is an invalid operation at the first conversion.
        {"negative wave ratio", airMesh(-0.5, 1, 1, 1), dx, countBeep, false},
        // k = aRef dt/dx divides by zero after waveTravel is stored (and one beep).
        {"zero mesh length", airMesh(1.1, 1, 1, 1.05), 0.0, countBeep, true},
        // An error that is not a floating-point one, raised by the warning.
        {"warning that throws", airMesh(1.1, 1, 1, 1.05), 0.009, throwingBeep, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HookGuard guard(c.hook);
        Tmesh m = c.mesh;
        m.waveTravel = earlierTravel;
        double a = 1.01, b = 0.99;  // from the nearest preceding mesh that succeeded
        EXPECT_NO_THROW(waveTransport(m, c.dx, dt, a, b));
        EXPECT_EQ(a, 1.01);
        EXPECT_EQ(b, 0.99);
        if (c.travelStored)
            EXPECT_NEAR(m.waveTravel, 0.0100482505, 1e-10);
        else
            EXPECT_EQ(m.waveTravel, earlierTravel);
        // The transport writes no wave field.
        EXPECT_EQ(m.pRefLeft, c.mesh.pRefLeft);
        EXPECT_EQ(m.pIncRight, c.mesh.pIncRight);
        EXPECT_EQ(m.pIncLeft, c.mesh.pIncLeft);
        EXPECT_EQ(m.pRefRight, c.mesh.pRefRight);
    }
}

TEST(FrictionCorrection, LossAndHeatOnTheTransportedPair) {
    Tmesh m = airMesh(1.1, 1, 1, 1.05);
    double a = 1, b = 1;
    waveTransport(m, dx, dt, a, b);  // case 4: A = 1.00438746020, B = 1.00219018058

    frictionCorrection(m, a, b, 0.006, dt);
    EXPECT_NEAR(m.pIncRight, 1.03111923579, 1e-11);
    EXPECT_NEAR(m.pIncLeft, 1.01543256095, 1e-11);
    EXPECT_NEAR(m.frictionHeat, 1.09127564e-8, 1e-16);  // [J], with u = 3.76958993 m/s

    // Without friction the superposition is only split again: the waves come back.
    Tmesh free = m;
    frictionCorrection(free, a, b, 0.0, dt);
    EXPECT_NEAR(free.pIncRight, std::pow(a, 7.0), 1e-14);
    EXPECT_NEAR(free.pIncLeft, std::pow(b, 7.0), 1e-14);
    EXPECT_EQ(free.frictionHeat, 0.0);

    // The loss lowers both waves' superposition and slows the flow, in either
    // direction: the mirrored pair gives the mirrored waves and the same heat.
    EXPECT_LT(m.pIncRight, free.pIncRight);
    Tmesh mirrored = m;
    frictionCorrection(mirrored, b, a, 0.006, dt);
    EXPECT_NEAR(mirrored.pIncRight, m.pIncLeft, 1e-13);
    EXPECT_NEAR(mirrored.pIncLeft, m.pIncRight, 1e-13);
    EXPECT_NEAR(mirrored.frictionHeat, m.frictionHeat, 1e-20);
}

TEST(FrictionCorrection, ShortcutBelowOneEMinusEleven) {
    const double a = 1.02;
    struct Case { const char* what; double b; bool shortcut; };
    const Case cases[] = {
        {"equal", a, true},
        {"just below, B < A", a - 0.9e-11, true},
        {"just below, B > A", a + 0.9e-11, true},
        {"just above, B < A", a - 1.1e-11, false},
        {"just above, B > A", a + 1.1e-11, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tmesh m = airMesh();
        m.frictionHeat = 5.0;  // left by the previous step [J]
        frictionCorrection(m, a, c.b, 0.006, dt);
        if (c.shortcut) {
            EXPECT_DOUBLE_EQ(m.pIncRight, std::pow(a, 7.0));
            EXPECT_EQ(m.pIncLeft, m.pIncRight);
            EXPECT_EQ(m.frictionHeat, 0.0);
        } else {
            EXPECT_NE(m.pIncLeft, m.pIncRight);
            EXPECT_GT(m.frictionHeat, 0.0);
            EXPECT_LT(m.frictionHeat, 1e-30);  // u of about 2e-8 m/s
        }
    }
}

TEST(FrictionCorrection, LossAbovePressureRaisesAndWritesNothing) {
    Tmesh m = airMesh();
    m.pIncRight = 0.5;
    m.pIncLeft = 0.25;
    m.frictionHeat = 5.0;
    // f = 1e6: the loss exceeds the pressure, (p'/p0)^(1/g7) of a negative p'.
    EXPECT_THROW(frictionCorrection(m, 1.2, 0.9, 1e6, dt), FloatError);
    EXPECT_EQ(m.pIncRight, 0.5);
    EXPECT_EQ(m.pIncLeft, 0.25);
    EXPECT_EQ(m.frictionHeat, 5.0);
}
