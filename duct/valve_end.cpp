#include "duct/valve_end.h"

#include <cmath>

#include "duct/gas.h"
#include "duct/valve_inflow.h"
#include "duct/valve_outflow.h"

namespace {

constexpr double decidingVelocity = 0.1;  // |throatVelocity| above this keeps its direction [m/s]
constexpr double restTolerance = 1e-6;    // |pLeft - P_pl| below this: no flow

// The transfers of one solve over a step.
struct ValveStep {
    ValveFlow flow;
    double dMass;     // mdot dt                               [kg]
    double dAirMass;  // dMass times the purity of the side the gas leaves [kg]
};

ValveStep inflowStep(Tmesh& mesh, Tboundary& boundary, double pPlenum, double tPlenum, double xPlenum,
                     double valveArea, double dt) {
    ValveStep s{};
    s.flow = valveInflow(pPlenum, tPlenum, xPlenum, valveArea, mesh, boundary);
    s.dMass = checked(s.flow.massFlow * dt);
    s.dAirMass = checked(xPlenum * s.dMass);  // the gas leaves the plenum
    return s;
}

ValveStep outflowStep(Tmesh& mesh, Tboundary& boundary, double pPlenum, double valveArea, double dt) {
    ValveStep s{};
    s.flow = valveOutflow(pPlenum, valveArea, mesh, boundary);
    s.dMass = checked(s.flow.massFlow * dt);
    s.dAirMass = checked(mesh.purity * s.dMass);  // the gas leaves mesh 1
    return s;
}

// The direction tried first, from the throat velocity the previous step left:
// its sign when |v| > 0.1 m/s; otherwise outflow when the incident ratio as
// stored exceeds the plenum's (equal ratios give inflow); v exactly 0 (first
// open step, or after a rest reset) always tries inflow first.
bool inflowFirst(double throatVelocity, double pIncLeft, double pPlenum) {
    if (throatVelocity == 0.0) return true;
    if (std::fabs(throatVelocity) > decidingVelocity) return throatVelocity > 0.0;
    return !(pIncLeft > pPlenum);
}

} // namespace

void closedValveEnd(Tmesh& mesh, Tboundary& boundary) {
    const double x = amplitudeRatio(mesh.pIncLeft, mesh.g7);
    const double pLeft = pressureRatio(2.0 * x - 1.0, mesh.g7);
    mesh.pRefLeft = mesh.pIncLeft;
    mesh.pLeft = pLeft;
    boundary.dMass = 0.0;
    boundary.dEnergy = 0.0;
    boundary.dAirMass = 0.0;
    boundary.kinEnergy = 0.0;
    boundary.throatMach = 0.0;
}

void valveEnd(Tmesh& mesh, Tboundary& boundary, double plenumPressure, double plenumTemperature,
              double plenumPurity, double valveArea, double dt, double cdIn, double cdOut,
              double restPressure) {
    // Effective flow areas Cd A [m2] of the two directions (A itself at Cd = 1).
    const double inArea = cdIn * valveArea, outArea = cdOut * valveArea;
    // One solve in the direction tried first, and one in the other direction
    // when the superposition it wrote contradicts the first. The second
    // starts from the valve-only fields as the first left them, and its
    // outcome stands whatever its pLeft: there is no third attempt.
    ValveStep s{};
    if (inflowFirst(boundary.throatVelocity, mesh.pIncLeft, plenumPressure)) {
        s = inflowStep(mesh, boundary, plenumPressure, plenumTemperature, plenumPurity, inArea, dt);
        if (mesh.pLeft > plenumPressure) s = outflowStep(mesh, boundary, plenumPressure, outArea, dt);
    } else {
        s = outflowStep(mesh, boundary, plenumPressure, outArea, dt);
        if (mesh.pLeft < plenumPressure)
            s = inflowStep(mesh, boundary, plenumPressure, plenumTemperature, plenumPurity, inArea, dt);
    }

    // Equal pressures on both sides: no flow. The valve end is put at rest
    // and the next open step starts afresh; pLeft keeps the solve's value.
    if (std::fabs(mesh.pLeft - plenumPressure) < restTolerance) {
        mesh.pRefLeft = mesh.pIncLeft;
        s = ValveStep{};
        boundary.endXRef = restEndXRef(restPressure);
        boundary.throatX = restThroatX(restPressure);
        boundary.endARef = 500.0;  // [m/s]
        boundary.throatVelocity = 0.0;
        boundary.throatMach = 0.0;
    }

    //   dEnergy = h0 dMass  [J],   kinEnergy = u_d^2/2  [J/kg]
    boundary.dMass = s.dMass;
    boundary.dAirMass = s.dAirMass;
    boundary.dEnergy = checked(s.flow.h0 * s.dMass);
    boundary.kinEnergy = checked(s.flow.uD * s.flow.uD / 2.0);
}
