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

using fixtures::wideAirMesh;  // air at the reference state, 0.05 m, given wave fields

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
        Tmesh m = wideAirMesh(c.pRefLeft, c.pIncRight, c.pIncLeft, c.pRefRight);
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
        Tmesh m = wideAirMesh(c.pRefLeft, 1, 1, c.pRefRight);
        double a = 1, b = 1;
        waveTransport(m, dx, dt, a, b);
        EXPECT_NEAR(m.waveTravel, c.travel, 1e-10);  // [m]
    }
}

TEST(WaveTransport, BeepsForLongStepAndSonicFlow) {
    // Entering waves 1.3^7 and 1: Mach estimate 5 * 0.3/1.3 = 1.15, travel 0.0267 m.
    const double sonic = std::pow(1.3, 7.0);
    Tmesh rest = wideAirMesh();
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
        Tmesh m = wideAirMesh(c.pRefLeft, 1, 1, 1);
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
        {"negative wave ratio", wideAirMesh(-0.5, 1, 1, 1), dx, countBeep, false},
        // k = aRef dt/dx divides by zero after waveTravel is stored (and one beep).
        {"zero mesh length", wideAirMesh(1.1, 1, 1, 1.05), 0.0, countBeep, true},
        // An error that is not a floating-point one, raised by the warning.
        {"warning that throws", wideAirMesh(1.1, 1, 1, 1.05), 0.009, throwingBeep, true},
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
