// Small fixtures shared by the tests: meshes in known states, a duct as the
// run builds it, a beep counter and a temporary directory.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "duct/condotto.h"
#include "duct/gas.h"
#include "duct/warning.h"

namespace fixtures {

constexpr double dt = 1.0 / 36000.0;  // the run's step [s]

// Ambient air at rest in a mesh of diameter d [m] (1 m duct in 33 meshes);
// aRef may be set to another value, e.g. the literal 343.11426 m/s.
inline Tmesh airMesh(double d = 0.025, double aRef = ambientARef) {
    Tmesh m = ambientMesh(d, 1.0 / 33.0);
    m.aRef = aRef;
    return m;
}

// Air at the reference state (293 K, P = 1) in a mesh of 0.05 m, with the
// given four wave fields, as the transport and friction tests start from.
inline Tmesh wideAirMesh(double pRefLeft = 1, double pIncRight = 1, double pIncLeft = 1, double pRefRight = 1) {
    Tmesh m = airMesh(0.05);
    m.pRefLeft = pRefLeft;
    m.pIncRight = pIncRight;
    m.pIncLeft = pIncLeft;
    m.pRefRight = pRefRight;
    return m;
}

// Pure exhaust gas at rest at temperature t [K] and the reference pressure,
// with the constants of the mixture law.
inline Tmesh exhaustMesh(double t = 773.0, double d = 0.025) {
    Tmesh m = airMesh(d);
    m.purity = 0.0;
    setGasOfPurity(m, 0.0);
    m.temperature = m.tRef = t;
    m.aRef = soundSpeed(m.gamma, m.gasR, t);
    m.rhoRef = p0 / (m.gasR * t);
    m.density = m.rhoRef;
    return m;
}

// The valve-only fields of bound[0] as after construction, with endXRef.
inline Tboundary valveEndAsBuilt(double endXRef = 1.0) {
    Tboundary b{};
    b.endARef = 340.0;
    b.endXRef = endXRef;
    b.throatX = 1.0;
    return b;
}

// A duct of constant diameter d [m] and length l [m], as the run builds it.
inline std::unique_ptr<Tcondotto> straightDuct(double l, double d = 0.025) {
    GeometryTable diameters, positions;
    diameters[1] = diameters[2] = d;
    positions[1] = 0.0;
    positions[2] = l;
    return std::make_unique<Tcondotto>(diameters, positions, 2, 0.006, 0.03);
}

// Counts the warnings raised on this thread while it lives, and restores the
// previous sink.
class BeepCounter final : public WarningSink {
public:
    BeepCounter() : previous_(setWarningSink(this)) {}
    ~BeepCounter() { setWarningSink(previous_); }
    BeepCounter(const BeepCounter&) = delete;
    BeepCounter& operator=(const BeepCounter&) = delete;
    int count() const { return count_; }
    void warn(WarningKind, const Tmesh*) override { ++count_; }

private:
    int count_ = 0;
    WarningSink* previous_;
};

// A temporary directory, removed with its content.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "condotto-test-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string file(const char* name) const { return (path / name).string(); }
};

} // namespace fixtures
